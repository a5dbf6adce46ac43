/*
 * Sets up, once per test process, a temporary data root as the working directory, together with
 * the tone files, language file, interface folders, render window and sound device that the
 * minigame tests read, and tears them down after the last test. The file-scope root, workingDir
 * and sections are shared by every helper: boards and sections are written below root, and each
 * added section rewrites the whole language file. A frame helper runs begin, item frame, end and
 * pump. Input helpers queue device events that a later pump folds in, so click and drag put frames
 * between their events. Helpers must run after the environment's SetUp, since they dereference
 * root.
 */
#include "MinigameHarness.h"

#include <gtest/gtest.h>

#include <map>

#include "content/Draw.h"
#include "content/OggWriter.h"
#include "content/PngWriter.h"
#include "content/Synth.h"
#include "content/Utf16Text.h"
#include "engine/audio/Sound.h"
#include "engine/platform/Clock.h"
#include "game/scene/InterfacePane.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/LanguageTable.h"
#include "game/ShellGlobals.h"
#include "game/scene/SceneObject.h"
#include "game/sound/SoundManager.h"
#include "support/DrivenInput.h"
#include "support/RenderSession.h"
#include "support/TempDir.h"

namespace mgtest {
namespace {

using qfcontent::argb;

// Created in SetUp and deleted in TearDown; it is null before the environment runs.
qftest::TempDir* root = nullptr;
qftest::ScopedWorkingDir* workingDir = nullptr;
// Sections are keyed by name; the std::map writes them in name order, whatever order they were
// added in.
std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections;
// The sound manager's music state while a track plays with no switch pending.
constexpr int kMusicPlaying = 2;

void writeTone(const std::filesystem::path& path, float frequency) {
    // 0.08 seconds of mono silence at 44100 Hz, which is 3528 samples; the tone then fills it.
    qfcontent::Pcm pcm = qfcontent::silence(0.08f, 44100, 1);
    qfcontent::Envelope steady;
    // All envelope times are zero, so the tone holds its level from start to end.
    steady.attack = steady.halfLife = steady.release = 0;
    qfcontent::addTone(pcm, 0, 0.08f, frequency, 0.5f, steady);
    // The parent directories are made first, because Data/Sounds and Data/Music do not exist in a
    // fresh root.
    std::filesystem::create_directories(path.parent_path());
    qfcontent::writeOggVorbis(path, pcm, 0.5f);
}

void writeLanguageFile() {
    std::string text;
    for (const auto& [name, texts] : sections) {
        text += "[" + name + "]\n";
        // Each entry becomes its own line "<key>value^"; for example, {"title", "Desk"} under
        // mg_r4_monitor gives "[mg_r4_monitor]" followed by "<title>Desk^".
        for (const auto& [key, value] : texts) text += "<" + key + ">" + value + "^\n";
    }
    text += "[end]\n";
    // Written as UTF-16LE to Data/lang.txt under the root, the file name that SetUp gives the
    // global language table.
    qfcontent::writeUtf16LeText(std::filesystem::path(root->path()) / "Data/lang.txt", text);
}

qfcontent::ArtFolder interfaceFolder() {
    // Each pane's place matches a click spot in the header: the menu button spans 100..180 by
    // 0..40, and kMenuX, kMenuY = 140, 20 is its centre.
    qfcontent::ArtFolder f(1024, 768);
    const auto button = argb(255, 40, 98, 128);
    f.addLayer("hint.png", "<button=hint>", 0, 0, solid(80, 40, button));
    f.addLayer("menu.png", "<button=menu>", 100, 0, solid(80, 40, button));
    f.addLayer("popup.png", "<static popup=fade>", 312, 300, solid(400, 260, argb(255, 20, 20, 60)));
    f.addLayer("popup_text.png", "<textarea=popup popup>", 332, 320, qfcontent::Image(360, 120));
    f.addLayer("yes.png", "<confirm=yes popup>", 412, 500, solid(200, 50, button));
    f.addLayer("dialog.png", "<static dialog=fade>", 212, 600, solid(700, 160, argb(255, 20, 60, 20)));
    f.addLayer("dialog_text.png", "<textarea=dialog dialog>", 232, 610, qfcontent::Image(560, 80));
    f.addLayer("dialog_close.png", "<button=close hide=dialog dialog>", 812, 700, solid(80, 40, button));
    f.addLayer("help.png", "<static help=fade>", 212, 100, solid(700, 160, argb(255, 60, 20, 20)));
    f.addLayer("help_text.png", "<textarea=helptext help>", 232, 110, qfcontent::Image(560, 80));
    f.addLayer("help_close.png", "<button=close hide=help help>", 812, 220, solid(80, 40, button));
    // The effect's layer sits inside a group whose tag carries the effect's name and its lifetime.
    f.beginGroup("<xi=fx_minigame lifetime=400ms>");
    f.addLayer("fx.png", "<image>", 0, 0, solid(8, 8, argb(255, 255, 255, 255)));
    f.endGroup();
    f.addLayer("guard.png", "", 0, 0, qfcontent::Image(1, 1), false);
    return f;
}

class HarnessEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The temp dir must exist before the working directory moves into it; every later relative
        // path resolves against it.
        root = new qftest::TempDir();
        workingDir = new qftest::ScopedWorkingDir(root->path());
        ASSERT_TRUE(qfcontent::writePng(root->path() / "Data/blank.png", solid(16, 16, argb(255, 255, 255, 255))));
        // One short tone per sound tag, each at its own pitch, so every tag the tests count has a
        // file.
        for (auto [tag, frequency] : {std::pair{"tofind", 600.0f}, {"click", 700.0f}, {"hint", 500.0f},
                                      {"mastermind", 800.0f}, {"snap", 900.0f}, {"smite", 400.0f},
                                      {"turn", 450.0f}}) {
            writeTone(root->path() / "Data/Sounds" / (std::string(tag) + ".ogg"), frequency);
        }
        // Gives the "menu" section its "confirm" text.
        sections["menu"] = {{"confirm", "Leave?"}};
        // The front end's help section: the line a wrong move queues and the help pages of the pick.
        sections["help"] = {{"jeszcze_raz", "Try again"}, {"kurz_1", "Pick the key."}, {"kurz_2", "Only one fits."}};
        writeLanguageFile();
        RUV::GlobalLanguageTable().setFileName("Data/lang.txt");
        // Reading the file, loading "help" and releasing the file keeps that section in the global
        // table, where the "Try again" line a wrong key queues is found.
        RUV::GlobalLanguageTable().readFile();
        RUV::GlobalLanguageTable().loadSection("help");
        RUV::GlobalLanguageTable().releaseFile();
        ASSERT_TRUE(interfaceFolder().write(root->path() / "data" / kInterface));
        // The same panes for the wide art, which reads the folder with "_169" appended.
        ASSERT_TRUE(interfaceFolder().write(root->path() / "data" / (std::string(kInterface) + "_169")));
        // The render comes up before the blank picture is loaded and before sound is initialised.
        ASSERT_TRUE(qftest::startRender());
        ASSERT_TRUE(RUV::BlankPicture().Load("Data/blank.png"));
        ASSERT_TRUE(Kest3::SoundInit());
        // The sound manager is reset once the sound device is up.
        RUV::SoundManager::Instance().reset();
    }
    void TearDown() override {
        RUV::SoundManager::Instance().unregisterAll();
        // OpenAL's own clean-up at exit aborts when it finds the device still open.
        Kest3::SoundShutdown();
        // The working dir is released before the temp dir it points into is deleted.
        delete workingDir;
        delete root;
    }
};
// Registered during static initialisation; gtest owns the environment and runs its SetUp before
// the first test.
const auto* environment = ::testing::AddGlobalTestEnvironment(new HarnessEnvironment);

void queuePointer(int32_t kind, int x, int y, uint8_t buttons) {
    Kest3::DeviceEvent e;
    e.kind = kind;
    // Each event is stamped with the current time in microseconds.
    e.time = static_cast<uint64_t>(Kest3::TimeMicros());
    e.x = x;
    e.y = y;
    e.buttons = buttons;
    Kest3::QueueDeviceEvent(e);
}

} // namespace

const std::string& dataRoot() {
    // Built on the first call from root, so that call needs the environment's SetUp to have run;
    // later calls return the same string.
    static const std::string path = root->str();
    return path;
}

void writeBoard(const std::string& relative, const qfcontent::ArtFolder& folder) {
    // An ASSERT in a void helper ends only this helper on failure; the calling test goes on unless
    // it checks for fatal failures.
    ASSERT_TRUE(folder.write(root->path() / relative));
}

void removeBoard(const std::string& relative) { std::filesystem::remove_all(root->path() / relative); }

void addLanguageSection(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts) {
    // A section with the same name is replaced, not merged.
    sections[name] = texts;
    writeLanguageFile();
}

qfcontent::Image solid(int width, int height, qfcontent::Argb colour) { return qfcontent::Image(width, height, colour); }

qfcontent::Image disc(int size, qfcontent::Argb colour) {
    qfcontent::Image img(size, size);
    // The circle is centred in the square with a radius one pixel short of half: size 50 gives
    // centre (25, 25) and radius 24, so the edge stays inside the image.
    qfcontent::fillCircle(img, size / 2.0f, size / 2.0f, size / 2.0f - 1, colour);
    return img;
}

int soundsStarted(const std::string& console, const std::string& tag) {
    const std::string line = "sound tag:" + tag + "\n";
    int count = 0;
    // The search resumes one character past each match. The trailing newline stops "keypad" from
    // counting "sound tag:keypad2" lines.
    for (std::size_t at = console.find(line); at != std::string::npos; at = console.find(line, at + 1)) ++count;
    return count;
}

RUV::IGameItem::StartArgs Run::args() const {
    RUV::IGameItem::StartArgs a;
    a.main = main;
    a.interface = kInterface;
    a.character = "";
    // line points at this Run's own ParamList, so the StartArgs must not outlive the Run.
    a.line = &line;
    a.wide = wide;
    a.ownLoading = own;
    a.nextLoading = next;
    return a;
}

void frame(RUV::IGameItem& item) {
    Kest3::BeginFrame();
    item.frame();
    Kest3::EndFrame();
    Kest3::PumpEvents();
}

std::vector<uint32_t> drivenFrame(RUV::IGameItem& item, int64_t stepMs) {
    Kest3::BeginFrame();
    item.frame();
    // Ends without presenting and reads the frame back, then moves the caller's fake clock on.
    std::vector<uint32_t> screen = qftest::endFrameAndGrab();
    Kest3::PumpEvents();
    qftest::advanceClock(stepMs);
    return screen;
}

void settlePanes(RUV::IGameItem& item) {
    // Runs at least 30 frames and until twice the pane slide time has passed by the clock,
    // whichever takes longer.
    const int64_t until = Kest3::TimeMillis() + 2 * RUV::InterfacePane::kSlideMs;
    for (int n = 0; n < 30 || Kest3::TimeMillis() < until; ++n) frame(item);
}

std::vector<uint32_t> grab(RUV::IGameItem& item) {
    Kest3::BeginFrame();
    item.frame();
    std::vector<uint32_t> screen = qftest::endFrameAndGrab();
    Kest3::PumpEvents();
    return screen;
}

uint32_t pixel(const std::vector<uint32_t>& screen, int x, int y) { return qftest::at(screen, x, y); }

bool looks(uint32_t abgr, qfcontent::Argb want, int tolerance) {
    // Red, green and blue are taken from the ARGB word and compared with alpha 255: argb(255, 40,
    // 98, 128) becomes {40, 98, 128, 255}.
    return qftest::near(abgr, {int((want >> 16) & 0xFF), int((want >> 8) & 0xFF), int(want & 0xFF), 255}, tolerance);
}

bool runUntil(RUV::IGameItem& item, const std::function<bool()>& done, int maxFrames) {
    for (int n = 0; n < maxFrames; ++n) {
        // done is checked before each frame and once more at the end. At most maxFrames frames
        // run, and a condition that already holds runs none.
        if (done()) return true;
        frame(item);
    }
    return done();
}

bool waitForPictures(RUV::IGameItem& item, const std::vector<const RUV::SceneObject*>& elements) {
    return runUntil(item, [&] {
        for (const RUV::SceneObject* e : elements) {
            // A null element or image counts as not ready, so the wait runs out instead of
            // passing.
            if (!e || !e->image() || !e->image()->IsReady()) return false;
        }
        return true;
    });
}

void pointerTo(int x, int y) { queuePointer(Kest3::DevicePointerMoved, x, y, 0); }
void pointerDown(int x, int y) { queuePointer(Kest3::DeviceButtonDown, x, y, 1); }
void pointerUp(int x, int y) { queuePointer(Kest3::DeviceButtonUp, x, y, 1); }
void buttonDown(int x, int y, uint8_t button) { queuePointer(Kest3::DeviceButtonDown, x, y, button); }
void buttonUp(int x, int y, uint8_t button) { queuePointer(Kest3::DeviceButtonUp, x, y, button); }

void click(RUV::IGameItem& item, int x, int y) {
    // Move, press and release each get their own frame, so the item sees them as separate updates.
    pointerTo(x, y);
    frame(item);
    pointerDown(x, y);
    frame(item);
    pointerUp(x, y);
    frame(item);
    // The pump at the end of a frame folds the events in; the step sees them in the next frame.
    frame(item);
}

void drag(RUV::IGameItem& item, int fromX, int fromY, int toX, int toY) {
    pointerTo(fromX, fromY);
    frame(item);
    pointerDown(fromX, fromY);
    frame(item);
    for (int step = 1; step <= 4; ++step) {
        // Four equal steps with integer division: from x 785 to 350, the first step lands at 785 -
        // 108 = 677.
        pointerTo(fromX + (toX - fromX) * step / 4, fromY + (toY - fromY) * step / 4);
        frame(item);
    }
    pointerUp(toX, toY);
    frame(item);
    // Two frames after the release: the pump of the first folds the release in, and the second
    // handles the drop.
    frame(item);
}

void answerLeave(RUV::IGameItem& item) {
    click(item, kMenuX, kMenuY);
    settlePanes(item);  // the popup fades in
    click(item, kYesX, kYesY);
}

void closeHelp(RUV::IGameItem& item) {
    settlePanes(item);  // the help box slides in
    click(item, kHelpCloseX, kHelpCloseY);
    settlePanes(item);  // and out
}

bool musicSwitchGoesOnWhileRunning(RUV::IGameItem& item) {
    const std::filesystem::path dir = root->path() / "Data/Music";
    for (const char* name : {"first.ogg", "second.ogg"}) {
        // The music files are written only once per process; later calls reuse them.
        if (!std::filesystem::exists(dir / name)) writeTone(dir / name, 330.0f);
    }
    RUV::SoundManager& sound = RUV::SoundManager::Instance();
    sound.stopMusic(false);
    sound.playMusic("Data/Music/first.ogg", 1.0f, true);
    sound.playMusic("Data/Music/second.ogg", 1.0f, true);
    // Right after the second track is requested the state must not yet read as playing; otherwise
    // the final check would prove nothing.
    const bool pending = sound.musicState() != kMusicPlaying;
    // The clock goes on from where the real one stands, never back.
    qftest::startFakeClock(Kest3::TimeMillis() + 1);
    // The clock moves 100 ms past the switch delay, so only the item's frames stand between the
    // request and the switch.
    qftest::advanceClock(RUV::SoundManager::kMusicSwitchDelayMs + 100);
    for (int n = 0; n < 3; ++n) {
        // Presenting paces itself by the clock, which here stands: the frames are drawn but not shown.
        Kest3::BeginFrame();
        item.frame();
        Kest3::GetRender()->EndFrame(0, 1);
        Kest3::PumpEvents();
    }
    const bool switched = sound.musicState() == kMusicPlaying;
    qftest::stopFakeClock();
    // Music is stopped again so that a later test starts with no track playing.
    sound.stopMusic(false);
    return pending && switched;
}

void useHint(RUV::IGameItem& item) {
    // Sets the charge base two minutes before now; the header calls this filling the hint meter.
    RUV::HintChargeBase() = Kest3::TimeMillis() - 120000;
    click(item, kHintX, kHintY);
}

} // namespace mgtest
