/*
 * Sets up one process-wide scene environment and a driver for tests. The environment swaps the
 * engine clock for a steady clock plus a skew, creates a temporary working folder, and fills it
 * with short tones, a blank picture, the language file and the interface folder. It also starts
 * the render and sound devices. Tests move time forward with advanceClock. SceneDriver starts a
 * scene from a parsed line, runs frames until the scene plays and its pictures are decoded, and
 * turns presses, moves and clicks into queued device events, each followed by a frame.
 */
#include "SceneFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "content/Draw.h"
#include "content/OggWriter.h"
#include "content/PngWriter.h"
#include "content/Synth.h"
#include "content/Utf16Text.h"
#include "engine/audio/Sound.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DeviceEvents.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/LanguageTable.h"
#include "game/Loading.h"
#include "game/ShellGlobals.h"
#include "game/scene/Adventure.h"
#include "game/sound/SoundManager.h"
#include "support/RenderSession.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

using namespace qfcontent;

namespace scenetest {

namespace {

// Nanoseconds added to every clock reading; only advanceClock changes it. Being atomic, a reader
// always sees a whole value.
std::atomic<int64_t> clockSkewNs{0};

// Real steady time plus the skew, so a test can move engine time forward without sleeping.
uint64_t skewedClock() {
    const auto real = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(real).count() + clockSkewNs.load());
}

// An 80 ms tone over 80 ms of silence. A failed ASSERT here returns only from this helper, not
// from the test that called it.
void writeTone(const std::filesystem::path& path, float frequency) {
    Pcm pcm = silence(0.08f);
    addTone(pcm, 0.0f, 0.08f, frequency, 0.5f, Envelope{});
    ASSERT_TRUE(writeOggVorbis(path, pcm));
}

// Created in SetUp and deleted in TearDown. The working folder is restored before the temporary
// folder it points into is removed.
qftest::TempDir* dataRoot = nullptr;
qftest::ScopedWorkingDir* workingDir = nullptr;

// One data folder, window and sound device for the whole process: the engine's are single instances.
class SceneEnvironment : public ::testing::Environment {
public:
    // The clock source is set first, so everything started afterwards reads the skewed clock. The
    // sound files are written relative to the new working folder, and the blank picture is loaded
    // only once startRender has succeeded.
    void SetUp() override {
        Kest3::SetClockSourceForTesting(skewedClock);
        dataRoot = new qftest::TempDir();
        workingDir = new qftest::ScopedWorkingDir(dataRoot->path());
        std::filesystem::create_directories("Data/Sounds");
        writeTone("Data/Sounds/tofind.ogg", 660.0f);
        writeTone("Data/Sounds/click.ogg", 440.0f);
        writeTone("Data/Sounds/hint.ogg", 880.0f);
        writeTone("Data/Sounds/door.ogg", 220.0f);
        ASSERT_TRUE(writePng("Data/blank.png", solid(8, 8, argb(255, 255, 255, 255))));
        ASSERT_TRUE(qftest::startRender());
        ASSERT_TRUE(RUV::BlankPicture().Load("Data/blank.png"));
        Kest3::SoundInit();
        qftest::CaptureStdout quiet;
        RUV::SoundManager::Instance().reset();
        RUV::GlobalLanguageTable().setFileName("Data/lang.txt");
        writeLanguage();
        writeInterface();
    }
    // Undoes SetUp in reverse. Sounds are unregistered before the device shuts down, and the real
    // clock comes back last.
    void TearDown() override {
        {
            qftest::CaptureStdout quiet;
            RUV::SoundManager::Instance().unregisterAll();
        }
        Kest3::SoundShutdown();
        delete workingDir;
        delete dataRoot;
        Kest3::SetClockSourceForTesting(nullptr);
    }
};
// Registered while the tests are being registered; gtest owns the environment and runs its SetUp
// once, before the first test.
const auto* environment = ::testing::AddGlobalTestEnvironment(new SceneEnvironment);

// A soft glow that lives for a moment: the found and hint effects need a lifetime or they never end.
void addEffect(ArtFolder& f, const std::string& name, Argb colour) {
    // Without the 400 ms lifetime, the found and hint effects would never end.
    f.beginGroup("<xi=" + name + " lifetime=400ms>");
    f.addLayer(name + ".png", "<image>", 0, 0, solid(8, 8, colour));
    f.endGroup();
}

} // namespace

Image solid(int width, int height, Argb colour) { return Image(width, height, colour); }

// Only columns x < width / 2 get the colour, so a width of 7 colours columns 0 to 2.
Image leftHalf(int width, int height, Argb colour) {
    Image img(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x) img.set(x, y, colour);
    return img;
}

void writeFolder(const ArtFolder& folder, const std::string& relative) { ASSERT_TRUE(folder.write(relative)); }

// Any extra sections are appended after the fixed ones. The whole text is written as UTF-16 LE
// with CRLF line ends.
void writeLanguage(const std::string& extra) {
    const std::string text = "[ui]\r\n<hint>Hint^ <tofind_title>Find^ <inventory_title>Items^\r\n[/ui]\r\n"
                             "[menu]\r\n<confirm>Leave the game?^\r\n[/menu]\r\n"
                             "[help]\r\n<helptext_1>Find the listed things.^\r\n[/help]\r\n"
                             "[inventory]\r\n<key>Brass key^ <rope>Rope^ <shell>Shell^\r\n[/inventory]\r\n" +
                             extra;
    ASSERT_TRUE(writeUtf16LeText("Data/lang.txt", text));
}

// Item slot s is a 60x60 square centred at (kFirstSlotX + (s - 1) * kSlotStep, kSlotY). The hint
// button gets " only_full" in its tag only when onlyFullHint is true.
void writeInterface(int slots, bool onlyFullHint) {
    ArtFolder f(1024, 768);
    const Argb panel = argb(255, 20, 30, 60), button = argb(255, 40, 100, 130);
    f.addLayer("bar.png", "<static tofind locked>", 0, kInterfaceTop, solid(1024, 128, panel));
    f.addLayer("list.png", "<textarea=tofind tofind locked>", 20, kInterfaceTop + 10, solid(240, 110, 0));
    f.addLayer("counter.png", "<textarea=counter tofind locked>", 20, kInterfaceTop + 90, solid(120, 30, 0));
    f.addLayer("meter.png", "<bar=up hint tofind locked>", 800, kInterfaceTop + 10, solid(20, 100, argb(255, 250, 210, 90)));
    f.addLayer("hint.png", std::string("<button=hint tofind locked") + (onlyFullHint ? " only_full>" : ">"),
               kHintButtonX - 60, kHintButtonY - 20, solid(120, 40, button));
    f.addLayer("menu.png", "<button=menu tofind locked>", kMenuButtonX - 60, kMenuButtonY - 20, solid(120, 40, button));
    for (int s = 1; s <= slots; ++s)
        f.addLayer("slot" + std::to_string(s) + ".png", "<itemarea=" + std::to_string(s) + " inventory locked>",
                   kFirstSlotX + (s - 1) * kSlotStep - 30, kSlotY - 30, solid(60, 60, 0));
    f.addLayer("popup.png", "<static popup=fade>", 262, 234, solid(500, 260, panel));
    f.addLayer("popup_text.png", "<textarea=popup popup>", 292, 260, solid(440, 100, 0));
    f.addLayer("yes.png", "<confirm=yes popup>", kYesX - 90, kYesY - 26, solid(180, 52, button));
    f.addLayer("no.png", "<confirm=no popup>", kYesX + 130, kYesY - 26, solid(180, 52, button));
    f.addLayer("dialog.png", "<static dialog=fade>", 162, 40, solid(700, 190, panel));
    f.addLayer("dialog_text.png", "<textarea=dialog dialog>", 340, 64, solid(500, 140, 0));
    f.addLayer("dialog_close.png", "<button hide=dialog dialog>", 780, 180, solid(60, 40, button));
    addEffect(f, "fx_found", argb(255, 255, 255, 160));
    addEffect(f, "fx_hint", argb(255, 160, 255, 255));
    writeFolder(f, "data/ui");
}

// Milliseconds to nanoseconds: 40 ms adds 40,000,000 to the skew.
void advanceClock(int64_t ms) { clockSkewNs += ms * 1000000; }

ParamList line(const std::string& text) {
    ParamList params;
    params.parse(text);
    return params;
}

// Without a loading screen given, the blank screen serves as both own and next loading. Input is
// reset before the start, so events left from an earlier test can't reach this scene.
void SceneDriver::start(const std::string& text, RUV::ILoading* loading) {
    line_ = line(text);
    RUV::IGameItem::StartArgs args;
    args.main = line_.get("RunAdventure");
    args.interface = "ui";
    args.line = &line_;
    args.ownLoading = loading ? loading : &RUV::Loading::BlankScreen();
    args.nextLoading = args.ownLoading;
    Kest3::ResetInputForTesting();
    scene_.start(args);
    runUntil([this] { return scene_.state() == RUV::SceneState::Play || scene_.isFinished(); });
    waitForPictures();
    frame();
}

// Up to 2000 passes, each a frame and a 2 ms sleep. The test clock is not advanced here, only real
// time passes.
void SceneDriver::waitForPictures() {
    const auto ready = [this] {
        for (const auto& o : scene_.objects())
            if (o->has(RUV::ObjectFlag::Loaded) && o->image() && !o->image()->IsReady()) return false;
        return true;
    };
    // The background loader decodes on its own thread; a picture not ready yet takes clicks anywhere
    // in its rectangle, which the alpha tests must not see.
    for (int i = 0; i < 2000 && !ready(); ++i) {
        frame();
        Kest3::SleepMs(2);
    }
    ASSERT_TRUE(ready());
}

// Input is updated after the frame ends, so events queued now are seen by the next frame.
void SceneDriver::frame() {
    Kest3::BeginFrame();
    scene_.frame();
    Kest3::EndFrame();
    Kest3::UpdateInput(Kest3::TimeMicros());
}

// The condition is checked before each frame, so a condition already met runs no frame at all;
// after maxFrames the result is one last check.
bool SceneDriver::runUntil(const std::function<bool()>& done, int maxFrames, int64_t stepMs) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        frame();
        advanceClock(stepMs);
    }
    return done();
}

// The event is stamped with the current time and passed to input at once, before the caller's
// frame.
void SceneDriver::queueButton(int kind, int x, int y) {
    Kest3::DeviceEvent e;
    e.kind = kind;
    e.time = Kest3::TimeMicros();
    e.x = x;
    e.y = y;
    e.buttons = 1;
    Kest3::QueueDeviceEvent(e);
    Kest3::UpdateInput(Kest3::TimeMicros());
}

void SceneDriver::press(int x, int y) {
    queueButton(Kest3::DeviceButtonDown, x, y);
    frame();
}

// A pointer move carries no button field, unlike the press and release events.
void SceneDriver::moveTo(int x, int y) {
    Kest3::DeviceEvent e;
    e.kind = Kest3::DevicePointerMoved;
    e.time = Kest3::TimeMicros();
    e.x = x;
    e.y = y;
    Kest3::QueueDeviceEvent(e);
    Kest3::UpdateInput(Kest3::TimeMicros());
    frame();
}

void SceneDriver::release(int x, int y) {
    queueButton(Kest3::DeviceButtonUp, x, y);
    frame();
}

// A click takes two frames: one after the press and one after the release, both at the same point.
void SceneDriver::click(int x, int y) {
    press(x, y);
    release(x, y);
}

} // namespace scenetest
