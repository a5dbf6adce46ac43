#include "game/minigame/BoardFolder.h"

#include "game/scene/SceneLayer.h"

namespace RUV::Minigame {

BoardFolder ResolveBoardFolder(const std::string& mainArgument, bool wide) {
    static const std::string kWideEnding = "_169";
    BoardFolder board;
    board.folder = WithDataPrefix(mainArgument);
    board.section = PathBaseName(board.folder);
    // A story line may already name the wide folder; its texts still sit under the plain name.
    if (board.section.size() > kWideEnding.size() &&
        board.section.compare(board.section.size() - kWideEnding.size(), kWideEnding.size(), kWideEnding) == 0) {
        board.section.resize(board.section.size() - kWideEnding.size());
    }
    if (wide) board.folder += kWideEnding;
    return board;
}

} // namespace RUV::Minigame
