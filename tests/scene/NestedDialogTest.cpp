// A dialog opened by a scene object's "dialog" action: the real dialog scene runs inside the scene's
// frame, its spoken line on screen, and the scene plays on once it has faded out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "content/BitmapFontWriter.h"
#include "content/Files.h"
#include "content/FontFace.h"
#include "engine/render/Render.h"
#include "game/ShellGlobals.h"
#include "game/scene/Adventure.h"
#include "game/story/DialogOld.h"
#include "support/CaptureStdout.h"
#include "support/RenderSession.h"
#include "text/BitmapFont.h"

using namespace qfcontent;
using namespace scenetest;
using RUV::SceneState;
namespace F = RUV::ObjectFlag;

namespace {

constexpr Argb kRed = argb(255, 200, 40, 40), kGrey = argb(255, 90, 90, 90), kNavy = argb(255, 20, 20, 120);
// The dialog's text box (its interface folder's "text" layer).
constexpr int kTextX = 300, kTextY = 600, kTextW = 500, kTextH = 100;
// The dialog's test-clock budget: its fades and its two-second wait take well under this.
constexpr int64_t kDialogBudgetMs = 20000;
constexpr int64_t kFrameMs = 40;

int whitePixelsInTextBox(const std::vector<uint32_t>& screen) {
    int lit = 0;
    for (int y = kTextY; y < kTextY + kTextH; ++y)
        for (int x = kTextX; x < kTextX + kTextW; ++x) lit += qftest::near(screen, x, y, {255, 255, 255}, 60) ? 1 : 0;
    return lit;
}

// The registry's dialog step as the scene receives it, looked at after each of its frames: what it put
// on screen is read back before the frame is presented, and the test clock moves on.
class WatchedDialog : public RUV::IGameItem {
public:
    void start(const StartArgs& args) override {
        ++starts;
        spentMs = 0;
        dialog.start(args);
    }
    void frame() override {
        dialog.frame();
        Kest3::GetRender()->EndFrame(0, 0);
        mostText = std::max(mostText, whitePixelsInTextBox(Kest3::ReadScreenPixels(0, 0, 1024, 768)));
        Kest3::BeginFrame();
        advanceClock(kFrameMs);
        spentMs += kFrameMs;
    }
    bool isFinished() override { return dialog.isFinished() || spentMs > kDialogBudgetMs; }
    bool leaveRequested() override { return dialog.leaveRequested(); }
    void destroy() override { dialog.destroy(); }
    int stepKind(const ParamList& line) override { return dialog.stepKind(line); }

    RUV::DialogOld dialog;
    int starts = 0;
    int64_t spentMs = 0;
    int mostText = 0;
};

void writeDialogGame() {
    ArtFolder cellar(1024, 768);
    cellar.addLayer("back.png", "<background>", 0, 0, solid(1024, 768, kNavy));
    writeFolder(cellar, "data/cellar");
    ArtFolder talk(1024, 768);
    talk.addLayer("text.png", "<text color=FFFFFF>", kTextX, kTextY, Image(kTextW, kTextH));
    writeFolder(talk, "data/talk");
    ASSERT_TRUE(writeFile("data/cellar.txt", "<ShowText=line1 ShowTime=0>\n<Wait EndAction=Time Timeout=2000>\n"));
    writeLanguage("[cellar]\r\n<line1>HELLO DOWN THERE^\r\n[/cellar]\r\n");
    FontFace face;
    ASSERT_TRUE(face.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20));
    ASSERT_TRUE(writeBitmapFont("Data/font.png", "Data/font.data", buildBitmapFont(face, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ ")));
    ASSERT_TRUE(RUV::GlobalFont().load("Data/font.png", "Data/font.data"));
}

TEST(NestedDialog, ADialogActionRunsTheDialogInsideTheSceneAndTheScenePlaysOn) {
    writeDialogGame();
    ArtFolder f(1024, 768);
    f.addLayer("bg.png", "<object=bg locked>", 0, 0, solid(1024, 640, kGrey));
    f.addLayer("hatch.png", "<object=hatch dialog=cellar,talk,cellar.txt,cellar>", 20, 100, solid(60, 60, kRed));
    f.addLayer("coin.png", "<tofind=coin>", 400, 100, solid(60, 60, kRed));
    writeFolder(f, "data/house/hall");

    WatchedDialog watched;
    RUV::Adventure scene(nullptr, [&watched]() -> RUV::IGameItem* { return &watched; });
    SceneDriver driver{scene};
    {
        qftest::CaptureStdout quiet;
        driver.start("<RunAdventure=house/hall>");
        driver.click(50, 130);
    }

    ASSERT_EQ(watched.starts, 1);
    EXPECT_LE(watched.spentMs, kDialogBudgetMs) << "the dialog never ended";
    EXPECT_GT(watched.mostText, 100) << "the dialog's line was on screen";
    EXPECT_TRUE(scene.pendingStep().empty());
    EXPECT_FALSE(scene.isFinished());
    EXPECT_EQ(scene.state(), SceneState::Play);

    // The scene draws itself again, and takes clicks.
    qftest::beginCleanFrame();
    scene.frame();
    const std::vector<uint32_t> shown = qftest::endFrameAndGrab();
    EXPECT_TRUE(qftest::near(shown, 430, 130, {200, 40, 40}, 6)) << "the scene's coin";
    EXPECT_EQ(whitePixelsInTextBox(shown), 0) << "the dialog's line is gone";
    {
        qftest::CaptureStdout quiet;
        driver.click(430, 130);
    }
    EXPECT_FALSE(scene.objects()[static_cast<std::size_t>(scene.findObject("coin"))]->has(F::Active)) << "found";
    qftest::CaptureStdout quiet;
    scene.destroy();
}

} // namespace
