/*
 * Builds the menu part of the end-to-end playthrough as lists of Stage values, each with a name,
 * an action that drives the game by clicks, typing or drags, expected console lines and pixels,
 * and a final check. Control positions and expected colours come from MenuLayout, and screenShown
 * turns a screen into rim pixels that must show plus other screens' rim pixels that must not.
 * Actions share the Session's consoleMark: awaitLine moves it forward, and some actions reset it
 * to the output's end just before a click so later checks see only what followed. Save checks read
 * the 92-byte save file in the work directory.
 */
#include "MenuStages.h"

#include <cctype>

#include "DemoFiles.h"
#include "SaveFileBytes.h"
#include "content/Files.h"

namespace qfe2e {
namespace {

using namespace std::chrono_literals;

// A missing file reads as an empty string, so saveFileIs sees a wrong length and keeps polling
// instead of failing on the read.
std::string saveBytes(Session& s) {
    std::filesystem::path path = s.workDir / kSaveFile;
    return std::filesystem::exists(path) ? readBytes(path) : std::string();
}

// The update that finds the credits overlay fully covering the screen prints the last covering alpha
// again, because it turns to uncovering in the same update.
const char* const kCovered = "credits_fade_alpha:248\ncredits_fade_alpha:248\n";

// How often `text` occurs in the console output between two positions.
int countBetween(const std::string& output, const std::string& text, size_t from, size_t to) {
    int n = 0;
    // Only matches ending at or before `to` count, and each search resumes after the previous
    // match. For example, "ab" in "ababab" from 0 to 4 is found at 0 and 2, while the one at 4
    // ends at 6 and stops the loop, giving 2.
    for (size_t at = output.find(text, from); at != std::string::npos && at + text.size() <= to;
         at = output.find(text, at + text.size()))
        ++n;
    return n;
}

// Waits for a console line after the stage's mark and moves the mark past it.
std::string awaitLine(Session& s, const std::string& text, std::chrono::milliseconds timeout) {
    auto end = s.game.waitForText(text, timeout, s.consoleMark);
    if (!end) return "console line \"" + text + "\" did not appear\n";
    // Later waits in the same stage search only past this line, so repeated lines such as kCovered
    // are matched one after another.
    s.consoleMark = *end;
    return {};
}

// The pixel in the middle of a push button, as its normal picture shows it (the pointer is elsewhere).
PixelExpectation buttonFace(const MenuLayout& layout, const std::string& screen, const std::string& control,
                            bool shown) {
    PixelExpectation p;
    p.what = screen + "/" + control + (shown ? " shown" : " hidden");
    if (auto box = layout.control(screen, control)) {
        p.x = box->centreX();
        // The point is six pixels below the box's top at its horizontal middle; with no such
        // control, the position keeps PixelExpectation's defaults.
        p.y = box->y + 6;
    }
    // The expected colour is read from the normal picture at that same screen point; a point
    // outside the picture expects 0.
    p.rgb = layout.layerPixel(screen, control, "normal", p.x, p.y).value_or(0);
    // For a hidden button the capture must not be close to the face colour, since awaitScreen
    // fails a pixel when closeness equals `differs`.
    p.differs = !shown;
    return p;
}

Stage clickStage(const MenuLayout& layout, const std::string& name, const std::string& screen,
                 const std::string& control, const std::string& nextScreen) {
    Stage stage;
    stage.name = name;
    // The layout is captured by reference and must outlive the stage; screen and control are
    // copied into the action.
    stage.action = [&layout, screen, control](Session& s) { return clickControl(s, layout, screen, control); };
    // The stage passes once the next screen's rims show and the other screens' rims are absent.
    stage.pixels = screenShown(layout, nextScreen);
    return stage;
}

std::string saveFileIs(Session& s, const std::function<std::string(const std::string&)>& check) {
    // Retries until the file exists, is exactly 92 bytes and `check` returns no problem, or until
    // 10 s pass.
    return pollUntil(
        [&] {
            std::string bytes = saveBytes(s);
            if (bytes.size() != 92) return std::string("the save file is not 92 bytes long\n");
            return check(bytes);
        },
        10s);
}

// Words of the loaders' console lines for files they could not read.
std::string failedLoads(const std::string& output, size_t from) {
    std::string problems;
    // std::min keeps substr from throwing when the mark lies past the end of the output; the
    // result is then empty.
    std::string text = output.substr(std::min(from, output.size()));
    // Lower-casing makes "Failed" or "CANNOT" match too.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Each word is reported at most once, however often it occurs.
    for (const char* word : {"fail", "cannot", "could not", "missing", "not found"})
        if (text.find(word) != std::string::npos) problems += std::string("the console mentions \"") + word + "\"\n";
    return problems;
}

// Waits until the screen shows and has stopped fading: its pixels as expected, the same in two captures
// in a row, since a press while a screen still fades in is not taken.
std::string awaitScreen(Session& s, const MenuLayout& layout, const std::string& screen, int screenHeight = 768) {
    const std::vector<PixelExpectation> seen = screenShown(layout, screen, screenHeight);
    // `previous` outlives each poll, so one capture can be compared with the next.
    std::vector<uint32_t> previous;
    return pollUntil(
        [&]() -> std::string {
            auto shot = s.window.capture();
            if (!shot) return "no screenshot\n";
            std::vector<uint32_t> now;
            for (const PixelExpectation& p : seen) {
                now.push_back(shot->pixel(p.x, p.y));
                if (coloursClose(now.back(), p.rgb, p.tolerance) == p.differs) {
                    // A mismatch clears the previous capture, so being steady needs two
                    // consecutive captures that both match.
                    previous.clear();
                    return "the " + screen + " screen did not show (" + p.what + ")\n";
                }
            }
            // With no expectations both vectors are empty, and the first capture already counts as
            // steady.
            const bool steady = now == previous;
            previous = std::move(now);
            return steady ? std::string() : "the " + screen + " screen is still fading in\n";
        },
        10s);
}

// Chooses a display shape on the options screen (laid out for `height`) and applies it.
std::function<std::string(Session&)> applyShape(const MenuLayout& layout, const std::string& radio, int height) {
    return [&layout, radio, height](Session& s) -> std::string {
        // The options button is found in the layout for `height`, the shape the window has before
        // this change.
        if (std::string problem = clickControl(s, layout, "start", "options", "normal", height); !problem.empty())
            return problem;
        if (std::string problem = awaitScreen(s, layout, "options", height); !problem.empty()) return problem;
        if (std::string problem = clickControl(s, layout, "options", radio, "normal", height); !problem.empty())
            return problem;
        // The mark is set just before ok, so the check's failedLoads sees only what the game
        // printed after the shape was applied.
        s.consoleMark = s.game.output().size();
        return clickControl(s, layout, "options", "ok", "normal", height);
    };
}

std::vector<Stage> optionsStages(const MenuLayout& layout) {
    std::vector<Stage> stages;

    Stage wide;
    wide.name = "16:9 applied: a 1024 x 576 window with the wide art, saved";
    // The action clicks in the 768-high layout because the window is still 4:3, while the expected
    // pixels use the 576-high layout that follows.
    wide.action = applyShape(layout, "p169", 768);
    wide.consoleLines = {"ZAPISANO\n"};
    wide.pixels = screenShown(layout, "start", 576);
    wide.check = [](Session& s) -> std::string {
        std::string problems = windowSizeIs(s, 1024, 576);
        problems += failedLoads(s.game.output(), s.consoleMark);
        problems += saveFileIs(s, [](const std::string& bytes) {
            // Offset 76 of the save holds the display mode, expected as 2 after choosing p169.
            return saveInt(bytes, 76) == 2 ? std::string() : "the display mode stored is not 2\n";
        });
        return problems;
    };
    stages.push_back(wide);

    Stage panorama;
    panorama.name = "options/panorama is checked in a wide mode";
    panorama.action = [&layout](Session& s) { return clickControl(s, layout, "start", "options", "normal", 576); };
    // Without a clicked layer for panorama the stage has no pixel expectations, and only its click
    // runs.
    if (auto box = layout.control("options", "panorama", "clicked", 576)) {
        // The middle of the check mark, where only a checked box is yellow.
        PixelExpectation mark;
        mark.what = "the checked mark of options/panorama";
        // Both coordinates add half the box's height, putting the point in the middle of a square
        // of side h at the box's left end.
        mark.x = box->x + box->h / 2;
        mark.y = box->y + box->h / 2;
        mark.rgb = layout.layerPixel("options", "panorama", "clicked", box->x + box->h / 2,
                                     box->y + 96 + box->h / 2).value_or(0);
        panorama.pixels = screenShown(layout, "options", 576);
        panorama.pixels.push_back(mark);
    }
    stages.push_back(panorama);

    Stage narrow;
    narrow.name = "back to 4:3: a 1024 x 768 window, saved";
    narrow.action = [&layout](Session& s) -> std::string {
        // Clicks use the 576-high layout because the window is still wide when this stage begins.
        if (std::string problem = clickControl(s, layout, "options", "p43", "normal", 576); !problem.empty())
            return problem;
        s.consoleMark = s.game.output().size();
        return clickControl(s, layout, "options", "ok", "normal", 576);
    };
    narrow.consoleLines = {"ZAPISANO\n"};
    narrow.pixels = screenShown(layout, "start");
    narrow.check = [](Session& s) -> std::string {
        std::string problems = windowSizeIs(s, 1024, 768);
        problems += saveFileIs(s, [](const std::string& bytes) {
            // After returning to 4:3 the stored mode must be 0.
            return saveInt(bytes, 76) == 0 ? std::string() : "the display mode stored is not 0\n";
        });
        return problems;
    };
    stages.push_back(narrow);

    Stage music;
    // The music slider shows the music volume x 1.25, so the default 0.8 is a full slider; one step
    // down is 0.9, and the test sound plays at 0.9 x 0.8.
    music.name = "dragging the music knob plays nothing; its arrow plays the test sound at 0.8 x its value";
    music.action = [&layout](Session& s) -> std::string {
        if (std::string problem = clickControl(s, layout, "start", "options"); !problem.empty()) return problem;
        if (std::string problem = awaitScreen(s, layout, "options"); !problem.empty()) return problem;
        auto knob = layout.control("options", "music", "slider");
        if (!knob) return std::string("the demo's music slider has no knob\n");
        // The position is taken before both drags, so the count below covers any sound the drags
        // might print as well as the arrow's.
        size_t beforeDrag = s.game.output().size();
        // Dragged to the right end and back, so the slider ends full again, as the arrow expects.
        if (!s.drag(knob->centreX(), knob->centreY(), knob->centreX() - 120, knob->centreY()) ||
            !s.drag(knob->centreX() - 120, knob->centreY(), knob->centreX() + 200, knob->centreY()))
            return std::string("xdotool could not drag\n");
        if (std::string problem = clickControl(s, layout, "options", "music", "down_normal"); !problem.empty())
            return problem;
        if (std::string problem = awaitLine(s, "sound msc change: 0.720000\n", 10s); !problem.empty()) return problem;
        // The arrow's line came after the drags: had a drag played the sound, its line would be first.
        int plays = countBetween(s.game.output(), "music vol change\n", beforeDrag, s.consoleMark);
        // Exactly one test-sound line is expected; zero or two both fail.
        return plays == 1 ? std::string() : std::to_string(plays) + " test sounds for one arrow click\n";
    };
    stages.push_back(music);

    // The back button must bring back the start screen's rims.
    stages.push_back(clickStage(layout, "options/back leaves the options unchanged", "options", "back", "start"));
    return stages;
}

std::vector<Stage> storyAndDeleteStages(const MenuLayout& layout) {
    std::vector<Stage> stages;

    Stage story;
    story.name = "the story plays its steps, saving after each, and the menus return at its end";
    story.action = [&layout](Session& s) -> std::string {
        // The end line is looked for only after this position, so output from earlier stages
        // cannot end the wait.
        size_t from = s.game.output().size();
        if (std::string problem = clickControl(s, layout, "start", "game"); !problem.empty()) return problem;
        // A player clicks through the texts and pictures that wait for a click, until the menus return.
        return pollUntil(
            [&]() -> std::string {
                if (s.game.output().find("PO WYJSCIU SAVE LOCATION:", from) != std::string::npos) return {};
                // Each poll that has not yet seen the end line clicks once near the bottom middle
                // of a 1024 x 768 screen.
                s.click(512, 700);
                return "the story did not return to the menus\n";
            },
            90s);
    };
    story.consoleLines = {"-------- Saved line 1!", "-------- Saved line 2!", "-------- Saved line 3!",
                          "PO WYJSCIU SAVE LOCATION: 1\n"};
    story.pixels = screenShown(layout, "start");
    story.check = [](Session& s) {
        return saveFileIs(s, [](const std::string& bytes) {
            return saveInt(bytes, 16) == 0 ? std::string() : "the stored step value is not 0 after the end\n";
        });
    };
    // The stage's 100 s allows for the 90 s of clicking through plus the checks afterwards.
    story.timeout = 100s;
    stages.push_back(story);

    stages.push_back(clickStage(layout, "start/change opens the profile list", "start", "change", "select_profile"));

    Stage choose;
    choose.name = "choosing the profile and asking to delete it";
    choose.action = [&layout](Session& s) -> std::string {
        // Slot p1 is chosen first, so the delete button acts on that profile.
        if (std::string problem = clickControl(s, layout, "select_profile", "p1"); !problem.empty()) return problem;
        return clickControl(s, layout, "select_profile", "delete");
    };
    choose.pixels = screenShown(layout, "delete_profile");
    stages.push_back(choose);

    Stage deleted = clickStage(layout, "deleting returns to the profile list with the slot empty", "delete_profile",
                               "yes", "select_profile");
    deleted.check = [](Session& s) {
        return saveFileIs(s, [](const std::string& bytes) -> std::string {
            std::string problems;
            // Byte 15 is slot 0's empty flag: 1 after deletion, 0 for a used slot (as the creation
            // check expects).
            if (bytes[15] != 1) problems += "slot 0 is not marked empty\n";
            if (!saveName(bytes, 0).empty()) problems += "slot 0 still has a name\n";
            // Offset 88 holds the current profile index, -1 once no profile is chosen.
            if (saveInt(bytes, 88) != -1) problems += "the current profile index is not -1\n";
            return problems;
        });
    };
    stages.push_back(deleted);
    return stages;
}

} // namespace

std::string windowSizeIs(Session& s, int width, int height) {
    return pollUntil(
        [&]() -> std::string {
            auto size = s.window.size();
            // A window whose size cannot be read counts as the wrong size, and the poll retries.
            if (size && *size == std::make_pair(width, height)) return {};
            return "the window is not " + std::to_string(width) + " x " + std::to_string(height) + "\n";
        },
        10s);
}

std::string exitedWith(Session& s, int status) {
    // No status within 20 s counts as the game not having exited by itself.
    auto ended = s.game.waitForExit(20s);
    if (!ended) return "the game did not exit by itself\n";
    return *ended == status ? std::string() : "exit status " + std::to_string(*ended) + "\n";
}

std::string startAsTester(Session& s, const std::filesystem::path& workDir, int32_t stepValue) {
    // Only slot 0 is filled; the other two slots keep SeedProfile's defaults.
    const SeedProfile slots[3] = {{"Tester", stepValue}, {}, {}};
    // Nothing is started when the seeded file cannot be written.
    if (!qfcontent::writeFile(workDir / kSaveFile, encodeSave(slots, {.currentProfile = 0})))
        return "the save file could not be seeded\n";
    return startGame(s, workDir);
}

Stage startScreenStage(const MenuLayout& layout) {
    Stage stage;
    stage.name = "the start screen of the seeded profile";
    // There is no action: the stage only waits for the start screen's pixels.
    stage.pixels = screenShown(layout, "start");
    return stage;
}

Stage closeWindowStage() {
    Stage stage;
    stage.name = "closing the window ends the game with status 0";
    stage.action = [](Session& s) -> std::string {
        return s.window.requestClose() ? std::string() : "the close request could not be sent\n";
    };
    // The check passes only when the game exits with status 0 within exitedWith's wait.
    stage.check = [](Session& s) { return exitedWith(s, 0); };
    return stage;
}

std::string clickControl(Session& s, const MenuLayout& layout, const std::string& screen, const std::string& control,
                         const std::string& layerKey, int screenHeight) {
    // The box is placed for `screenHeight`, so the click lands where the current display shape
    // draws the control.
    auto box = layout.control(screen, control, layerKey, screenHeight);
    if (!box) return "the demo has no " + screen + "/" + control + " with a <" + layerKey + "> layer\n";
    // The click goes to the box's centre.
    return s.click(box->centreX(), box->centreY()) ? std::string() : "xdotool could not click\n";
}

std::vector<PixelExpectation> screenShown(const MenuLayout& layout, const std::string& screen, int screenHeight) {
    std::vector<PixelExpectation> seen;
    // These expectations keep the default tolerance and must match the rim colour.
    for (const MenuLayout::RimPoint& rim : layout.rimPoints(screen, screenHeight))
        seen.push_back({screen + "/" + rim.control + "'s rim", rim.x, rim.y, rim.rgb});
    // Boxes of hidden controls are included, so another screen's rim under any picture of this
    // screen is not required to differ.
    const std::vector<Box> own = layout.controlBoxes(screen, screenHeight);
    for (const std::string& other : layout.screens()) {
        if (other == screen) continue;
        for (const MenuLayout::RimPoint& rim : layout.rimPoints(other, screenHeight)) {
            // The box is half-open: with x = 100 and w = 50, x values 100 to 149 are covered and
            // 150 is not.
            const bool covered = std::any_of(own.begin(), own.end(), [&](const Box& b) {
                return rim.x >= b.x && rim.x < b.x + b.w && rim.y >= b.y && rim.y < b.y + b.h;
            });
            if (!covered)
                seen.push_back({"no " + other + "/" + rim.control + " on " + screen, rim.x, rim.y, rim.rgb, 12, true});
        }
    }
    return seen;
}

std::vector<Stage> newProfileStages(const MenuLayout& layout) {
    std::vector<Stage> stages;

    Stage list;
    list.name = "with no profile the game opens the profile list";
    list.pixels = screenShown(layout, "select_profile");
    // Nothing is drawn only for tests: the corner shows the painting behind the menus.
    for (const auto& [x, y] : {std::pair{4, 4}, {0, 0}, {7, 7}})
        list.pixels.push_back({"the painting at the top-left corner", x, y,
                               layout.backgroundPixel("select_profile", x, y).value_or(0)});
    stages.push_back(list);

    stages.push_back(clickStage(layout, "an empty slot opens the name screen", "select_profile", "p1", "new_profile"));

    Stage typed;
    typed.name = "typing \"ab!\" keeps \"ab\" and shows new_profile/ok";
    // The stage name expects the "!" to be refused, leaving "ab".
    typed.action = [](Session& s) { return s.typeText("ab!") ? std::string() : "xdotool could not type\n"; };
    typed.pixels = screenShown(layout, "new_profile");
    typed.pixels.push_back(buttonFace(layout, "new_profile", "ok", true));
    stages.push_back(typed);

    Stage erased;
    // Had the "!" stayed in the box, two erasures would leave "a" and the button would stay.
    erased.name = "erasing two characters empties the name and hides new_profile/ok";
    erased.action = [](Session& s) {
        // The second key is pressed only if the first press succeeds.
        return s.pressKey("BackSpace") && s.pressKey("BackSpace") ? std::string() : "xdotool could not press keys\n";
    };
    // Assigning replaces the list, so only the ok button's absence is checked.
    erased.pixels = {buttonFace(layout, "new_profile", "ok", false)};
    stages.push_back(erased);

    Stage oneLetter;
    oneLetter.name = "one letter shows new_profile/ok again";
    oneLetter.action = [](Session& s) { return s.typeText("T") ? std::string() : "xdotool could not type\n"; };
    oneLetter.pixels = {buttonFace(layout, "new_profile", "ok", true)};
    stages.push_back(oneLetter);

    Stage created;
    created.name = "creating \"Tester\" opens the start screen and stores the profile";
    created.action = [&layout](Session& s) {
        // The keys went out 80 ms apart and the click waits its own pause, so the box has every letter.
        if (!s.typeText("ester")) return std::string("xdotool could not type\n");
        return clickControl(s, layout, "new_profile", "ok");
    };
    created.pixels = screenShown(layout, "start");
    created.check = [](Session& s) {
        return saveFileIs(s, [](const std::string& bytes) -> std::string {
            std::string problems;
            if (saveName(bytes, 0) != "Tester") problems += "slot 0 is named \"" + saveName(bytes, 0) + "\"\n";
            if (bytes[15] != 0) problems += "slot 0 is not marked used\n";
            // Offset 16 is slot 0's step value, 0 for a new profile.
            if (saveInt(bytes, 16) != 0) problems += "slot 0's step value is not 0\n";
            if (saveInt(bytes, 88) != 0) problems += "the current profile index is not 0\n";
            return problems;
        });
    };
    stages.push_back(created);
    return stages;
}

std::vector<Stage> menuStages(const MenuLayout& layout) {
    std::vector<Stage> stages;
    Stage credits = clickStage(layout, "the credits open", "start", "credits", "credits");
    stages.push_back(credits);

    Stage byTime;
    byTime.name = "a credit line gives way to the next by itself";
    // The stage ends once a line's cover is reported, without any click.
    byTime.action = [](Session& s) { return awaitLine(s, kCovered, 15s); };
    stages.push_back(byTime);

    Stage byClick;
    byClick.name = "a click during a credit line starts the change at once";
    byClick.action = [&layout](Session& s) -> std::string {
        if (std::string problem = awaitLine(s, "credits_fade_alpha:0\n", 5s); !problem.empty()) return problem;
        // The uncovered line that was just matched is where counting starts, so the count covers
        // how long the line stays after that.
        size_t uncovered = s.consoleMark;
        if (std::string problem = clickControl(s, layout, "credits", "credits", "label"); !problem.empty())
            return problem;
        if (std::string problem = awaitLine(s, kCovered, 10s); !problem.empty()) return problem;
        // Updates, not seconds: a line left alone stays 280 updates, each printing one line.
        int shownFor = countBetween(s.game.output(), "credits_fade_alpha:0\n", uncovered, s.consoleMark);
        // Since one line left alone lasts 280 updates, 200 or more means the click did not shorten
        // it.
        if (shownFor >= 200) return "the line stayed " + std::to_string(shownFor) + " updates after the click\n";
        return {};
    };
    stages.push_back(byClick);

    Stage back;
    back.name = "credits/back covers the screen and returns to the start screen without another line";
    back.action = [&layout](Session& s) -> std::string {
        if (std::string problem = awaitLine(s, "credits_fade_alpha:0\n", 5s); !problem.empty()) return problem;
        size_t clicked = s.consoleMark;
        if (std::string problem = clickControl(s, layout, "credits", "back"); !problem.empty()) return problem;
        // The screen change must be printed within 10 s of pressing back.
        if (std::string problem = awaitLine(s, "CHANGING SCREEN", 10s); !problem.empty()) return problem;
        // The cover that ends the credits switches screens instead of turning to uncovering.
        int lines = countBetween(s.game.output(), kCovered, clicked, s.consoleMark);
        return lines == 0 ? std::string() : std::to_string(lines) + " more lines were shown after credits/back\n";
    };
    back.pixels = screenShown(layout, "start");
    stages.push_back(back);

    // The options stages begin on the start screen where the back stage ends, and the story stages
    // follow the options stages' return to the start screen.
    for (Stage& stage : optionsStages(layout)) stages.push_back(std::move(stage));
    for (Stage& stage : storyAndDeleteStages(layout)) stages.push_back(std::move(stage));
    return stages;
}

} // namespace qfe2e
