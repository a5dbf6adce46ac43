// The action keys objects run when they are activated, and the triggers of "actions" objects.
#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

#include "SceneFixture.h"
#include "engine/render/Render.h"
#include "game/Loading.h"
#include "game/ShellGlobals.h"
#include "game/scene/Adventure.h"
#include "game/sound/SoundManager.h"
#include "support/CaptureStdout.h"
#include "support/RenderSession.h"
#include "support/XWindow.h"
#include "content/PngWriter.h"

using namespace qfcontent;
using namespace scenetest;
using RUV::ObjectKind;
using RUV::SceneInterface;
using RUV::SceneState;
namespace F = RUV::ObjectFlag;

namespace {

// Every layer a test adds is one of these flat fills: grey for the background and red for the
// clickable squares.
constexpr Argb kRed = argb(255, 200, 40, 40), kGrey = argb(255, 90, 90, 90);

// A step item that ends after a few frames, standing in the minigame table for a puzzle.
class CountingStep : public RUV::IGameItem {
public:
    // Keeps what the scene handed over so the tests can compare it. The help text is empty when no
    // line comes with the step, and the frame count restarts for each run.
    void start(const StartArgs& args) override {
        main = args.main;
        interfaceFolder = args.interface;
        help = args.line ? args.line->get("Help") : "";
        ownLoading = args.ownLoading;
        nextLoading = args.nextLoading;
        frames = 0;
        ++starts;
    }
    void frame() override { ++frames; }
    // Ends on its third frame, so a run inside the scene starts, plays and is destroyed before the
    // test's release call returns.
    bool isFinished() override { return frames >= 3; }
    bool leaveRequested() override { return leave; }
    void destroy() override { ++destroys; }
    // Reports itself as scene-like for any parameters.
    int stepKind(const ParamList&) override { return SceneLike; }

    std::string main, interfaceFolder, help;
    RUV::ILoading* ownLoading = nullptr;
    RUV::ILoading* nextLoading = nullptr;
    int frames = 0, starts = 0, destroys = 0;
    bool leave = false;
};

// Members are built in the order declared: the table before the scene that takes its address, and
// the scene before the driver that holds it.
class AdventureActions : public ::testing::Test {
protected:
    void TearDown() override {
        // Output is captured so that destroying the scene prints nothing into the test log.
        qftest::CaptureStdout quiet;
        scene.destroy();
    }
    // A scene whose layers are the given names, each a small square in a row, over a locked background.
    void load(const std::vector<std::string>& names, const std::string& folder) {
        // Layer i is a 60-pixel square at x = 20 + 70i, y = 100, and clickLayer hits its middle.
        // For example, layer 3 spans x 230 to 290 and y 100 to 160, so it is clicked at (260,
        // 130).
        ArtFolder f(1024, 768);
        f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
        for (std::size_t i = 0; i < names.size(); ++i)
            f.addLayer("l" + std::to_string(i) + ".png", names[i], 20 + 70 * static_cast<int>(i), 100,
                       solid(60, 60, kRed));
        // Each test writes its own folder under data/actions and starts the scene from it quietly.
        writeFolder(f, "data/actions/" + folder);
        qftest::CaptureStdout quiet;
        driver.start("<RunAdventure=actions/" + folder + ">");
    }
    // Clicks the i-th layer given to load.
    void clickLayer(int i) { driver.click(50 + 70 * i, 130); }
    // Looks the object up by name and fails the test when the object is missing.
    const RUV::SceneObject& object(const std::string& name) {
        const int i = scene.findObject(name);
        EXPECT_GE(i, 0) << name;
        return *scene.objects()[static_cast<std::size_t>(i)];
    }
    SceneInterface& ui() { return scene.sceneInterface(); }

    RUV::MinigameTable minigames;
    CountingStep puzzle;
    RUV::Adventure scene{&minigames};
    SceneDriver driver{scene};
};

// As these checks bear out, a name starting with $ is a pane and one starting with ! is a group:
// the dialog pane slides in, the hidden vase fades in, and both fruit and the stone go.
TEST_F(AdventureActions, HideAndShowListsTakePanesGroupsAndNames) {
    load({"<object=lever show=$dialog,lever,vase hide=!fruit,stone>", "<object=vase hidden>",
          "<object=apple group=fruit>", "<object=pear group=fruit>", "<object=stone>"},
         "lists");
    clickLayer(0);
    EXPECT_EQ(ui().paneState(SceneInterface::Dialog), RUV::InterfacePane::SlidingIn);
    EXPECT_TRUE(object("vase").has(F::Visible));
    EXPECT_TRUE(object("vase").has(F::InTransition)) << "another object fades in";
    EXPECT_FALSE(object("lever").has(F::InTransition)) << "the object itself shows at once";
    for (const char* name : {"apple", "pear", "stone"}) EXPECT_FALSE(object(name).has(F::Visible)) << name;
}

TEST_F(AdventureActions, LockUnlockAndPresentMoveObjectsOnAndOffTheList) {
    load({"<object=a lock=shell unlock=coin present=pearl>", "<tofind=shell>", "<tofind=coin locked>",
          "<tofind=pearl locked hidden>", "<actions=later locked start=now unlock=$popup>"},
         "locks");
    // Only shell starts on the list, because coin and pearl are locked.
    EXPECT_EQ(ui().toFind().remaining(), 1);
    clickLayer(0);
    EXPECT_FALSE(object("shell").has(F::Active));
    EXPECT_TRUE(object("coin").has(F::Active));
    EXPECT_TRUE(object("pearl").has(F::Active));
    EXPECT_TRUE(object("pearl").has(F::Visible)) << "present shows an own-picture object";
    // lock took shell off, and unlock and present put coin and pearl on, so 1 - 1 + 2 = 2.
    EXPECT_EQ(ui().toFind().remaining(), 2);
}

TEST_F(AdventureActions, AnUnlockedActionIsArmedAndFiresAtOnce) {
    load({"<object=switch unlock=later>", "<actions=later locked start=now show=lamp>", "<object=lamp hidden>"},
         "arm");
    EXPECT_FALSE(object("lamp").has(F::Visible));
    clickLayer(0);
    EXPECT_TRUE(object("lamp").has(F::Visible));
    // Unlocking a start=now action fires it in the same click, and afterwards the action is no
    // longer active.
    EXPECT_FALSE(object("later").has(F::Active)) << "it runs once";
}

TEST_F(AdventureActions, AnIntervalTimerFiresEveryPeriodFromItsUnlock) {
    writeLanguage("[timer_dialogs]\r\n<tick>Tick.^\r\n[/timer_dialogs]\r\n");
    load({"<object=switch unlock=tick>", "<actions=tick locked start=interval time=5000 text=tick,keeper>"},
         "timer");
    clickLayer(0);
    const auto lines = [&] { return ui().dialogQueue().lines.size(); };
    EXPECT_EQ(lines(), 0u);
    // Time counts from the unlock. At 4900 ms the 5000 ms period has not passed, at 5100 ms it has
    // passed once, and at 10100 ms twice.
    advanceClock(4900);
    driver.frame();
    EXPECT_EQ(lines(), 0u);
    advanceClock(200);
    driver.frame();
    EXPECT_EQ(lines(), 1u);
    advanceClock(5000);
    driver.frame();
    EXPECT_EQ(lines(), 2u);
    writeLanguage();
}

TEST_F(AdventureActions, GroupConditionsFireOnceWhenTheirGroupIsDone) {
    load({"<tofind=a group=red>", "<tofind=b group=red>", "<tofind=c group=blue>",
          "<actions=reds start=all_collected group=red show=flag>", "<object=flag hidden>",
          "<actions=seen start=all_visible group=hidden_ones hide=c>", "<object=h1 group=hidden_ones hidden>",
          "<object=shower show=h1>"},
         "groups");
    // Finding a and then b completes the group red. The test lets a frame pass before it looks,
    // and c, the blue object, is left alone.
    clickLayer(0);
    EXPECT_FALSE(object("flag").has(F::Visible));
    clickLayer(1);
    driver.frame();
    EXPECT_TRUE(object("flag").has(F::Visible)) << "the last of its group fires the condition";
    EXPECT_FALSE(object("reds").has(F::Active));
    EXPECT_TRUE(object("c").has(F::Visible));
    // Layer 7 is shower, which shows h1, the only member of hidden_ones.
    clickLayer(7);
    driver.frame();
    EXPECT_FALSE(object("c").has(F::Visible)) << "every object of the group is visible";
}

TEST_F(AdventureActions, ALockedObjectAnswersWithItsLinesAndStaysLocked) {
    writeLanguage("[talk_dialogs]\r\n<shut>It will not move.^ <rusty>Rusted through.^\r\n[/talk_dialogs]\r\n");
    // textlock pairs each line key with its speaker, and ^ ends each line in the language file.
    load({"<object=door locked textlock=shut,keeper,rusty,keeper>"}, "talk");
    clickLayer(0);
    const auto& lines = ui().dialogQueue().lines;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, u"It will not move.");
    EXPECT_EQ(lines[0].speaker, "keeper");
    EXPECT_EQ(lines[1].text, u"Rusted through.");
    EXPECT_FALSE(object("door").has(F::Active));
    writeLanguage();
}

TEST_F(AdventureActions, AddRandsBringsPoolObjectsAndTheirGroups) {
    load({"<tofind=x1 random group=pair>", "<tofind=x2 random group=pair>", "<tofind=y random>", "<tofind=z random>",
          "<tofind=hid random hidden>"},
         "rands");
    // Random objects start off the list.
    EXPECT_EQ(ui().toFind().remaining(), 0);
    scene.addRandom(3);
    const int listed = ui().toFind().remaining();
    EXPECT_GE(listed, 3);
    // Asking for three may give four, when one of x1 and x2 is drawn and brings its partner with
    // it.
    EXPECT_LE(listed, 4);
    EXPECT_EQ(object("x1").has(F::Active), object("x2").has(F::Active)) << "a group comes whole";
    EXPECT_FALSE(object("hid").has(F::Active)) << "hidden pool objects stay out";
    // Asking for far more than the pool holds lists the four non-hidden objects and returns.
    scene.addRandom(1000000);
    EXPECT_EQ(ui().toFind().remaining(), 4) << "an empty pool ends the work at once";
}

TEST_F(AdventureActions, AddRandsWithoutObjectsDoesNothing) {
    ArtFolder f(1024, 768);
    writeFolder(f, "data/actions/none");
    {
        qftest::CaptureStdout quiet;
        driver.start("<RunAdventure=actions/none>");
    }
    // With no layers the scene holds no objects at all, not even a background.
    ASSERT_TRUE(scene.objects().empty());
    scene.addRandom(5);
    EXPECT_EQ(ui().toFind().remaining(), 0);
}

TEST_F(AdventureActions, SoundsPlayAndStopByNumber) {
    // play names the door sound under the number 7 and loops it, and stop refers to it by that
    // number only.
    load({"<object=radio no_def_snd play=door,7,no,loop>", "<object=off no_def_snd stop=7>"}, "sounds");
    auto& sounds = RUV::SoundManager::Instance();
    clickLayer(0);
    // With no_def_snd on both objects, the only sound expected to be playing is the door.
    ASSERT_EQ(sounds.playingCount(), 1u) << "the looping door";
    clickLayer(1);
    driver.frame();
    EXPECT_EQ(sounds.playingCount(), 0u);
}

TEST_F(AdventureActions, HintMeterKeysAndCentreOn) {
    load({"<object=a set_hint=30>", "<object=b add_hint=20>", "<object=c sub_hint=5>", "<object=d centre_on=a>"},
         "meter");
    for (int i = 0; i < 3; ++i) clickLayer(i);
    // 30 is set, then 20 is added and 5 taken away.
    EXPECT_EQ(ui().hintCharge(), 45);
    // Pressing d starts the pan, and after the release the test waits until Play returns.
    driver.press(50 + 70 * 3, 130);
    EXPECT_EQ(scene.state(), SceneState::Pan);
    driver.release(50 + 70 * 3, 130);
    EXPECT_TRUE(driver.runUntil([&] { return scene.state() == SceneState::Play; }, 400, 0));
    EXPECT_EQ(ui().hintCharge(), 45) << "centring uses no charge";
}

TEST_F(AdventureActions, ClickCollectGetAndResetCounter) {
    load({"<object=bell click=gong collect=!gems get=key,rope reset_counter>", "<object=gong hidden>",
          "<tofind=ruby group=gems>", "<tofind=opal group=gems>", "<inv for=key>", "<inv for=rope>"},
         "chain");
    ASSERT_EQ(ui().toFind().total(), 2);
    clickLayer(0);
    // One click runs all four keys: click takes gong off the active objects, collect takes ruby,
    // get adds the key and rope entries, and reset_counter restarts the total from the one object
    // left.
    EXPECT_FALSE(object("gong").has(F::Active)) << "click activates another object";
    EXPECT_FALSE(object("ruby").has(F::Active)) << "collect takes one object of the group";
    EXPECT_TRUE(object("opal").has(F::Active));
    EXPECT_EQ(ui().inventory().entries().size(), 2u);
    EXPECT_EQ(ui().toFind().total(), 1) << "the counter starts again from what is left";
}

TEST_F(AdventureActions, CollectTakesTheGroupsFirstObjectEvenWhenItWasFoundAlready) {
    load({"<object=bell collect=!gems>", "<tofind=ruby group=gems>", "<tofind=opal group=gems>"}, "collect");
    // Layer 1 is ruby, which the player finds before collect runs.
    clickLayer(1);
    ASSERT_FALSE(object("ruby").has(F::Active)) << "found by hand";
    clickLayer(0);
    EXPECT_TRUE(object("opal").has(F::Active)) << "the first of the group answers, found or not";
    // collect went to ruby again, so opal is still the one left to find.
    EXPECT_EQ(ui().toFind().remaining(), 1);
}

TEST_F(AdventureActions, PresentShowsTheObjectAndOnlyShowBringsItsShadowBack) {
    struct Case {
        const char* key;
        bool shadowShown;
    };
    // Each case loads into a folder named after its key and destroys the scene at the end of its
    // pass, so the second case starts on a new scene.
    for (const Case c : {Case{"present", false}, Case{"show", true}}) {
        load({"<object=bin hide=vase>", std::string("<object=lamp ") + c.key + "=vase>", "<object=vase>",
              "<shadow for=vase>"},
             c.key);
        // Falls back to the first object so that a missing shadow fails the isKind assertion
        // below, instead of the lambda running off its end.
        const auto shadow = [&]() -> const RUV::SceneObject& {
            for (const auto& o : scene.objects())
                if (o->isKind(ObjectKind::Shadow)) return *o;
            return *scene.objects().front();
        };
        ASSERT_TRUE(shadow().isKind(ObjectKind::Shadow));
        // bin hides vase, and the vase's shadow is hidden along with it.
        clickLayer(0);
        EXPECT_FALSE(object("vase").has(F::Visible)) << c.key;
        EXPECT_FALSE(shadow().has(F::Visible)) << c.key;
        clickLayer(1);
        EXPECT_TRUE(object("vase").has(F::Visible)) << c.key;
        EXPECT_EQ(shadow().has(F::Visible), c.shadowShown) << c.key;
        qftest::CaptureStdout quiet;
        scene.destroy();
    }
}

TEST_F(AdventureActions, AnimationKeysPauseResumeAndRestart) {
    ArtFolder f(1024, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
    // The group named by xi holds the image layer that gives wave its animation. The stop and go
    // layers sit where clickLayer 0 and 1 aim.
    f.beginGroup("<xi=wave>");
    f.addLayer("wave.png", "<image>", 300, 300, solid(20, 20, kRed));
    f.endGroup();
    f.addLayer("stop.png", "<object=stop xpause=wave>", 20, 100, solid(60, 60, kRed));
    f.addLayer("go.png", "<object=go xreset=wave>", 90, 100, solid(60, 60, kRed));
    writeFolder(f, "data/actions/anim");
    {
        qftest::CaptureStdout quiet;
        driver.start("<RunAdventure=actions/anim>");
    }
    const RUV::SceneObject& wave = object("wave");
    ASSERT_NE(wave.animation(), nullptr);
    clickLayer(0);
    // xpause sets paused to 1 and clears AnimRunning, and xreset undoes both.
    EXPECT_EQ(wave.animation()->paused, 1);
    EXPECT_FALSE(wave.has(F::AnimRunning));
    clickLayer(1);
    EXPECT_EQ(wave.animation()->paused, 0);
    EXPECT_TRUE(wave.has(F::AnimRunning));
}

TEST_F(AdventureActions, AMinigameKeyRunsTheStepInsideTheScene) {
    minigames["Lockpick"] = &puzzle;
    // The key is the table's name for the step, and its three values become main, interface and
    // help.
    load({"<object=safe Lockpick=data/puzzle,ui,safehelp>"}, "nested");
    driver.press(50, 130);
    // Pressing only queues the step by its name.
    EXPECT_EQ(scene.pendingStep(), "Lockpick");
    EXPECT_EQ(puzzle.starts, 0) << "the step runs at the start of the next frame";
    driver.release(50, 130);
    // By the time the release returns, the step has started, finished and been destroyed once.
    EXPECT_EQ(puzzle.starts, 1);
    EXPECT_EQ(puzzle.destroys, 1);
    EXPECT_EQ(puzzle.main, "data/puzzle");
    EXPECT_EQ(puzzle.interfaceFolder, "ui");
    EXPECT_EQ(puzzle.help, "safehelp");
    // The step opens and ends with the scene's own loading screen, so a faded minigame fades with it.
    EXPECT_EQ(puzzle.ownLoading, &RUV::Loading::BlankScreen());
    EXPECT_EQ(puzzle.nextLoading, &RUV::Loading::BlankScreen());
    EXPECT_TRUE(scene.pendingStep().empty());
    // Once the step is over, the queue is empty and the scene carries on.
    EXPECT_FALSE(scene.isFinished());
}

// A nested step that looks at the window as the player sees it, on each frame after its first was
// shown. The first look raises the window above those of tests running beside this one, so a later
// look sees it whole.
class LookingStep : public CountingStep {
public:
    void frame() override {
        CountingStep::frame();
        // The first frame is skipped. Any later frame that finds the cursor colour at the spot
        // sets cursorSeen, and it stays true after that.
        if (frames < 2 || !window) return;
        if (const auto shot = window->capture()) cursorSeen = cursorSeen || shot->pixel(spotX, spotY) == spotColour;
    }
    // Eight frames give several looks after the first one.
    bool isFinished() override { return frames >= 8; }
    const qftest::XWindow* window = nullptr;
    int spotX = 0, spotY = 0;
    uint32_t spotColour = 0;
    bool cursorSeen = false;
};

// In full screen the game draws the pointer itself; a step opened from inside a scene keeps it.
TEST_F(AdventureActions, AStepRunInsideTheSceneShowsTheSoftwareCursor) {
    using namespace std::chrono_literals;
    qftest::XWindow window;
    ASSERT_TRUE(window.displayOpen());
    // The window is matched by its title and this process's id, within five seconds.
    ASSERT_TRUE(window.waitFor("Quenfold", getpid(), 5s)) << "the test's own window";
    ASSERT_TRUE(writePng("data/cursor_green.png", solid(16, 16, argb(255, 40, 220, 60))));
    ASSERT_TRUE(RUV::SoftwareCursor().Load("data/cursor_green.png"));
    LookingStep step;
    step.window = &window;
    // The cursor's top-left corner sits at the pointer, where the click leaves it.
    step.spotX = 50 + 8;
    step.spotY = 130 + 8;
    // The spot is 8 pixels right of and below the click, the middle of the 16 x 16 cursor. Its
    // colour is the cursor's 40, 220, 60 written as one hex value.
    step.spotColour = 0x28DC3C;
    minigames["Lockpick"] = &step;
    load({"<object=safe Lockpick=data/puzzle,ui,safehelp>"}, "nestedcursor");
    driver.click(50, 130);
    // The cursor is released once the click has run the step.
    RUV::SoftwareCursor().Release();

    ASSERT_EQ(step.starts, 1);
    EXPECT_TRUE(step.cursorSeen) << "the nested step showed no cursor at the pointer";
}

// A nested step that covers the screen's top-left corner with one colour.
class PaintingStep : public CountingStep {
public:
    void frame() override {
        CountingStep::frame();
        // The paint picture is loaded on the step's first frame and drawn at the corner on every
        // frame.
        if (!paint.IsReady()) paint.Load("data/paint_green.png");
        paint.Draw(0, 0);
    }
    Kest3::Picture paint;
};

// A minigame opened from inside the scene leaves its first frame as the loading screen's picture, so
// the picture that covers the way back is the minigame's and not the scene's from before it.
TEST_F(AdventureActions, AMinigameInsideTheSceneLeavesItsFirstFrameToTheLoadingScreen) {
    ASSERT_TRUE(writePng("data/paint_green.png", solid(64, 64, argb(255, 40, 220, 60))));
    PaintingStep step;
    minigames["Lockpick"] = &step;
    ArtFolder f(1024, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
    f.addLayer("l0.png", "<object=safe Lockpick=data/puzzle,ui,safehelp>", 20, 100, solid(60, 60, kRed));
    writeFolder(f, "data/actions/nestedshot");
    // The scene starts with a loading screen passed in, and that screen's picture is read after
    // the step has run.
    RUV::ILoading& loading = RUV::Loading::SlowDotsScreen(false);
    {
        qftest::CaptureStdout quiet;
        driver.start("<RunAdventure=actions/nestedshot>", &loading);
    }
    driver.click(50, 130);
    ASSERT_EQ(step.starts, 1);

    // A clean frame shows only the loading picture, so green at (10, 10) means the picture holds
    // the step's 64 x 64 paint.
    qftest::beginCleanFrame();
    ASSERT_NE(loading.picture(), nullptr);
    loading.picture()->Draw(0, 0);
    const std::vector<uint32_t> shown = qftest::endFrameAndGrab();
    EXPECT_TRUE(qftest::near(shown, 10, 10, {40, 220, 60, 255})) << "the loading picture is the scene's from before";
}

TEST_F(AdventureActions, LeavingFromANestedStepLeavesTheScene) {
    minigames["Lockpick"] = &puzzle;
    // The step asks to leave, and one frame after the click the scene itself is finished and asks
    // to leave too.
    puzzle.leave = true;
    load({"<object=safe Lockpick=data/puzzle,ui,safehelp>"}, "nestedleave");
    clickLayer(0);
    driver.frame();
    EXPECT_TRUE(scene.isFinished());
    EXPECT_TRUE(scene.leaveRequested());
}

TEST_F(AdventureActions, AnHoKeyRunsANestedSceneToItsEnd) {
    ArtFolder inner(1024, 768);
    // The inner scene ends itself at once through a start=now endscene action on a one-pixel
    // layer.
    inner.addLayer("auto.png", "<actions=auto start=now endscene>", 0, 0, solid(1, 1, 0));
    writeFolder(inner, "data/actions/inner");
    load({"<object=hatch ho=actions/inner,ui>"}, "outer");
    driver.press(50, 130);
    std::string text;
    {
        qftest::CaptureStdout out;
        // The release runs the inner scene to its end, which prints the line for its destruction.
        driver.release(50, 130);
        text = out.text();
    }
    EXPECT_NE(text.find("[DESTROY] destroying group: data/actions/inner\n"), std::string::npos);
    EXPECT_FALSE(scene.isFinished());
    // The outer scene goes on, still under its own name.
    EXPECT_EQ(scene.name(), "data/actions/outer");
}

} // namespace
