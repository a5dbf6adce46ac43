#pragma once
// Shared by the minigame tests: one data folder as the working directory with a window, the sound
// device (null output), the blank picture, the tests' interface folder and language file; the frame
// loop of a step; pointer input through the engine's device-event pipeline; and fixture drawing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/ArtFolder.h"
#include "content/Image.h"
#include "game/IGameItem.h"
#include "ximage/ParamList.h"

namespace RUV {
class SceneObject;
}

namespace mgtest {

// The interface every test minigame loads: a hint button in the top left corner (0..80, 0..40), a
// menu button beside it (100..180, 0..40), the leave popup with its "yes" button at (412..612, 500..550),
// the dialog box with a close button at (812..892, 700..740), the help box with a close button at
// (812..892, 220..260), and the "fx_minigame" effect.
constexpr const char* kInterface = "mg_interface";
constexpr int kHintX = 40, kHintY = 20;
constexpr int kMenuX = 140, kMenuY = 20;
constexpr int kYesX = 512, kYesY = 525;
constexpr int kDialogCloseX = 852, kDialogCloseY = 720;
constexpr int kHelpCloseX = 852, kHelpCloseY = 240;

// The data root (the working directory); created once per process.
const std::string& dataRoot();
// Writes a board folder below the data root ("data/<name>").
void writeBoard(const std::string& relative, const qfcontent::ArtFolder& folder);
// Removes a board folder below the data root, for a case that needs it absent whichever case ran before.
void removeBoard(const std::string& relative);
// Appends a section to the tests' language file and rewrites it.
void addLanguageSection(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts);

qfcontent::Image solid(int width, int height, qfcontent::Argb colour);
qfcontent::Image disc(int size, qfcontent::Argb colour);
// How often the console shows that the sound of `tag` was started.
int soundsStarted(const std::string& console, const std::string& tag);

struct Run {
    std::string main;
    ParamList line{};
    RUV::ILoading* own = nullptr;
    RUV::ILoading* next = nullptr;
    bool wide = false;
    RUV::IGameItem::StartArgs args() const;
};

// One frame of the step as its caller runs it: begin, frame, end (presenting), pump.
void frame(RUV::IGameItem& item);
// One frame on the tests' own clock (started by the caller): drawn but not presented, then the clock
// moves on by `stepMs`. Returns the frame read back.
std::vector<uint32_t> drivenFrame(RUV::IGameItem& item, int64_t stepMs);
// Frames until a pane that just began to slide or fade has surely finished: its quarter second is
// measured in time, so a fast frame loop must not count frames alone.
void settlePanes(RUV::IGameItem& item);
// One frame ended without presenting, read back (0xAABBGGRR, rows from the top).
std::vector<uint32_t> grab(RUV::IGameItem& item);
uint32_t pixel(const std::vector<uint32_t>& screen, int x, int y);
// Whether the read-back pixel is within `tolerance` of the ARGB colour (alpha ignored).
bool looks(uint32_t abgr, qfcontent::Argb want, int tolerance = 24);
// Runs frames until `done` holds (checked after each frame) or `maxFrames` passed; whether it held.
bool runUntil(RUV::IGameItem& item, const std::function<bool()>& done, int maxFrames = 3000);
// Runs frames until every element's picture is ready to draw.
bool waitForPictures(RUV::IGameItem& item, const std::vector<const RUV::SceneObject*>& elements);

// Pointer 0 through device events, folded in by the next frame's pump.
void pointerTo(int x, int y);
void pointerDown(int x, int y);
void pointerUp(int x, int y);
// The same for another button of the mask (left 1, right 2, middle 4).
void buttonDown(int x, int y, uint8_t button);
void buttonUp(int x, int y, uint8_t button);
// Press and release on (x, y); returns after the frame that saw the release.
void click(RUV::IGameItem& item, int x, int y);
// Press on `from`, move in steps, release on `to`.
void drag(RUV::IGameItem& item, int fromX, int fromY, int toX, int toY);
// Opens the leave popup with the menu button and answers "yes".
void answerLeave(RUV::IGameItem& item);
// Closes the help box a minigame opened at its start, as a player would.
void closeHelp(RUV::IGameItem& item);
// Fills the hint meter and presses the hint button.
void useHint(RUV::IGameItem& item);
// Asks for a music switch while `item` runs and moves the tests' own clock past the switch's delay:
// whether the item's frames alone let the new track take over. Leaves the real clock running again.
bool musicSwitchGoesOnWhileRunning(RUV::IGameItem& item);

} // namespace mgtest
