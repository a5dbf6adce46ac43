// The dialog scene on a real window with OpenAL Soft writing its mix to a file: a dialog folder, an
// interface folder and a script written to disk, played frame by frame with a hand-driven clock and
// pointer, judged by pixels, the sound output, the console and the dialog's state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "content/ArtFolder.h"
#include "content/BitmapFontWriter.h"
#include "content/Files.h"
#include "content/FontFace.h"
#include "content/OggWriter.h"
#include "content/PngWriter.h"
#include "content/Synth.h"
#include "content/Utf16Text.h"
#include "engine/audio/Sound.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/LanguageTable.h"
#include "game/Loading.h"
#include "game/ShellGlobals.h"
#include "game/sound/SoundManager.h"
#include "game/story/DialogOld.h"
#include "game/story/DialogScript.h"
#include "game/story/DialogTextBox.h"
#include "support/CaptureStdout.h"
#include "support/DrivenInput.h"
#include "support/RenderSession.h"
#include "support/TempDir.h"
#include "support/WaveOutput.h"
#include "text/BitmapFont.h"
#include "ximage/ParamList.h"
#include "support/BuiltDemo.h"

namespace {

using namespace qftest;
using qfcontent::ArtFolder;
using qfcontent::Image;
using RUV::DialogOld;

// Colours are packed with alpha in the top byte and blue in the bottom one. The tests read the
// background back as Rgba{0,0,255} and anna's portrait as Rgba{0,255,0}.
constexpr uint32_t kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;
// The pitch of the voice tone. The first test looks for it in the mixed output between two wave
// marks.
constexpr int kVoiceHz = 440;
// The text box of the interface folder.
constexpr int kTextX = 300, kTextY = 600, kTextW = 500, kTextH = 100;

// Created and filled once for the whole process by WaveEnvironment::SetUp and deleted in its
// TearDown. Every DialogScene test works inside this folder, and the wave output is written there.
TempDir* root = nullptr;

// Lays out a small game under `dir`: the dialog folder, the interface folder, the language file, a
// bitmap font, one voice line and the scripts the tests play. Folder names under "data" and "Data"
// are mixed, as the code looks them up.
void writeGame(const std::filesystem::path& dir) {
    ArtFolder dialog(1024, 768);
    dialog.addLayer("back.png", "<background>", 0, 0, Image(1024, 768, kBlue));
    // ShowImg=anna and HideImg=anna find this layer by its image tag. It covers x and y from 100
    // to 299, so 150,150 and 250,290 fall inside it once it is in place.
    dialog.addLayer("anna.png", "<image=anna>", 100, 100, Image(200, 200, kGreen));
    // The gull sits in a group of its own at 700,100, away from every point the tests sample.
    dialog.beginGroup("<xi=gull>");
    dialog.addLayer("gull.png", "<image>", 700, 100, Image(20, 10, 0xFFFFFFFF));
    dialog.endGroup();
    // RunDialog=pier names this folder. The missing-folder test's console line shows that the name
    // is looked up as data/<name>.
    dialog.write(dir / "data" / "pier");

    ArtFolder ui(1024, 768);
    // The text layer sets the box the dialog writes its lines into, and their colour.
    // kTextX..kTextH mirror it, so the pixel counters scan only this box.
    ui.addLayer("text.png", "<text color=FFFFFF>", kTextX, kTextY, Image(kTextW, kTextH));
    // The popup is 400 x 300, centred at 312,234 on the 1024 x 768 screen. The yes button below
    // lies inside it, at x 340..439 and y 460..509.
    ui.addLayer("popup.png", "<static popup=fade>", 312, 234, Image(400, 300, 0xFFA02020));
    ui.addLayer("yes.png", "<confirm=yes popup>", 340, 460, Image(100, 50, 0xFF808080));
    ui.write(dir / "data" / "talk");

    // Written as UTF-16 LE. SetUp loads the "menu" section, and a start line's Lang=dlg picks the
    // "dlg" section with its keys line1 and line2.
    qfcontent::writeUtf16LeText(dir / "Data" / "lang.txt",
                                "[menu]\n<confirm>Leave?^\n[/menu]\n"
                                "[dlg]\n<line1>HELLO THERE^ <line2>GOOD BYE^\n[/dlg]\n");
    qfcontent::FontFace face;
    // The font files are written only when this system font opens. The glyph set holds the
    // capitals and the space used by HELLO THERE and GOOD BYE.
    if (face.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20))
        qfcontent::writeBitmapFont(dir / "Data" / "font.png", dir / "Data" / "font.data",
                                   qfcontent::buildBitmapFont(face, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ ?"));
    // Two seconds of a 440 Hz tone at 0.8 over silence. This is long enough to still be sounding
    // during the 400 ms real-time sleep in the first test.
    qfcontent::Pcm voice = qfcontent::silence(2.0f);
    qfcontent::addTone(voice, 0, 2.0f, kVoiceHz, 0.8f, qfcontent::Envelope{0.005f, 0.0f, 0.01f});
    // The file name is the Lang value, a space and the text key. The first test's console shows
    // "dlg line1" being found for <ShowText=line1>. line2 has no voice file.
    qfcontent::writeOggVorbis(dir / "Data" / "Sounds" / "dlg line1.ogg", voice);

    qfcontent::writeFile(dir / "data" / "pier.txt",
                         "<ShowImg=anna ShowTime=500 From=Left>\n"
                         "<ShowText=line1 ShowTime=0>\n"
                         "<Wait EndAction=Click>\n"
                         "<Dance=wildly>\n"
                         "<ShowText=line2 ShowTime=400>\n"
                         "<Wait EndAction=Time Timeout=2000>\n"
                         "<HideImg=anna,nobody>\n");
    // The picture "ghost" does not exist and nothing waits, so this script ends on its first
    // frame.
    qfcontent::writeFile(dir / "data" / "quick.txt", "<ShowImg=ghost>\n<ShowText=line2>\n");
    // A second wait within the loading screen's 250 ms fade time.
    qfcontent::writeFile(dir / "data" / "early.txt",
                         "<Wait EndAction=Time Timeout=60>\n<Wait EndAction=Time Timeout=2000>\n");
    qfcontent::writeFile(dir / "data" / "lines.txt",
                         "<ShowText=line1 ShowTime=400>\n"
                         "<Wait EndAction=Time Timeout=1000>\n"
                         "<FadeText To=line2 FadeTime=400>\n"
                         "<Wait EndAction=Click>\n");
    // SetUp loads this 4 x 4 white picture as BlankPicture, which the loading screens tint into
    // their veils.
    qfcontent::writePng(dir / "Data" / "blank.png", Image(4, 4, 0xFFFFFFFF));
}

// Registered once for the whole process. It writes the game before any test runs and routes the
// OpenAL mix into a wave file under root. The per-test fixture then only opens render and sound.
class WaveEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        root = new TempDir();
        writeGame(root->path());
        useWaveOutput(root->path());
    }
    // The device closes before the process ends: OpenAL's own exit clean-up aborts on an open one.
    void TearDown() override {
        {
            // Unregistering prints to the console. The capture keeps that output out of the test
            // log and lasts only for this block.
            CaptureStdout quiet;
            RUV::SoundManager::Instance().unregisterAll();
        }
        Kest3::SoundShutdown();
        delete root;
    }
};
// Registered during static initialisation so it is in place before the tests run. gtest owns the
// pointer and deletes it.
const auto* environment = ::testing::AddGlobalTestEnvironment(new WaveEnvironment);

class DialogScene : public ::testing::Test {
protected:
    // Render and sound are started for every test. The working directory is switched to root so
    // that the relative paths in the scripts and in the loads below resolve to the written game.
    void SetUp() override {
        ASSERT_TRUE(startRender());
        ASSERT_TRUE(Kest3::SoundInit());
        cwd = std::make_unique<ScopedWorkingDir>(root->path());
        // Only the "menu" section is kept, and the file is released afterwards. Dialogs load their
        // own Lang section when they start.
        RUV::GlobalLanguageTable().setFileName("Data/lang.txt");
        RUV::GlobalLanguageTable().readFile();
        RUV::GlobalLanguageTable().loadSection("menu");
        RUV::GlobalLanguageTable().releaseFile();
        RUV::GlobalFont().load("Data/font.png", "Data/font.data");
        // The veils of the loading screens are the blank picture, tinted.
        if (!RUV::BlankPicture().IsReady()) {
            ASSERT_TRUE(RUV::BlankPicture().Load("Data/blank.png"));
        }
        // The dialog lowers this value while it runs. The first test expects 0.3 during the dialog
        // and 0.9 again afterwards.
        RUV::SoundManager::Instance().setMusicMaster(0.9f);
        Kest3::ResetInputForTesting();
    }
    void TearDown() override {
        // The fake clock is stopped before the dialog is destroyed, so clean-up and the next test
        // see the real clock.
        stopFakeClock();
        CaptureStdout quiet;
        dialog.destroy();
        Kest3::ResetInputForTesting();
    }
    // Starts the dialog of `storyLine` as the runner would, with blank loading screens.
    void start(const std::string& storyLine, bool withLoadingScreens = true) {
        line.clear();
        line.parse(storyLine);
        RUV::IGameItem::StartArgs args;
        args.main = line.get("RunDialog");
        args.interface = line.get("Interface");
        args.line = &line;
        // Without loading screens, ownLoading and nextLoading keep whatever StartArgs sets them to
        // by default.
        if (withLoadingScreens) {
            args.ownLoading = &RUV::Loading::BlankScreen();
            args.nextLoading = &RUV::Loading::BlankScreen();
        }
        // The clock is faked before start, so the dialog's start time and every later timer come
        // from the driven clock.
        startFakeClock(50000);
        dialog.start(args);
        waitForPictures();
    }
    void startPier(const std::string& script) { start("<RunDialog=pier Interface=talk Lang=dlg Dialog=" + script + ">"); }
    // About half a second passes in real time with the fake clock off. The clock is then set back
    // to the same 50000, so the wait adds no time to the dialog's timers.
    void waitForPictures() {
        stopFakeClock();
        for (int i = 0; i < 100; ++i) {
            clearScreen();
            Kest3::SleepMs(5);
        }
        startFakeClock(50000);
    }
    // The clock is moved by `ms` before drawing. frame(0) draws without time passing, and the
    // default of 16 stands for one frame of about 60 Hz.
    std::vector<uint32_t> frame(int64_t ms = 16) {
        advanceClock(ms);
        beginCleanFrame();
        dialog.frame();
        return endFrameAndGrab();
    }
    // The button goes down for one frame and up for the next, so a click moves the clock on by 32
    // ms.
    void click(int x, int y) {
        pointerAt(x, y, true);
        frame();
        pointerAt(x, y, false);
        frame();
    }
    // The text is white over the blue background, so the strongest red in the box is its opacity.
    static int textOpacity(const std::vector<uint32_t>& screen) {
        // The result is 0 over an empty box and 255 for fully opaque text.
        int strongest = 0;
        for (int y = kTextY; y < kTextY + kTextH; ++y)
            for (int x = kTextX; x < kTextX + kTextW; ++x)
                strongest = std::max(strongest, int(pixel(screen, x, y).r));
        return strongest;
    }
    static int textPixels(const std::vector<uint32_t>& screen) {
        // Counts the pixels within 60 of white. It tells whether a line is drawn at all, rather
        // than how strongly.
        int lit = 0;
        for (int y = kTextY; y < kTextY + kTextH; ++y)
            for (int x = kTextX; x < kTextX + kTextW; ++x)
                lit += near(screen, x, y, Rgba{255, 255, 255}, 60) ? 1 : 0;
        return lit;
    }

    // Made in SetUp, once root exists, so the whole test body runs inside root's path.
    std::unique_ptr<ScopedWorkingDir> cwd;
    ParamList line;
    // There is one dialog for each test, and TearDown destroys it.
    DialogOld dialog;
};

TEST_F(DialogScene, PortraitTwoLinesAndAVoicePlayAndEndOnClicks) {
    CaptureStdout out;
    startPier("pier.txt");
    // The music master is set to 0.9 in SetUp, so a third of it is 0.3.
    EXPECT_NEAR(RUV::SoundManager::Instance().musicMaster(), 0.3f, 0.001f) << "the music plays at a third";
    // The wave marks taken before and after the real-time sleep bound the part of the output where
    // the voice must be heard.
    const uint64_t voiceStart = waveMark(root->path());
    auto screen = frame(0);
    EXPECT_EQ(dialog.waitState(), DialogOld::WaitingForClick);
    // 250 ms is half of the ShowTime of 500. The portrait is halfway in, green at x 50 while x 200
    // still shows the blue background. The next 300 ms bring it past 500 ms and into place.
    screen = frame(250);
    EXPECT_TRUE(near(screen, 50, 150, Rgba{0, 255, 0})) << "halfway in from the left edge";
    EXPECT_TRUE(near(screen, 200, 150, Rgba{0, 0, 255}));
    screen = frame(300);
    EXPECT_TRUE(near(screen, 150, 150, Rgba{0, 255, 0}));
    EXPECT_TRUE(near(screen, 250, 290, Rgba{0, 255, 0})) << "in place";
    EXPECT_GT(textPixels(screen), 30) << "the first line is shown";
    Kest3::SleepMs(400);  // the mixer runs in real time
    const uint64_t voiceHeard = waveMark(root->path());

    click(kTextX + 10, kTextY + 10);
    EXPECT_EQ(dialog.waitState(), DialogOld::WaitingForClick) << "a click in the text box only drags the text";
    click(900, 50);
    frame();
    EXPECT_EQ(dialog.waitState(), DialogOld::WaitingForTime);
    EXPECT_NE(out.text().find("Sound is found: dlg line1!"), std::string::npos);
    EXPECT_NE(out.text().find("All sounds stopped!"), std::string::npos);
    EXPECT_NE(out.text().find("Dialog script line 4 has no command the dialog knows: <Dance=wildly>"), std::string::npos);

    // After 1900 ms the 2000 ms wait is still running. Another 200 ms end it, the script ends, and
    // the dialog then needs one more 300 ms frame to finish fading out.
    frame(1900);
    EXPECT_EQ(dialog.waitState(), DialogOld::WaitingForTime);
    frame(200);
    EXPECT_EQ(dialog.waitState(), DialogOld::ScriptEnded);
    EXPECT_FALSE(dialog.isFinished()) << "fading out";
    frame(300);
    EXPECT_TRUE(dialog.isFinished());
    EXPECT_FALSE(dialog.leaveRequested());
    EXPECT_NEAR(RUV::SoundManager::Instance().musicMaster(), 0.9f, 0.001f) << "the music is given back";

    WaveSamples wave;
    ASSERT_TRUE(readWaveOutput(root->path(), wave));
    // Converts the marks into frame positions in the wave file. The first 100 ms after the start
    // mark are skipped before the tone is measured.
    const int64_t from = wave.frameAt(voiceStart), to = wave.frameAt(voiceHeard);
    ASSERT_GT(to - from, wave.ms(200));
    EXPECT_GT(wave.tone(from + wave.ms(100), to - from - wave.ms(100), kVoiceHz), 0.01f) << "the voice reached the output";
}

TEST_F(DialogScene, AScriptWithoutWaitsAndMissingPicturesEndsAtOnce) {
    CaptureStdout out;
    // The missing portrait and the absence of any wait make the first frame end the script. The
    // 300 ms frame after it covers the fade out.
    startPier("quick.txt");
    frame(0);
    EXPECT_EQ(dialog.waitState(), DialogOld::ScriptEnded);
    frame(300);
    EXPECT_TRUE(dialog.isFinished());
}

TEST_F(DialogScene, AMissingScriptOrFolderEndsWithAConsoleLine) {
    CaptureStdout out;
    // There is no Dialog= key and no folder data/nowhere. Both faults are printed, and the dialog
    // finishes on its first frame without loading screens.
    start("<RunDialog=nowhere Interface=none Lang=dlg>", false);
    frame(0);
    EXPECT_TRUE(dialog.isFinished());
    EXPECT_NE(out.text().find("names no script"), std::string::npos);
    EXPECT_NE(out.text().find("Dialog folder data/nowhere has no layers"), std::string::npos);
}

TEST_F(DialogScene, LeavingThroughThePopupEndsTheDialog) {
    CaptureStdout out;
    startPier("pier.txt");
    frame(0);
    // The key is held for one frame only. The 300 ms frame after the release passes before the
    // click.
    pressKey(27, true);
    frame();
    pressKey(27, false);
    frame(300);
    // 350,470 lies inside the yes layer at 340..439 x 460..509. Confirming there sets
    // leaveRequested, and the next 300 ms finish the dialog.
    click(350, 470);
    frame(300);
    EXPECT_TRUE(dialog.leaveRequested());
    EXPECT_TRUE(dialog.isFinished());
}

TEST_F(DialogScene, TheFadeInVeilCoversOnlyTheFirstFrame) {
    {
        CaptureStdout quiet;
        startPier("early.txt");
        frame(0);
    }
    // Twenty frames of 16 ms cover 320 ms, past both the 60 ms wait and the 250 ms fade time. The
    // corner at 900,50 must read as pure background blue on each of them.
    for (int ms = 16; ms <= 320; ms += 16) {
        const auto screen = frame(16);
        ASSERT_TRUE(near(screen, 900, 50, Rgba{0, 0, 255}, 6))
            << "unveiled " << ms << " ms in, although a wait ended within the fade time";
    }
    EXPECT_EQ(dialog.waitState(), DialogOld::WaitingForTime);
}

TEST_F(DialogScene, ShownAndFadedTextsChangeOpacityFrameByFrame) {
    {
        CaptureStdout quiet;
        startPier("lines.txt");
        frame(0);
    }
    // Over an empty box the first line fades in over 400 ms.
    for (int step = 1; step <= 4; ++step)
        EXPECT_NEAR(textOpacity(frame(100)), step * 255 / 4, 12) << "line 1 at " << step * 100 << " ms";
    EXPECT_NEAR(textOpacity(frame(300)), 255, 12) << "then it stays";
    // At 1000 ms the wait ends: the old line leaves at once and the new one fades in from nothing.
    EXPECT_NEAR(textOpacity(frame(300)), 0, 12) << "line 2 starts invisible";
    for (int step = 1; step <= 4; ++step)
        EXPECT_NEAR(textOpacity(frame(100)), step * 255 / 4, 12) << "line 2 at " << step * 100 << " ms";
    // After the cross fade the script reaches its final click wait.
    EXPECT_EQ(dialog.waitState(), DialogOld::WaitingForClick);
}

TEST(DialogTextBoxTest, ATallTextScrollsDownRestsAndReturnsTenTimesFaster) {
    // Each capital is 10 pixels wide and the space is too. A box 100 wide therefore holds one word
    // of eight letters (80 pixels) per line, and the four words make four lines.
    BitmapFont font;
    std::vector<FontGlyph> glyphs;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        glyphs.push_back(FontGlyph{uint16_t(c), int16_t((c - u'A') * 10), 0, 10});
    glyphs.push_back(FontGlyph{u' ', 0, 0, 10});
    font.setGlyphs(glyphs, 26);  // 20 pixels a line after the -6 spacing
    RUV::DialogTextBox box;
    box.configure(100, 40);
    box.setText(font, u"AAAAAAAA BBBBBBBB CCCCCCCC DDDDDDDD", 0);  // four lines of 80 pixels
    ASSERT_EQ(box.lines().size(), 4u);
    // Four lines of 20 pixels make 80 pixels of text in a box 40 high, so the text can scroll by
    // at most 80 - 40 = 40.
    EXPECT_EQ(box.maxOffset(), 40);
    struct Step {
        int64_t at;
        int offset;
        int state;
    };
    using B = RUV::DialogTextBox;
    // The text rests at the top until 3500 ms after the start time of 0, then scrolls down 1 pixel
    // every 150 ms, reaching 40 at 9501. It rests again for 3501 ms and returns at 15 ms per
    // pixel, reaching 0 at 13602.
    const Step steps[] = {{3500, 0, B::AtTop},           {3501, 0, B::ScrollingDown}, {3501 + 150 * 10, 10, B::ScrollingDown},
                          {3501 + 150 * 40, 40, B::AtBottom}, {9501 + 3501, 40, B::ScrollingUp},
                          {13002 + 15 * 20, 20, B::ScrollingUp}, {13002 + 15 * 40, 0, B::AtTop}};
    for (const Step& s : steps) {
        box.update(s.at, false, 0);
        EXPECT_EQ(box.offset(), s.offset) << s.at;
        EXPECT_EQ(box.state(), s.state) << s.at;
    }
    // The drag starts at pointer y 100. Moving the pointer to 80 scrolls the text by the 20 pixels
    // it moved.
    box.startDrag(100, 14000);
    box.update(14010, true, 80);
    EXPECT_EQ(box.offset(), 20) << "dragging up by 20 pixels";
    box.update(14020, false, 80);
    EXPECT_EQ(box.state(), B::AtTop);
}

TEST(DialogScriptTest, CommandsAreReadByTheFirstKeyInOrder) {
    struct Case {
        const char* line;
        RUV::DialogCommand::Kind kind;
        int time;
        int direction;
    };
    using C = RUV::DialogCommand;
    // Each case shows how the kind is chosen. PlaySound wins over ShowText, and Wait wins over
    // ShowText, whatever order the keys have in the line. A negative FadeTime reads as 0, an
    // unknown key gives None, and the direction defaults to Fade.
    const Case cases[] = {
        {"<ShowImg=anna ShowTime=500 From=Left>", C::ShowImg, 500, C::Left},
        {"<HideImg=anna HideTime=300 To=Down>", C::HideImg, 300, C::Down},
        {"<Wait EndAction=Time Timeout=2000>", C::Wait, 2000, C::Fade},
        {"<ShowText=a PlaySound=b>", C::PlaySound, 0, C::Fade},
        {"<Wait ShowText=a>", C::Wait, 0, C::Fade},
        {"<FadeImg From=a To=b FadeTime=-40>", C::FadeImg, 0, C::Fade},
        {"<Nothing>", C::None, 0, C::Fade},
    };
    for (const Case& c : cases) {
        ParamList params;
        params.parse(c.line);
        const C command = RUV::ReadDialogCommand(params);
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.time, c.time) << c.line;
        EXPECT_EQ(command.direction, c.direction) << c.line;
    }
}

} // namespace

namespace {

// The demo's dialog, as the builder writes it, plays from its story line to its end by itself.
TEST_F(DialogScene, TheDemoDialogPlaysToItsEnd) {
    TempDir demo;
    // An empty string means the demo was copied. Any other value is the reason it was not, and it
    // is printed by the assertion.
    const std::string failure = qftest::copyBuiltDemo(demo.path());
    ASSERT_TRUE(failure.empty()) << failure;
    ScopedWorkingDir inDemo(demo.path());
    CaptureStdout out;
    RUV::GlobalFont().load("Data/font.png", "Data/font.data");
    // The demo dialog is started without loading screens, so its first frames are not veiled.
    start("<RunDialog=Pier Interface=DialogInterface Lang=pier Dialog=pier_talk.txt Chapter=night>", false);

    // The keeper's portrait (its rim colour) stands in the picture while the first line is read.
    auto screen = frame(0);
    screen = frame(1000);
    // The expected colour is the portrait's rim, sampled one second in while the first line is
    // read. That line wraps onto more than one line of the text box.
    EXPECT_TRUE(near(screen, 62, 768 - 420 + 80, Rgba{236, 214, 160}, 8));
    EXPECT_GT(dialog.currentText().lines().size(), 1u);
    int frames = 0;
    // The loop runs at most 200 frames of 100 ms each, 20 s of driven time, so a dialog that never
    // ends fails rather than hanging.
    while (!dialog.isFinished() && frames++ < 200)
        frame(100);
    EXPECT_TRUE(dialog.isFinished());
    EXPECT_NE(out.text().find("Sound is found: pier line2!"), std::string::npos);
}

} // namespace
