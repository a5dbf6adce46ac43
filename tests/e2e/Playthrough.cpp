/*
 * Drives the running game from outside the way a player would, and judges what it shows. Session's
 * input methods send XTEST events through xdotool after focusing the window, or move a captured
 * pointer in relative steps in full screen. runStages takes each Stage in turn under one deadline
 * per stage: first the action, then the console lines, then the screenshot pixels, then the extra
 * check. Session::consoleMark is state shared across stages: it moves past each matched line, so
 * later lines are only searched after earlier ones. startGame launches the built binary and waits
 * for its window.
 */
#include "Playthrough.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "CapturedPointer.h"
#include "content/Image.h"
#include "content/PngWriter.h"

namespace qfe2e {
namespace {

// "%06X" pads to at least six upper-case digits, so 0xFF becomes "0000FF".
std::string hex(uint32_t rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", rgb);
    return text;
}

std::string keepScreenshot(const Screenshot& shot, const std::filesystem::path& dir, const std::string& stage) {
    qfcontent::Image image(shot.width, shot.height);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) image.set(x, y, 0xFF000000u | shot.pixel(x, y));
    std::string file;
    // Any character that is not a letter or digit becomes '_', so "the game window opens" is saved
    // as "the_game_window_opens.png".
    for (char c : stage) file += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    std::filesystem::path path = dir / (file + ".png");
    std::error_code ignored;
    // A failure to create the folder is not reported here; writePng then fails and the text says
    // so instead of a path.
    std::filesystem::create_directories(dir, ignored);
    return qfcontent::writePng(path, image) ? path.string() : std::string("(could not be saved)");
}

// Polls screenshots until every pixel matches or the time is up; returns the mismatches of the last one.
std::string awaitPixels(Session& session, const Stage& stage, std::chrono::steady_clock::time_point deadline,
                        const std::filesystem::path& failureDir) {
    std::string mismatches;
    std::optional<Screenshot> shot;
    // A do-while takes at least one screenshot, even when earlier steps already used up the
    // deadline.
    do {
        shot = session.window.capture();
        mismatches.clear();
        if (!shot) {
            mismatches = "no screenshot could be taken\n";
        } else {
            for (const PixelExpectation& p : stage.pixels) {
                uint32_t got = shot->pixel(p.x, p.y);
                // A pixel is a mismatch when closeness equals `differs`. With differs false, a far
                // colour fails; with differs true, a close one does.
                if (coloursClose(got, p.rgb, p.tolerance) == p.differs)
                    mismatches += "  " + p.what + ": pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                                  ") is " + hex(got) + ", expected " + (p.differs ? "anything but " : "") + hex(p.rgb) +
                                  "\n";
            }
        }
        if (mismatches.empty()) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    // Only the last screenshot is saved, and only when the stage failed.
    if (shot) mismatches += "  screenshot kept at " + keepScreenshot(*shot, failureDir, stage.name) + "\n";
    return mismatches;
}

} // namespace

bool runTool(const std::vector<std::string>& args) {
    std::string command;
    for (const std::string& a : args) {
        command += "'";
        // Each argument is wrapped in single quotes, and an embedded quote becomes '\'' (close,
        // escaped quote, reopen), so the shell passes it literally: it's becomes 'it'\''s'.
        for (char c : a) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
        command += "' ";
    }
    // Output is discarded, and success means the shell's status is exactly 0.
    return std::system((command + ">/dev/null 2>&1").c_str()) == 0;
}

bool coloursClose(uint32_t got, uint32_t want, int tolerance) {
    // Shifts 0, 8 and 16 compare blue, green and red on their own, and the top byte is ignored.
    // For example, 0x102030 against 0x10202A differs by 6 in blue only, which is close at
    // tolerance 12.
    for (int shift = 0; shift < 24; shift += 8) {
        int a = int((got >> shift) & 255), b = int((want >> shift) & 255);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

// Input goes through XTEST to the focused window, as a person's would: events sent to a window directly
// are marked synthetic, and the game need not accept those.
bool Session::pointTo(int x, int y) const {
    // With a captured pointer, absolute xdotool moves are not used; the relative-move helper
    // reports its own problem text.
    if (pointerCaptured) {
        const std::string problem = moveCapturedPointer(*this, x, y);
        if (!problem.empty()) std::printf("%s", problem.c_str());
        return problem.empty();
    }
    std::string id = std::to_string(window.id());
    if (!runTool({"xdotool", "windowfocus", id}) ||
        !runTool({"xdotool", "mousemove", "--window", id, std::to_string(x), std::to_string(y)}))
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return true;
}

bool Session::click(int x, int y) const {
    if (!pointTo(x, y)) return false;
    // Pressed and released in one go, as most players click; then the pointer stays put for a few
    // frames, so the release is seen where it happened.
    const bool clicked = runTool({"xdotool", "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A player moves on; the cursor left on the control would hide it from the checks that follow.
    if (pointerCaptured) parkCapturedPointer();
    return clicked;
}

bool Session::drag(int x, int y, int toX, int toY) const {
    if (!pointTo(x, y)) return false;
    if (!runTool({"xdotool", "mousedown", "1"})) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    // While the button is held, a captured pointer is walked from start to end, whereas a free
    // pointer jumps straight to the target.
    const bool moved = pointerCaptured ? walkCapturedPointer(*this, x, y, toX, toY)
                                       : runTool({"xdotool", "mousemove", "--window", std::to_string(window.id()),
                                                  std::to_string(toX), std::to_string(toY)});
    if (!moved) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    const bool released = runTool({"xdotool", "mouseup", "1"});
    if (pointerCaptured) parkCapturedPointer();
    return released;
}

bool Session::pressKey(const std::string& keyName) const {
    return runTool({"xdotool", "windowfocus", std::to_string(window.id())}) && runTool({"xdotool", "key", keyName});
}

bool Session::typeText(const std::string& text) const {
    // A text box takes one character per update; the pause keeps every key in its own few frames.
    return runTool({"xdotool", "windowfocus", std::to_string(window.id())}) &&
           runTool({"xdotool", "type", "--delay", "80", text});
}

// The condition is evaluated once before any deadline test, so a zero timeout still gives one
// check.
std::string pollUntil(const std::function<std::string()>& condition, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string problem = condition();
    while (!problem.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        problem = condition();
    }
    return problem;
}

std::string runStages(Session& session, const std::vector<Stage>& stages, const std::filesystem::path& failureDir) {
    for (const Stage& stage : stages) {
        const auto start = std::chrono::steady_clock::now();
        auto deadline = start + stage.timeout;
        std::string problem;
        if (stage.action) problem = stage.action(session);
        for (size_t i = 0; problem.empty() && i < stage.consoleLines.size(); ++i) {
            // The time left is clamped at zero, so lines after an overrun still get one immediate
            // look.
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            auto end = session.game.waitForText(stage.consoleLines[i], std::max(left, std::chrono::milliseconds(0)),
                                                session.consoleMark);
            // Moving the mark to the end of the match makes the next line be sought after it,
            // which enforces the listed order.
            if (end) session.consoleMark = *end;
            else problem = "console line \"" + stage.consoleLines[i] + "\" did not appear\n";
        }
        if (problem.empty() && !stage.pixels.empty()) problem = awaitPixels(session, stage, deadline, failureDir);
        if (problem.empty() && stage.check) problem = stage.check(session);
        // Each stage's time in the test's log: a run that nears its time limit shows where it went.
        std::printf("stage took %.1f s: %s\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), stage.name.c_str());
        // Only the first failing stage is reported; its text carries the game's end state and full
        // console output.
        if (!problem.empty())
            return "stage \"" + stage.name + "\" failed:\n" + problem + "game: " + session.game.endDescription() +
                   "\n--- console output ---\n" + session.game.output() + "--- end of console output ---\n";
    }
    return {};
}

std::string binaryDir() {
    const char* dir = std::getenv("QF_BINARY_DIR");
    return dir ? dir : ".";
}

std::string startGame(Session& session, const std::filesystem::path& workDir) {
    session.workDir = workDir;
    if (!session.window.displayOpen()) return "cannot open the X display";
    if (!session.game.start(binaryDir() + "/app/quenfold", workDir.string(), {})) return "the game could not be started";
    // Waits in short slices so that a game that ends early fails at once, with its console output.
    bool found = false;
    // The window is awaited in 250 ms slices for at most 30 s, and the loop stops at once if the
    // game process ends.
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         !found && session.game.running() && std::chrono::steady_clock::now() < deadline;)
        found = session.window.waitFor("Quenfold", session.game.pid(), std::chrono::milliseconds(250));
    if (found) return {};
    return "no window titled Quenfold appeared; game " + session.game.endDescription() + "\n--- console ---\n" +
           session.game.output();
}

} // namespace qfe2e
