#pragma once
// What the scene tests share: a data folder written through the content library (language file, the
// built-in sounds, an interface folder with every pane the scene talks to), a real window, a clock the
// test can move forward, and a driver that runs scene frames and feeds the pointer through the
// engine's input pipeline.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "content/ArtFolder.h"
#include "content/Image.h"
#include "game/IGameItem.h"
#include "ximage/ParamList.h"

namespace RUV { class Adventure; class ILoading; }

namespace scenetest {

// Where the interface items sit: everything the scene shows must stay above this line.
constexpr int kInterfaceTop = 640;
// Centres of interface controls (see writeInterface).
constexpr int kHintButtonX = 900, kHintButtonY = 670;
constexpr int kMenuButtonX = 900, kMenuButtonY = 730;
constexpr int kYesX = 400, kYesY = 420;
constexpr int kFirstSlotX = 340, kSlotY = 700, kSlotStep = 80;

qfcontent::Image solid(int width, int height, qfcontent::Argb colour);
// Opaque only on its left half: clicks on the right half pass through.
qfcontent::Image leftHalf(int width, int height, qfcontent::Argb colour);

// Writes `folder` (relative to the working directory) with the layers the test added.
void writeFolder(const qfcontent::ArtFolder& folder, const std::string& relative);
// Data/lang.txt: the sections the tests use, plus `extra` (already in "[section] <key>text^" form).
void writeLanguage(const std::string& extra = "");
// data/ui: hint bar and button (with "only_full" when asked), menu button, to-find list and counter,
// `slots` inventory slots, the leave popup, the dialog box, the found and hint effects.
void writeInterface(int slots = 3, bool onlyFullHint = false);

// Moves the engine clock forward without waiting (the test clock runs at real speed plus this skew).
void advanceClock(int64_t ms);

// The step line's ParamList for a text such as "<RunAdventure=a,b>".
ParamList line(const std::string& text);

class SceneDriver {
public:
    explicit SceneDriver(RUV::Adventure& scene) : scene_(scene) {}

    // Starts the scene on `text` with the interface data/ui and the blank loading screens (or `loading`
    // in both places), and runs frames until it plays.
    void start(const std::string& text, RUV::ILoading* loading = nullptr);
    void frame();
    // Runs frames until every loaded object's picture is ready.
    void waitForPictures();
    // Runs frames (moving the clock by `stepMs` after each) until `done` or `maxFrames`; false on timeout.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 400, int64_t stepMs = 20);
    void playUntilSettled(int frames = 3) { for (int i = 0; i < frames; ++i) frame(); }
    // A press in one frame and its release in the next.
    void click(int x, int y);
    void press(int x, int y);
    void moveTo(int x, int y);
    void release(int x, int y);

private:
    void queueButton(int kind, int x, int y);

    RUV::Adventure& scene_;
    ParamList line_;
};

} // namespace scenetest
