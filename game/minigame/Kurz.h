#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/minigame/IMinigame.h"
#include "game/scene/SceneInterface.h"
#include "gui/ScreenManager.h"

namespace RUV::Minigame {

// Pick the right one: rows of look-alike objects on linked GUI screens, where the object numbered 1
// is always the right pick. The art's own links move between the screens; this class watches the
// clicks. A wrong pick queues a line and, once the dialog box is closed, sends the player back to
// the first screen. Two art sets: seven doors with their keys, and the sword's four screens.
class Kurz : public IMinigame {
public:
    enum class Art { None, Doors, Sword };
    // One row of candidates: screen "<screen>" (with "_169" for the wide art) holding "<object>1" (the
    // right one) and "<object>2" … "<object><count>".
    struct Row {
        std::string screen;
        std::string object;
        int count = 0;
    };
    // The art set a main argument chooses (with "_169" already appended for the wide art), and the
    // screens it plays on, the start screen first.
    static Art ArtOf(const std::string& argument);
    static std::vector<Row> RowsOf(Art art);
    // The controls a row's screen must hold: the right pick. Wrong picks may be fewer than the row's count.
    static std::vector<std::string> ScreenControls(const Row& row) { return {row.object + "1"}; }

    void start(const StartArgs& args) override;
    void frame() override;
    bool isFinished() override { return finished_ || interface_.leaveFlag(); }
    bool leaveRequested() override { return interface_.leaveFlag(); }
    void destroy() override;

    // Observers for tests and diagnostics.
    Art art() const { return art_; }
    const std::string& folder() const { return folder_; }
    bool solved() const { return solved_; }
    bool reloadPending() const { return reloadPending_; }
    ScreenManager* screens() { return screens_.get(); }
    SceneInterface& interface() { return interface_; }

private:
    std::string formOf(const std::string& screen) const { return wide_ ? screen + "_169" : screen; }
    std::string control(const std::string& screen, const std::string& name) const {
        return formOf(screen) + "/" + name;
    }
    // Screens of the other art form are looked at too, so a set whose links cross forms still counts.
    bool clickedEitherForm(const std::string& screen, const std::string& name);
    bool boardReady();
    void hideDoorMarks();
    void reload();
    void readDoors();
    void readSword();
    bool wrongPick();
    void fail();
    void blink();

    std::string artName_;
    std::string folder_;
    std::string section_;
    bool wide_ = false;
    Art art_ = Art::None;
    std::vector<Row> rows_;
    std::unique_ptr<ScreenManager> screens_;
    SceneInterface interface_;
    int64_t lastBlink_ = 0;
    bool helpPending_ = false;
    bool reloadPending_ = false;
    bool done_ = false;
    bool solved_ = false;
    bool finished_ = false;
};

} // namespace RUV::Minigame
