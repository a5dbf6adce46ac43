#pragma once
#include <map>
#include <string>

class ParamList;

namespace RUV {

class ILoading;

// One step of a story: a scene, a dialog, a minigame, a timed text or picture, or an instant command.
// The story registry keeps one item per step name for its whole life and reuses it for every step of
// that name: `start`, then `frame` once per frame until `isFinished`, then `leaveRequested` and
// `destroy`. Main thread only.
class IGameItem {
public:
    // Step kinds as the runner compares them; the values are fixed because the runner also uses 2
    // for "no further step".
    enum Kind : int { SceneLike = 0, Timed = 1, NoFurtherStep = 2, Instant = 3 };

    struct StartArgs {
        std::string main;            // the first value of the step's own key
        std::string interface;       // first value of "Interface"
        std::string character;       // first value of "Character"
        std::u16string chapterTitle; // section "chapters" text of "Chapter", or empty
        const ParamList* line = nullptr; // owned by the runner, lives until the run ends
        bool wide = false;           // display modes 2 and 3: use the "_169" art
        ILoading* ownLoading = nullptr;
        ILoading* nextLoading = nullptr;
    };

    virtual void start(const StartArgs& args) = 0;
    // Update and draw one frame, between the render facade's frame begin and end.
    virtual void frame() = 0;
    virtual bool isFinished() = 0;
    // The player asked to leave the story.
    virtual bool leaveRequested() = 0;
    // Releases what `start` acquired; the item is started again by the next step of its name.
    virtual void destroy() = 0;
    virtual int stepKind(const ParamList& line) = 0;

    virtual ~IGameItem() = default;
};

// The story registry's second table: bare minigame names ("Mastermind", "Checkers", ...) to the same
// items the step table holds under "Run" + name. Scenes open minigames through it. Not owning.
using MinigameTable = std::map<std::string, IGameItem*>;

} // namespace RUV
