// Full screen hides the system cursor and the menus draw `data/cursor.png` at the pointer instead;
// windowed, the system cursor shows and nothing is drawn. A real window, pixels read back.
#include "FrontEndFixture.h"

#include "app/FrontEndStartup.h"
#include "content/Image.h"
#include "content/PngWriter.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Render.h"
#include "game/ShellGlobals.h"
#include "support/RenderSession.h"

namespace fetest {
namespace {

const qftest::Rgba kCursorColour{250, 240, 210};

class SoftwareCursor : public FrontEndTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(qftest::startRender());
        ASSERT_TRUE(qfcontent::writePng(dir.path() / "data" / "cursor.png",
                                        qfcontent::Image(16, 16, qfcontent::argb(255, 250, 240, 210))));
        // The pointer at (300, 200) of the 1024 x 768 window and logical surface.
        Kest3::QueueDeviceEvent({.kind = Kest3::DevicePointerMoved, .x = 300, .y = 200});
        Kest3::UpdateInput(UINT64_MAX);
    }
    void TearDown() override { RUV::SoftwareCursor().Release(); }

    std::vector<uint32_t> drawMenus() {
        qftest::clearScreen();
        frontEnd->drawFrame();
        return qftest::endFrameAndGrab();
    }
};

TEST_F(SoftwareCursor, FullScreenDrawsTheCursorPictureAtThePointer) {
    RUV::Profiles().options.fullScreen = 1;
    RUV::SetSoftwareCursor(true);
    std::vector<uint32_t> screen = drawMenus();
    EXPECT_TRUE(qftest::near(screen, 308, 208, kCursorColour));
    EXPECT_TRUE(qftest::near(screen, 290, 190, {0, 0, 0})) << "nothing above and left of the pointer";
}

TEST_F(SoftwareCursor, WindowedDrawsNoCursor) {
    RUV::SetSoftwareCursor(true);
    RUV::SetSoftwareCursor(false);
    std::vector<uint32_t> screen = drawMenus();
    EXPECT_TRUE(qftest::near(screen, 308, 208, {0, 0, 0}));
}

TEST_F(SoftwareCursor, TheSystemCursorFollowsTheWindowState) {
    // The options' window state as start-up applies it (display mode 5 leaves the window as it is).
    RUV::Profiles().options.displayMode = 5;
    RUV::Profiles().options.fullScreen = 1;
    RUV::ApplyWindowOptions();
    EXPECT_FALSE(Kest3::CursorShown());
    RUV::Profiles().options.fullScreen = 0;
    RUV::ApplyWindowOptions();
    EXPECT_TRUE(Kest3::CursorShown());
}

} // namespace
} // namespace fetest
