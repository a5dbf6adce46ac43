// Story files played by the real registry and runner on a real window: step order, saving after
// every step, resuming, loading screens by step kind, and bad input.
#include "game/story/StoryRegistry.h"

#include "StoryEnvironment.h"
#include "StoryProbe.h"
#include "engine/platform/Input.h"
#include "game/SaveFile.h"
#include "game/sound/SoundManager.h"
#include "game/story/Preload.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using storytest::ProbeStep;
using storytest::RecordingLoading;
using storytest::RecordingSave;

// Runs the story environment's installation once, during static initialisation, before any test
// starts.
const bool installed = (storytest::InstallStoryEnvironment(), true);

// The console tail every run prints: one dot per story line, then six commas. endLines(13) matches
// a thirteen-line story, and endLines(0) matches the missing file.
std::string endLines(int lineCount) {
    return "przed commands\n" + std::string(static_cast<std::size_t>(lineCount), '.') +
           ",,,,,,po commands\npo commands stop music\n";
}

class StoryRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry takes ownership. `probe` keeps a raw pointer so the tests can read what the
        // step recorded.
        auto owned = std::make_unique<ProbeStep>();
        probe = owned.get();
        registry.registerStep("RunProbe", std::move(owned));
        registry.registerCommands();
        // Any save file left by an earlier test is removed, so the no-save test can check that
        // none appears.
        std::filesystem::remove(RUV::kSaveFileName);
        Kest3::ResetInputForTesting();
    }

    // Writes the story and plays it; returns the console.
    std::string play(const std::string& story, bool wide = false) {
        // The temporary folder removes the story when play returns. Only the run itself is
        // captured from the console.
        qftest::TempDir dir;
        const std::string path = dir.write("story.txt", story);
        qftest::CaptureStdout out;
        registry.run(path, wide, loadingA, loadingB);
        return out.text();
    }

    RUV::StoryRegistry registry;
    ProbeStep* probe = nullptr;
    RecordingLoading loadingA;
    RecordingLoading loadingB;
    RecordingSave save;
};

// There are thirteen lines, four of which are probes. A save follows each step, storing the number
// of the step just done. The last save stores 1, because EndGame at the end finishes the story.
TEST_F(StoryRun, EveryCommandStepPlaysAndTheSaveFollowsEachStep) {
    storytest::useProfileAt(0);
    registry.attachSaveRecord(&save);
    const std::string story =
        "<RunMusic=theme.ogg Volume=50>\n"
        "<SetBackground=bg_red>\n"
        "<PreLoad=data/Art>\n"
        "<RunProbe=afterPreload Frames=2>\n"
        "<RunText=hello Time=150 Color=ff0000 Background=bg_blue Chapter=one>\n"
        "<RunProbe=press Press>\n"
        "<RunImage=Images/pic.png AllowClick>\n"
        "<RunProbe=release Release>\n"
        "<RunSound=beep Instant>\n"
        "<UnLoad>\n"
        "<RunProbe=afterUnload>\n"
        "<StopMusic Instant>\n"
        "<EndGame>\n";
    const std::string console = play(story);

    ASSERT_EQ(probe->starts.size(), 4u);
    EXPECT_EQ(probe->starts[0].musicState, 2) << "RunMusic started the music";
    EXPECT_EQ(probe->starts[0].preloads, 3u) << "three layers of data/Art";
    EXPECT_EQ(probe->starts[3].preloads, 0u) << "UnLoad released them";
    EXPECT_EQ(probe->frames, 2);
    // SetBackground hands its picture to loading screen B, the screen in use for the steps around
    // it in this story.
    EXPECT_EQ(loadingB.pictures, std::vector<std::string>{"bg_red"});
    EXPECT_EQ(RUV::SoundManager::Instance().musicState(), 0);

    // There is one save per line. Entries 0..11 store 1..12, and the last one stores 1.
    ASSERT_EQ(save.saves.size(), 13u);
    for (std::size_t i = 0; i + 1 < save.saves.size(); ++i) {
        EXPECT_EQ(save.saves[i].stepValue, static_cast<int32_t>(i + 1)) << "after step " << i;
        if (i > 0) {
            EXPECT_GE(save.saves[i].playTime, save.saves[i - 1].playTime) << "after step " << i;
        }
    }
    // The timed text and the image waiting for the click take time; the instant steps before do not.
    EXPECT_GE(save.saves[4].playTime - save.saves[3].playTime, 150);
    EXPECT_EQ(save.saves.back().stepValue, 1) << "EndGame as the last line finishes the story";
    EXPECT_NE(console.find("-------- Saved line 12!\n") , std::string::npos) << "the save record's line";
    // The dots and commas come at the end of the console, after the save lines.
    EXPECT_NE(console.find(endLines(13)), std::string::npos) << console;
}

TEST_F(StoryRun, ThreeLinesWithoutSaveRecordPlayInOrderAndSaveNothing) {
    const std::string console = play("<RunProbe=a>\n<RunProbe=b Frames=1>\n<RunProbe=c>\n");
    ASSERT_EQ(probe->starts.size(), 3u);
    EXPECT_EQ(probe->starts[0].main, "a");
    EXPECT_EQ(probe->starts[1].main, "b");
    EXPECT_EQ(probe->starts[2].main, "c");
    EXPECT_EQ(probe->destroyed, 3);
    EXPECT_FALSE(std::filesystem::exists(RUV::kSaveFileName));
    // Without a save record the console holds only the tail, with no save or load lines.
    EXPECT_EQ(console, endLines(3));
}

TEST_F(StoryRun, PassesInterfaceCharacterChapterAndWideFlag) {
    play("<RunProbe=scene Interface=Panel Character=keeper Chapter=one>\n<RunProbe=plain Chapter=none>\n", true);
    ASSERT_EQ(probe->starts.size(), 2u);
    EXPECT_EQ(probe->starts[0].interface, "Panel");
    EXPECT_EQ(probe->starts[0].character, "keeper");
    // Chapter=one is looked up in the language table. An unknown name gives the bracketed
    // placeholder below.
    EXPECT_EQ(probe->starts[0].chapterTitle, u"Chapter One");
    EXPECT_TRUE(probe->starts[0].wide);
    EXPECT_EQ(probe->starts[1].chapterTitle, u"[chapters / none]") << "the language table's placeholder";
}

TEST_F(StoryRun, BlankLinesAndAFinalBreakMakeNoSteps) {
    storytest::useProfileAt(0);
    registry.attachSaveRecord(&save);
    // The CRLF ends, the empty lines and the final breaks make no steps. Two lines remain, so the
    // last save stores 1.
    const std::string console = play("<RunProbe=a>\r\n\r\n\n<RunProbe=b>\n\n\n");
    EXPECT_EQ(probe->starts.size(), 2u);
    ASSERT_EQ(save.saves.size(), 2u);
    EXPECT_EQ(save.saves[0].stepValue, 1);
    EXPECT_EQ(save.saves[1].stepValue, 1) << "the second line is the last";
    EXPECT_NE(console.find(endLines(2)), std::string::npos);
}

struct ResumeCase {
    const char* name;
    // With the profile at 5 these five lines are skipped. Their lasting effects are rebuilt before
    // "resumed" starts.
    const char* before;  // exactly five lines, not played
    int musicState;
    std::size_t preloads;
    std::size_t keptForeverAdded;
    std::vector<std::string> backgrounds;  // what loading screen B was given
};

TEST_F(StoryRun, ResumingRestoresWhatTheSkippedLinesLeft) {
    const ResumeCase cases[] = {
        {"music then stop leaves none",
         "<RunMusic=a.ogg>\n<StopMusic>\n<RunProbe=x>\n<RunProbe=x>\n<RunProbe=x>\n", 0, 0, 0, {}},
        {"music alone plays",
         "<RunProbe=x>\n<RunMusic=a.ogg>\n<RunProbe=x>\n<RunProbe=x>\n<RunProbe=x>\n", 2, 0, 0, {}},
        {"preload then unload preloads nothing",
         "<PreLoad=data/Art>\n<UnLoad>\n<RunProbe=x>\n<RunProbe=x>\n<RunProbe=x>\n", 0, 0, 0, {}},
        {"preload alone is restored",
         "<PreLoad=data/Art>\n<RunProbe=x>\n<RunProbe=x>\n<RunProbe=x>\n<RunProbe=x>\n", 0, 3, 0, {}},
        {"forever survives unload",
         "<PreLoad=data/Art2 forever>\n<PreLoad=data/Art>\n<UnLoad>\n<RunProbe=x>\n<RunProbe=x>\n", 0, 0, 2, {}},
        {"the last background is restored",
         "<SetBackground=first>\n<RunProbe=x>\n<SetBackground=second>\n<RunProbe=x>\n<RunProbe=x>\n", 0, 0, 0,
         {"second"}},
    };
    for (const ResumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Music is stopped before every case, so a case that starts music does not leak into the
        // next one.
        RUV::SoundManager::Instance().stopMusic(false);
        probe->starts.clear();
        loadingB.pictures.clear();
        storytest::useProfileAt(5);
        registry.attachSaveRecord(&save);
        // Forever preloads survive UnLoad and the end of a run, so each case checks the difference
        // from the count before it.
        const std::size_t keptBefore = RUV::KeptForeverCount();
        play(std::string(c.before) + "<RunProbe=resumed>\n<RunProbe=last>\n");
        ASSERT_EQ(probe->starts.size(), 2u);
        EXPECT_EQ(probe->starts[0].main, "resumed");
        EXPECT_EQ(probe->starts[0].musicState, c.musicState);
        EXPECT_EQ(probe->starts[0].preloads, c.preloads);
        EXPECT_EQ(probe->starts[0].keptForever - keptBefore, c.keptForeverAdded);
        EXPECT_EQ(loadingB.pictures, c.backgrounds);
        EXPECT_EQ(RUV::PreloadCount(), 0u) << "every run releases its preloads at the end";
    }
}

TEST_F(StoryRun, LoadingScreensFollowTheKindOfStep) {
    // A command before a scene fades like the scene (A); a text after a text gets B; the step before
    // the last line gets B whatever the last line is.
    play("<SetBackground=forScene>\n"
         "<RunProbe=scene Kind=0>\n"
         "<RunProbe=text1>\n"
         "<RunProbe=text2>\n"
         "<RunProbe=scene2 Kind=0>\n"
         "<RunProbe=text3>\n"
         "<RunProbe=lastScene Kind=0>\n");
    EXPECT_EQ(loadingA.pictures, std::vector<std::string>{"forScene"});
    EXPECT_TRUE(loadingB.pictures.empty());
    ASSERT_EQ(probe->starts.size(), 6u);
    struct Want {
        RUV::ILoading* own;
        RUV::ILoading* next;
    };
    const Want want[] = {
        {&loadingA, &loadingB},  // scene, followed by a text
        {&loadingB, &loadingB},  // text after text
        {&loadingB, &loadingA},  // text before a scene
        {&loadingA, &loadingB},
        {&loadingB, &loadingB},  // the last line is not looked at for the next kind
        {&loadingA, &loadingB},  // nothing follows
    };
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(probe->starts[i].own, want[i].own) << probe->starts[i].main;
        EXPECT_EQ(probe->starts[i].next, want[i].next) << probe->starts[i].main;
    }
}

TEST_F(StoryRun, ALineNamingTwoStepsRunsBothAndPassesTheFollowingLine) {
    storytest::useProfileAt(0);
    registry.attachSaveRecord(&save);
    // The line runs RunProbe first and SetBackground second. The next line, "passed", is handed to
    // that step rather than run, so the probes are first, third and fourth.
    play("<RunProbe=first SetBackground=pic>\n<RunProbe=passed>\n<RunProbe=third>\n<RunProbe=fourth>\n");
    ASSERT_EQ(probe->starts.size(), 3u);
    EXPECT_EQ(probe->starts[0].main, "first");
    EXPECT_EQ(probe->starts[1].main, "third");
    EXPECT_EQ(loadingB.pictures, std::vector<std::string>{"pic"}) << "SetBackground after RunProbe, by name order";
    // There are four saves for four lines, storing 1, 2 and 3, then 1 once the story is complete.
    ASSERT_EQ(save.saves.size(), 4u);
    EXPECT_EQ(save.saves[0].stepValue, 1);
    EXPECT_EQ(save.saves[1].stepValue, 2);
    EXPECT_EQ(save.saves[2].stepValue, 3);
    EXPECT_EQ(save.saves[3].stepValue, 1);
}

struct LeaveCase {
    const char* name;
    const char* story;
    int32_t stored;  // the step value the last save stored
};

TEST_F(StoryRun, LeavingKeepsThePlayerAtTheLeftStep) {
    // Leaving stores the left line's own number, counted from 1. Completing the story, either
    // through EndGame or through the last line, stores 1.
    const LeaveCase cases[] = {
        {"leaving the second of three lines", "<RunProbe=a>\n<RunProbe=b Leave>\n<RunProbe=c>\n", 2},
        {"leaving the last line", "<RunProbe=a>\n<RunProbe=b>\n<RunProbe=c Leave>\n", 3},
        {"EndGame as the last line", "<RunProbe=a>\n<RunProbe=b>\n<EndGame>\n", 1},
        {"completing the last line", "<RunProbe=a>\n<RunProbe=b>\n<RunProbe=c>\n", 1},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        save.saves.clear();
        storytest::useProfileAt(0);
        registry.attachSaveRecord(&save);
        play(c.story);
        ASSERT_FALSE(save.saves.empty());
        EXPECT_EQ(save.saves.back().stepValue, c.stored);
        EXPECT_EQ(RUV::Profiles().location.stepValue, c.stored);
    }
}

TEST_F(StoryRun, SavedPositionOutsideTheStoryStartsFromTheFirstLine) {
    // 3 equals the line count, so like -1 and 1000 it lies outside the valid positions of this
    // three-line story.
    for (int32_t stored : {-1, 3, 1000}) {
        SCOPED_TRACE(stored);
        probe->starts.clear();
        storytest::useProfileAt(stored);
        registry.attachSaveRecord(&save);
        const std::string console = play("<RunProbe=a>\n<RunProbe=b>\n<RunProbe=c>\n");
        ASSERT_EQ(probe->starts.size(), 3u);
        EXPECT_EQ(probe->starts[0].main, "a");
        EXPECT_NE(console.find("Saved story line " + std::to_string(stored) +
                               " is outside this story's 3 lines: starting from the first\n"),
                  std::string::npos)
            << console;
    }
}

TEST_F(StoryRun, BadLinesAreReportedAndTheStoryGoesOn) {
    storytest::useProfileAt(0);
    registry.attachSaveRecord(&save);
    // Nine raw bytes, control bytes and bytes over 0x7F among them, form a line that must be
    // reported but must not stop the story.
    const std::string garbage("\x01\xFF<\x02\x03=\x80>", 9);
    const std::string console = play("<RunProbe=a>\n"
                                     "<Bogus=1>\n" +
                                     garbage + "\n"
                                     "<RunProbe=" + std::string(100000, 'x') + ">\n"
                                     "no brackets at all\n"
                                     "<RunProbe=last>\n");
    // The probes that start are "a", the one whose 100000-character value is kept whole, and
    // "last". The line without brackets is reported under its word "brackets".
    ASSERT_EQ(probe->starts.size(), 3u);
    EXPECT_EQ(probe->starts[1].main.size(), 100000u);
    EXPECT_EQ(probe->starts[2].main, "last");
    EXPECT_NE(console.find("Story line 2 <Bogus> names no registered step: skipped\n"), std::string::npos) << console;
    EXPECT_NE(console.find("Story line 3 <"), std::string::npos);
    EXPECT_NE(console.find("Story line 5 <brackets> names no registered step: skipped\n"), std::string::npos);
    // All six lines count toward the saved position, skipped ones included. After the fifth line
    // the save stores 5.
    ASSERT_EQ(save.saves.size(), 6u) << "skipped lines count as steps of the position";
    EXPECT_EQ(save.saves[4].stepValue, 5);
    EXPECT_EQ(save.saves.back().stepValue, 1);
}

TEST_F(StoryRun, StepsWithoutAWayOutEndOnAClick) {
    // Neither Time nor AllowClick, and a sound looped for want of Instant: each says so once and a
    // click ends it. The probe holds the button down from before the steps start.
    const std::string console = play("<RunProbe=hold Press>\n"
                                     "<RunText=hello>\n"
                                     "<RunImage=Images/pic.png>\n"
                                     "<RunSound=beep>\n"
                                     "<RunProbe=let go Release>\n");
    EXPECT_NE(console.find("<RunText=hello> has neither Time nor AllowClick: a click ends it\n"), std::string::npos)
        << console;
    EXPECT_NE(console.find("<RunImage=Images/pic.png> has neither Time nor AllowClick: a click ends it\n"),
              std::string::npos);
    EXPECT_NE(console.find("<RunSound=beep> loops without Instant: a click ends it\n"), std::string::npos);
    // The three steps without a way out end on the click the first probe holds, and only the two
    // probes are counted as starts.
    EXPECT_EQ(probe->starts.size(), 2u);
}

TEST_F(StoryRun, MissingStoryFileIsAnEmptyStory) {
    storytest::useProfileAt(0);
    registry.attachSaveRecord(&save);
    std::string console;
    {
        qftest::CaptureStdout out;
        registry.run("Data/no such story.txt", false, loadingA, loadingB);
        console = out.text();
    }
    EXPECT_EQ(console, "Story file Data/no such story.txt cannot be opened: nothing to play\n"
                       "-------- Loaded line 0!\n" + endLines(0));
    EXPECT_TRUE(save.saves.empty());
}

TEST_F(StoryRun, RegisteringANameAgainReplacesItsItem) {
    auto second = std::make_unique<ProbeStep>();
    ProbeStep* replacement = second.get();
    // A minigame registered under "Probe" takes the place of the step "RunProbe", so both lookups
    // return the replacement.
    registry.registerMinigame("Probe", std::move(second));
    EXPECT_EQ(registry.find("RunProbe"), replacement);
    EXPECT_EQ(registry.minigames().at("Probe"), replacement);
    // Registering the step name again deletes the minigame item, and its entry leaves the minigame
    // table with it.
    registry.registerStep("RunProbe", std::make_unique<ProbeStep>());
    EXPECT_EQ(registry.minigames().count("Probe"), 0u) << "the table must not keep the deleted item";
    const std::vector<std::string> names = registry.stepNames();
    EXPECT_EQ(names.front(), "EndGame");
    EXPECT_EQ(names.back(), "UnLoad");
    // clear empties both the step names and the minigame table.
    registry.clear();
    EXPECT_TRUE(registry.stepNames().empty());
    EXPECT_TRUE(registry.minigames().empty());
}

} // namespace
