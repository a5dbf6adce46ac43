/*
 * Turns a minigame's main argument into its art folder and text section, and tests which art set
 * an argument names.
 */
#include "game/minigame/BoardFolder.h"

#include "game/scene/SceneLayer.h"

namespace RUV::Minigame {

BoardFolder ResolveBoardFolder(const std::string& mainArgument, bool wide) {
    BoardFolder board;
    board.folder = WithDataPrefix(mainArgument);
    // The section is taken before "_169" is appended, so the wide and plain boards share one
    // section.
    board.section = BoardSection(board.folder);
    if (wide) board.folder += "_169";
    return board;
}

std::string BoardSection(const std::string& folder) {
    static const std::string kWideEnding = "_169";
    std::string section = PathBaseName(folder);
    // A story line may already name the wide folder; its texts still sit under the plain name.
    if (section.size() > kWideEnding.size() &&
        section.compare(section.size() - kWideEnding.size(), kWideEnding.size(), kWideEnding) == 0) {
        section.resize(section.size() - kWideEnding.size());
    }
    return section;
}

bool NamesArtSet(const std::string& mainArgument, const std::string& art) {
    // For art "rings" the four matches are "rings", "rings_169", "Data/rings" and
    // "Data/rings_169", all compared with exact case.
    for (const std::string& prefix : {std::string(), std::string("Data/")}) {
        for (const std::string& ending : {std::string(), std::string("_169")}) {
            if (mainArgument == prefix + art + ending) return true;
        }
    }
    return false;
}

} // namespace RUV::Minigame
