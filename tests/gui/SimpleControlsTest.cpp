// Labels, backgrounds, canvases, cursors and plain layer controls, judged by the pixels they draw.
#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "engine/platform/Window.h"
#include "engine/render/Render.h"
#include "gui/ScreenManager.h"
#include "gui/Sub_Background.h"
#include "support/TempDir.h"

using guitest::solid;
using qfcontent::ArtFolder;

namespace {

// All three are opaque. The checks mask them to RGB or compare them against black (0).
constexpr uint32_t kGreen = 0xFF20C040, kRed = 0xFFD02020, kBlue = 0xFF2040D0;

class SimpleControls : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(guitest::startWindow()); }
    // This returns the folder path for goTo or load. A failed write is only recorded, because
    // fatal asserts need a void function.
    std::string write(const ArtFolder& f, const std::string& name) {
        EXPECT_TRUE(f.write(dir_.path() / name));
        return dir_.str() + "/" + name;
    }
    qftest::TempDir dir_;
};

// countNear counts the pixels within tolerance 40 of rgb inside the half-open box [x0,x1) by
// [y0,y1). For example, the label box 100..400 by 100..140 covers 300 × 40 = 12000 pixels.
int countNear(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1, uint32_t rgb) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += guitest::nearRgb(pixels, x, y, rgb, 40) ? 1 : 0;
    return n;
}

TEST_F(SimpleControls, LabelDrawsItsTextInItsStyleInsideItsBox) {
    // The font files are written to the temporary folder's root. The style below names them as
    // /../font.png and /../font.data, one level above the "labels" screen folder, which is where
    // this writes them.
    ASSERT_TRUE(guitest::writeTestFont(dir_.str()));
    ArtFolder f(1024, 768);
    guitest::addSettings(f, "style.png", "<style=red font=/../font.png data=/../font.data color=ff0000>");
    f.beginGroup("<label name=title>");
    f.addLayer("title.png", "<label style=red text=HELLO>", 100, 100, solid(300, 40, 0));
    f.endGroup();
    ScreenManager manager;
    manager.goTo(write(f, "labels"), true);
    std::vector<uint32_t> pixels = guitest::frameAndGrab(manager);
    // More than 20 red pixels appear inside the label's box, and none appear in the band below it,
    // so the text stays inside its box.
    EXPECT_GT(countNear(pixels, 100, 100, 400, 140, 0xFF0000), 20);
    EXPECT_EQ(countNear(pixels, 0, 150, 1024, 300, 0xFF0000), 0);
    EXPECT_EQ(manager.getText("labels/title"), u"HELLO");
    // An empty text draws nothing, so no red is left in the box.
    manager.setText("labels/title", "");
    pixels = guitest::frameAndGrab(manager);
    EXPECT_EQ(countNear(pixels, 100, 100, 400, 140, 0xFF0000), 0);
}

TEST_F(SimpleControls, BackgroundIsChosenByTheScreenSize) {
    ArtFolder f(1024, 768);
    f.beginGroup("<background name=bg>");
    // The layer tagged with the exact size is picked at 1024x768. The "other" layer is picked at
    // any other size, such as 1024x576.
    f.addLayer("exact.png", "<res=1024x768>", 0, 0, solid(64, 64, kGreen));
    f.addLayer("other.png", "<res=other>", 0, 0, solid(64, 64, kRed));
    f.endGroup();
    const std::string path = write(f, "bg");
    struct Case {
        int width, height;
        const char* file;
    };
    // Each case sets the logical size first and then loads into a new manager, so the picture is
    // chosen from the size in force when the screen is loaded.
    for (const Case& c : {Case{1024, 768, "exact.png"}, Case{1024, 576, "other.png"}}) {
        Kest3::SetLogicalSize(c.width, c.height);
        ScreenManager manager;
        manager.load(path);
        // The path is screen "bg", control "bg". The cast must succeed for the group to have
        // become a Sub_Background.
        auto* background = dynamic_cast<Sub_Background*>(manager.findControl("bg/bg")->object.get());
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->picture().file, path + "/" + c.file) << c.width << "x" << c.height;
    }
    // The size is put back to 1024x768 so the rest of this test shows the exact picture.
    Kest3::SetLogicalSize(1024, 768);
    ScreenManager manager;
    manager.goTo(path, true);
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager), 30, 30, kGreen & 0xFFFFFF));
}

TEST_F(SimpleControls, CanvasPlacesAReplacementPictureByItsAlignment) {
    ArtFolder f(1024, 768);
    // With center,down alignment, a 50×30 picture placed in the 200×100 home box at (100,100) gets
    // x = 100 + (200−50)/2 = 175 and y = 100 + 100 − 30 = 170, as checked below.
    f.beginGroup("<canvas name=photo align=center,down>");
    f.addLayer("home.png", "<canvas>", 100, 100, solid(200, 100, kBlue));
    f.endGroup();
    const std::string path = write(f, "canvas");
    ArtFolder pictures(64, 64);
    pictures.addLayer("small.png", "<small>", 0, 0, solid(50, 30, kGreen));
    ASSERT_TRUE(pictures.write(dir_.path() / "pictures"));

    ScreenManager manager;
    manager.goTo(path, true);
    std::vector<uint32_t> pixels = guitest::frameAndGrab(manager);
    EXPECT_TRUE(guitest::nearRgb(pixels, 110, 110, kBlue & 0xFFFFFF));

    manager.findControl("canvas/photo")->object->setPictureFile(dir_.str() + "/pictures/small.png");
    const PictureRect rect = manager.findControl("canvas/photo")->object->pictureRect();
    EXPECT_EQ(rect.x, 175);
    EXPECT_EQ(rect.y, 170);
    EXPECT_EQ(rect.width, 50);
    EXPECT_EQ(rect.height, 30);
    pixels = guitest::frameAndGrab(manager);
    EXPECT_TRUE(guitest::nearRgb(pixels, 180, 180, kGreen & 0xFFFFFF));
    // The old picture is not drawn underneath: (110,110) lies outside the small green picture and
    // now shows black.
    EXPECT_TRUE(guitest::nearRgb(pixels, 110, 110, 0x000000)) << "the home picture is replaced";

    Kest3::Picture own;
    ASSERT_TRUE(own.Load(path + "/home.png"));
    // A 200×100 picture fills the home box exactly, so its x comes back to 100.
    manager.findControl("canvas/photo")->object->setPicture(&own);
    EXPECT_EQ(manager.findControl("canvas/photo")->object->pictureRect().x, 100);
    // Releasing the screen leaves the caller's picture loaded; it still reports its width of 200.
    manager.current()->release();
    EXPECT_EQ(own.GetWidth(), 200) << "a picture the caller owns stays loaded";
}

// A canvas without a `canvas` layer shows its `normal` one, even behind a decoration drawn before it.
TEST_F(SimpleControls, CanvasFallsBackToItsNormalLayerAfterADecoration) {
    ArtFolder f(1024, 768);
    f.beginGroup("<canvas name=framed>");
    f.addLayer("frame.png", "<frame>", 300, 300, solid(40, 40, kRed));
    f.addLayer("normal.png", "<normal>", 500, 300, solid(60, 60, kGreen));
    f.endGroup();
    ScreenManager manager;
    manager.goTo(write(f, "framed"), true);
    const std::vector<uint32_t> pixels = guitest::frameAndGrab(manager);
    EXPECT_TRUE(guitest::nearRgb(pixels, 530, 330, kGreen & 0xFFFFFF));
    // The red frame layer is drawn before the normal layer, yet (320,320) inside it stays black.
    EXPECT_TRUE(guitest::nearRgb(pixels, 320, 320, 0)) << "the decoration is not the canvas's picture";
    const PictureRect rect = manager.findControl("framed/framed")->object->pictureRect();
    EXPECT_EQ(rect.x, 500);
    EXPECT_EQ(rect.width, 60);
}

// A picture given by the caller is the caller's: once the screen is left the canvas no longer holds
// it, and on the next visit it shows its own picture again.
TEST_F(SimpleControls, CanvasLetsGoOfTheCallersPictureWhenReleased) {
    ArtFolder f(1024, 768);
    f.beginGroup("<canvas name=photo>");
    f.addLayer("home.png", "<canvas>", 100, 100, solid(200, 100, kBlue));
    f.endGroup();
    const std::string path = write(f, "held");
    ArtFolder pictures(64, 64);
    pictures.addLayer("given.png", "<given>", 0, 0, solid(200, 100, kGreen));
    ASSERT_TRUE(pictures.write(dir_.path() / "given"));
    // The same art is written a second time under another name, so "other" is a separate screen
    // that can be left to and come back from.
    const std::string other = write(f, "other");

    ScreenManager manager;
    manager.goTo(path, true);
    guitest::frame(manager);
    Kest3::Picture given;
    ASSERT_TRUE(given.Load(dir_.str() + "/given/given.png"));
    manager.findControl("held/photo")->object->setPicture(&given);
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager), 150, 150, kGreen & 0xFFFFFF));
    // Switching away releases "held". On the way back, the canvas shows its own blue picture, not
    // the green one it was given.
    manager.goTo(other, true);
    guitest::frame(manager);
    manager.goTo(path, true);
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager), 150, 150, kBlue & 0xFFFFFF))
        << "the canvas's own picture, not the one given before it was released";
}

TEST_F(SimpleControls, CursorKeepsItsOffsetFromTheHotSpotAndShowsClickedWhileHeld) {
    ArtFolder f(1024, 768);
    f.beginGroup("<cursor name=pointer>");
    // The 1×1 layer at (10,10) marks the hot spot. The normal picture at (5,5) therefore sits 5
    // pixels up and left of the pointer: with the pointer at 300, it covers 295..314, so 296 and
    // 314 are green while 294 and 316 are black.
    f.addLayer("hot.png", "<center>", 10, 10, solid(1, 1, 0), false);
    f.addLayer("normal.png", "<normal>", 5, 5, solid(20, 20, kGreen));
    f.addLayer("clicked.png", "<clicked>", 5, 5, solid(20, 20, kRed));
    f.endGroup();
    ScreenManager manager;
    manager.goTo(write(f, "cursor"), true);
    guitest::pointerMove(300, 300);
    guitest::frames(manager, 2);
    std::vector<uint32_t> pixels = guitest::frameAndGrab(manager);
    EXPECT_TRUE(guitest::nearRgb(pixels, 296, 296, kGreen & 0xFFFFFF));
    EXPECT_TRUE(guitest::nearRgb(pixels, 294, 294, 0));
    EXPECT_TRUE(guitest::nearRgb(pixels, 314, 314, kGreen & 0xFFFFFF));
    EXPECT_TRUE(guitest::nearRgb(pixels, 316, 316, 0));
    // While the button is held, the clicked picture is drawn in place of the normal one.
    guitest::pointerDown(300, 300);
    guitest::frames(manager, 2);
    EXPECT_TRUE(guitest::nearRgb(guitest::frameAndGrab(manager), 300, 300, kRed & 0xFFFFFF));
    // The button is released so it is not left held.
    guitest::pointerUp(300, 300);
    guitest::frames(manager, 2);
}

TEST_F(SimpleControls, LayerControlDrawsEveryLayerAndHiddenControlsDrawNothing) {
    ArtFolder f(1024, 768);
    // A group with only a name and no kind key becomes a plain layer control that draws all of its
    // layers, including the one added with the false flag.
    f.beginGroup("<name=deco>");
    f.addLayer("one.png", "<a>", 100, 100, solid(20, 20, kGreen));
    f.addLayer("two.png", "<b>", 200, 100, solid(20, 20, kRed), false);
    f.endGroup();
    ScreenManager manager;
    manager.goTo(write(f, "layers"), true);
    std::vector<uint32_t> pixels = guitest::frameAndGrab(manager);
    EXPECT_TRUE(guitest::nearRgb(pixels, 110, 110, kGreen & 0xFFFFFF));
    EXPECT_TRUE(guitest::nearRgb(pixels, 210, 110, kRed & 0xFFFFFF));
    // Once hidden, the control draws nothing, and its area turns black.
    manager.hide("layers/deco");
    pixels = guitest::frameAndGrab(manager);
    EXPECT_TRUE(guitest::nearRgb(pixels, 110, 110, 0));
}

} // namespace
