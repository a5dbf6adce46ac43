#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "support/XWindow.h"

namespace qfe2e {

using qftest::Screenshot;
using qftest::XWindow;

// One running game seen from outside: its process and console, its window, its working directory.
struct Session {
    GameProcess game;
    XWindow window;
    std::filesystem::path workDir;
    size_t consoleMark = 0;   // console lines of a stage are searched from here on
    // Full screen captures the pointer: input then moves it by relative steps (see CapturedPointer.h)
    // and positions are in the game's picture, as the screenshots show it.
    bool pointerCaptured = false;
    // The size of the game's own picture, which full screen may stretch over a larger window.
    int pictureWidth = 1024, pictureHeight = 768;

    // Player input through XTEST (xdotool) after focusing the window; positions in window coordinates.
    // A click moves, waits, then presses and releases the button in one go (a quick click), and keeps
    // the pointer still for a few frames after. False when the tool failed.
    bool click(int x, int y) const;
    // Presses at (x, y), moves to (toX, toY) while holding the button, and releases there.
    bool drag(int x, int y, int toX, int toY) const;
    bool pressKey(const std::string& keyName) const;
    bool typeText(const std::string& text) const;
    // Puts the pointer at (x, y) and leaves it there for a few frames; false when that failed.
    bool pointTo(int x, int y) const;
};

// Runs a command-line tool (xdotool, xprop...) with its output dropped; true when it succeeded.
bool runTool(const std::vector<std::string>& args);

// A screenshot expectation: the pixel at (x, y) has the colour 0xRRGGBB within `tolerance` per channel.
struct PixelExpectation {
    std::string what;
    int x = 0, y = 0;
    uint32_t rgb = 0;
    int tolerance = 12;
    bool differs = false;  // the pixel must NOT have that colour (something was hidden)
};

// Whether two colours (0xRRGGBB) agree within `tolerance` per channel.
bool coloursClose(uint32_t got, uint32_t want, int tolerance);

// One scripted step of the playthrough: what the player does, then what must follow. Each expectation
// is awaited until the stage's timeout, because the game answers over a few frames.
struct Stage {
    std::string name;
    // The player's input; returns an error text, empty on success.
    std::function<std::string(Session&)> action;
    // Console lines that must appear, in this order, after those of the earlier stages.
    std::vector<std::string> consoleLines;
    // Pixels of the window's client area.
    std::vector<PixelExpectation> pixels;
    // Anything else (save file, window properties); returns an error text, empty on success.
    std::function<std::string(Session&)> check;
    std::chrono::milliseconds timeout{15000};
};

// Runs the stages in order and stops at the first failure. The result is empty on success, else a
// report naming the stage and what was missing, with the game's console output; a failed screenshot
// check also keeps the screenshot as a PNG under `failureDir`.
// Polls `condition` (an error text, empty when met) every 100 ms until it is met or the time is up;
// returns the last error.
std::string pollUntil(const std::function<std::string()>& condition, std::chrono::milliseconds timeout);

std::string runStages(Session& session, const std::vector<Stage>& stages, const std::filesystem::path& failureDir);

// The build tree the tests run from (QF_BINARY_DIR), or "." without it.
std::string binaryDir();
// Starts the game built there in `workDir` and waits for its window; an error text (with the game's
// console) when none appears.
std::string startGame(Session& session, const std::filesystem::path& workDir);

} // namespace qfe2e
