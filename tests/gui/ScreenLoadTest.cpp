// Loading screen folders: names, kinds, snapping, tab sets, the options file, the font cache and
// folders with faults in them.
#include <gtest/gtest.h>

#include <filesystem>

#include "GuiHarness.h"
#include "engine/platform/Window.h"
#include "gui/ControlRegistry.h"
#include "gui/ScreenManager.h"
#include "gui/Sub_Label.h"
#include "gui/Sub_Layer.h"
#include "text/BitmapFont.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

using guitest::solid;
using qfcontent::ArtFolder;

namespace {

// The ASSERT ends only this helper, not the calling test.
void writeFolder(const ArtFolder& folder, const std::filesystem::path& dir) { ASSERT_TRUE(folder.write(dir)); }

// A 1024 x 768 screen with one label control named control; groupKeys are appended to its group
// header.
ArtFolder labelScreen(const std::string& control, const std::string& groupKeys = "") {
    ArtFolder f(1024, 768);
    f.beginGroup("<label name=" + control + (groupKeys.empty() ? "" : " " + groupKeys) + ">");
    f.addLayer(control + ".png", "<label>", 100, 100, solid(200, 40, 0));
    f.endGroup();
    return f;
}

TEST(ScreenLoad, NameIsTheFoldersLastComponentAndLinksAreRelativeToItsParent) {
    qftest::TempDir dir;
    // Run from the temporary folder so the relative data/menu paths resolve inside it.
    qftest::ScopedWorkingDir cwd(dir.path());
    writeFolder(labelScreen("play"), "data/menu/main");
    writeFolder(labelScreen("title"), "data/menu/options");
    ScreenManager manager;
    // With the trailing slash the name is still main and the parent folder keeps its own slash, so
    // the parent plus options names the sibling folder.
    Screen* main = manager.load("data/menu/main/");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->name(), "main");
    EXPECT_EQ(main->parentFolder(), "data/menu/");
    EXPECT_NE(manager.findControl("main/play"), nullptr);
    // Controls are found as screen/control; the screen name alone is not a control.
    EXPECT_EQ(manager.findControl("main"), nullptr);
    manager.goTo("data/menu/main", false);
    EXPECT_EQ(manager.currentName(), "main");
    manager.goTo(main->parentFolder() + "options", true);
    // One update with zero arguments is expected to leave options already Shown.
    manager.update(0, 0, 0);
    EXPECT_EQ(manager.currentName(), "options");
    EXPECT_EQ(manager.currentState(), Screen::Shown);
}

TEST(ScreenLoad, HideKeyHidesUntilUnhiddenAndHideHidesAgain) {
    qftest::TempDir dir;
    writeFolder(labelScreen("play", "hide"), dir.path() / "menu");
    ScreenManager manager;
    manager.load(dir.str() + "/menu");
    EXPECT_TRUE(manager.isHidden("menu/play"));
    // The hide key hides with the reason HiddenByDescription; unhide then hide is expected to
    // change the reason to HiddenByCommand.
    EXPECT_EQ(manager.findControl("menu/play")->hidden, Super_Control::HiddenByDescription);
    manager.unhide("menu/play");
    EXPECT_FALSE(manager.isHidden("menu/play"));
    manager.hide("menu/play");
    EXPECT_TRUE(manager.isHidden("menu/play"));
    EXPECT_EQ(manager.findControl("menu/play")->hidden, Super_Control::HiddenByCommand);
}

TEST(ScreenLoad, KindIsTheLastRegistryNamePresent) {
    struct Case {
        const char* keys;
        const char* kind;
    };
    // Each entry pairs group keys with the kind kindOf is expected to give; keys with no registry
    // name, like panel, give an empty kind.
    const Case cases[] = {
        {"<button label>", "label"}, {"<radio checkbox>", "radio"}, {"<slider progressbar>", "slider"},
        {"<background cursor canvas>", "cursor"}, {"<panel>", ""}, {"<textbox list inventory>", "textbox"},
    };
    for (const Case& c : cases) {
        ParamList params;
        params.parse(c.keys);
        EXPECT_EQ(ControlRegistry::kindOf(params), c.kind) << c.keys;
    }

    qftest::TempDir dir;
    ArtFolder f(1024, 768);
    f.beginGroup("<button label name=both>");
    f.addLayer("both.png", "<label>", 10, 10, solid(50, 20, 0));
    f.endGroup();
    f.beginGroup("<name=plain>");
    f.addLayer("plain.png", "<panel>", 10, 40, solid(50, 20, 0xFF00FF00));
    // The layer added with false is the hidden one; the layer control is still expected to hold
    // both pictures.
    f.addLayer("plain2.png", "<shade>", 10, 70, solid(50, 20, 0xFF00FF00), false);
    f.endGroup();
    writeFolder(f, dir.path() / "kinds");
    ScreenManager manager;
    manager.load(dir.str() + "/kinds");
    Super_Control* both = manager.findControl("kinds/both");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->type, "label");
    EXPECT_NE(dynamic_cast<Sub_Label*>(both->object.get()), nullptr);
    Super_Control* plain = manager.findControl("kinds/plain");
    ASSERT_NE(plain, nullptr);
    auto* layer = dynamic_cast<Sub_Layer*>(plain->object.get());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->pictures().size(), 2u) << "a layer control keeps its hidden layers too";
}

TEST(ScreenLoad, SnappingAnchorsPicturesToAnEdgeOrTheMiddle) {
    struct Case {
        int snapX, snapY, x, y, screenW, screenH, wantX, wantY;
    };
    // Worked numbers against a 1024 x 768 design: right adds 1304 - 1024 = 280, so 900 becomes
    // 1180; centre adds half, 1040; middle adds (576 - 768) / 2 = -96, so 100 becomes 4; bottom
    // adds -192, so 700 becomes 508.
    const Case cases[] = {
        {Super_Control::SnapRight, Super_Control::SnapTop, 900, 10, 1304, 768, 1180, 10},
        {Super_Control::SnapCenter, Super_Control::SnapTop, 900, 10, 1304, 768, 1040, 10},
        {Super_Control::SnapLeft, Super_Control::SnapTop, 900, 10, 1304, 768, 900, 10},
        {Super_Control::SnapLeft, Super_Control::SnapMiddle, 0, 100, 1024, 576, 0, 4},
        {Super_Control::SnapLeft, Super_Control::SnapBottom, 0, 700, 1024, 576, 0, 508},
    };
    for (const Case& c : cases) {
        Super_Control control;
        control.snapX = c.snapX;
        control.snapY = c.snapY;
        control.screenWidth = c.screenW;
        control.screenHeight = c.screenH;
        EXPECT_EQ(control.placeX(c.x), c.wantX);
        EXPECT_EQ(control.placeY(c.y), c.wantY);
    }
}

TEST(ScreenLoad, SnapKeysOfALoadedScreenFollowTheLogicalSize) {
    ASSERT_TRUE(guitest::startWindow());
    // A logical width of 1304 makes snap=right move x 900 to 1180, as in the table above; the size
    // is set back to 1024 x 768 at the end.
    Kest3::SetLogicalSize(1304, 768);
    qftest::TempDir dir;
    ArtFolder f(1024, 768);
    f.beginGroup("<name=corner snap=right>");
    f.addLayer("corner.png", "<panel>", 900, 10, solid(100, 20, 0xFFFF0000));
    f.endGroup();
    writeFolder(f, dir.path() / "wide");
    ScreenManager manager;
    manager.load(dir.str() + "/wide");
    auto* layer = dynamic_cast<Sub_Layer*>(manager.findControl("wide/corner")->object.get());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->pictures().at(0).x, 1180);
    Kest3::SetLogicalSize(1024, 768);
}

TEST(ScreenLoad, AMissingControlReadsNeutralAndChangesNothing) {
    qftest::TempDir dir;
    writeFolder(labelScreen("play"), dir.path() / "menu");
    ScreenManager manager;
    manager.load(dir.str() + "/menu");
    manager.setText("menu/play", "kept");
    qftest::CaptureStdout out;
    // Names tried: the screen alone, an unknown control, an unknown screen, empty, a leading slash
    // and a trailing slash; every read is neutral, every write ignored, nothing is printed and
    // attachCommands returns false.
    for (const char* name : {"menu", "menu/none", "ghost/play", "", "/play", "menu/"}) {
        EXPECT_FALSE(manager.isHidden(name)) << name;
        EXPECT_FALSE(manager.isDisabled(name)) << name;
        EXPECT_FALSE(manager.clicked(name)) << name;
        EXPECT_FALSE(manager.pressed(name)) << name;
        EXPECT_EQ(manager.getValue(name), 0.0f) << name;
        EXPECT_TRUE(manager.getText(name).empty()) << name;
        manager.hide(name);
        manager.disable(name);
        manager.setText(name, "changed");
        manager.setValue(name, 3);
        manager.setPressed(name, true);
        manager.changeLink(name, "elsewhere");
        EXPECT_FALSE(manager.attachCommands(name, Super_Control::LinkGeneral, "hide(menu/play)"));
    }
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(manager.getText("menu/play"), u"kept");
    EXPECT_FALSE(manager.isHidden("menu/play"));
    EXPECT_FALSE(manager.isDisabled("menu/play"));
}

TEST(ScreenLoad, TabSetRegistersPagesAndButtonsUnderTheSetsName) {
    qftest::TempDir dir;
    ArtFolder f(1024, 768);
    f.beginGroup("<tabs name=pages>");
    f.beginGroup("<radio name=ta tab_link=a>");
    f.addLayer("ta.png", "<normal>", 0, 0, solid(40, 20, 0xFFFFFFFF));
    f.endGroup();
    f.beginGroup("<radio name=tb tab_link=b>");
    f.addLayer("tb.png", "<normal>", 50, 0, solid(40, 20, 0xFFFFFFFF));
    f.endGroup();
    for (const char* page : {"a", "b"}) {
        for (int i = 0; i < 2; ++i) {
            const std::string name = std::string(page) + std::to_string(i);
            f.beginGroup("<label name=" + name + " tab=" + page + ">");
            f.addLayer(name + ".png", "<label>", 0, 40 + 30 * i, solid(40, 20, 0));
            f.endGroup();
        }
    }
    f.endGroup();
    writeFolder(f, dir.path() / "tabbed");
    ScreenManager manager;
    Screen* screen = manager.load(dir.str() + "/tabbed");
    // Pages and radios sit under the set's name; the page named a keeps a first and last index
    // whose difference is 1 for its two controls.
    ASSERT_EQ(screen->tabSets().size(), 1u);
    const TabSet& set = screen->tabSets()[0];
    EXPECT_EQ(set.name, "pages");
    ASSERT_EQ(set.pages.size(), 2u);
    EXPECT_EQ(set.pages[0].name, "a");
    EXPECT_EQ(set.pages[0].last - set.pages[0].first, 1);
    EXPECT_EQ(set.pages[1].name, "b");
    ASSERT_EQ(set.buttons.size(), 2u);
    EXPECT_EQ(set.buttons[1].page, "b");
    EXPECT_NE(manager.findControl("tabbed/pages/ta"), nullptr);
    // No radio here carries on, and the test expects controls of both pages to start hidden.
    EXPECT_TRUE(manager.isHidden("tabbed/pages/a/a0"));
    EXPECT_TRUE(manager.isHidden("tabbed/pages/b/b1"));
}

TEST(ScreenLoad, OptionsFileGivesGlobalStylesAndDefaultsOnce) {
    ASSERT_TRUE(guitest::startWindow());
    qftest::TempDir dir;
    ArtFolder options(1024, 768);
    guitest::addSettings(options, "global.png",
                         "<global fadein_time=0.5 fadeout_time=0.75 fadein=white fadeout=black sound_in=/in.ogg>");
    // A path beginning with a slash is joined to the options folder: /in.ogg becomes
    // menu/opts/in.ogg; color ff0000 is read as 0xFFFF0000.
    guitest::addSettings(options, "style.png", "<style=title font=/font.png data=/font.data color=ff0000 space_x=2>");
    writeFolder(options, dir.path() / "menu/opts");
    ASSERT_TRUE(guitest::writeTestFont(dir.str() + "/menu/opts"));
    ArtFolder f = labelScreen("play");
    guitest::addSettings(f, "screen.png", "<screen fadeout=white options_file=opts>");
    writeFolder(f, dir.path() / "menu/main");
    ArtFolder g = labelScreen("other");
    guitest::addSettings(g, "screen.png", "<screen options_file=missing_options>");
    writeFolder(g, dir.path() / "menu/second");

    ScreenManager manager;
    Screen* main = manager.load(dir.str() + "/menu/main");
    EXPECT_FLOAT_EQ(main->settings.fadeInTime, 0.5f);
    EXPECT_FLOAT_EQ(main->settings.fadeOutTime, 0.75f);
    // white is expected to read as 1.0 for both fade colours, the fade-out one from the screen's
    // own key, not the default black.
    EXPECT_EQ(main->settings.fadeInColour, 1.0f);
    EXPECT_EQ(main->settings.fadeOutColour, 1.0f) << "the screen's own key wins over the default";
    EXPECT_EQ(main->settings.soundIn, dir.str() + "/menu/opts/in.ogg");
    const TextStyle* title = main->styles().find("title");
    ASSERT_NE(title, nullptr) << "screens fall back to the global styles";
    EXPECT_EQ(title->fontPath, dir.str() + "/menu/opts/font.png");
    EXPECT_EQ(title->colour, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(title->space_x, 2.0f);
    EXPECT_NE(title->font, nullptr) << "global fonts load with the options file";

    qftest::CaptureStdout out;
    manager.load(dir.str() + "/menu/second");
    EXPECT_EQ(out.text(), "") << "the options file is read once per manager";
}

TEST(ScreenLoad, FontsAreSharedThroughTheCacheAndDroppedWhenNoScreenUsesThem) {
    ASSERT_TRUE(guitest::startWindow());
    qftest::TempDir dir;
    ASSERT_TRUE(guitest::writeTestFont(dir.str()));
    for (const char* name : {"one", "two"}) {
        ArtFolder f = labelScreen("text");
        // Style fonts are joined to the screen's folder as written.
        guitest::addSettings(f, "style.png", "<style=normal font=/../font.png data=/../font.data>");
        writeFolder(f, dir.path() / name);
    }
    const std::string png = dir.str() + "/font.png", data = dir.str() + "/font.data";
    ScreenManager manager;
    manager.goTo(dir.str() + "/one", true);
    guitest::frame(manager);
    EXPECT_EQ(manager.cache().fontUses(png, data), 1);
    const BitmapFont* first = manager.current()->styles().find("normal")->font.get();
    ASSERT_NE(first, nullptr);

    manager.goTo(dir.str() + "/two", true);
    guitest::frame(manager);
    EXPECT_EQ(manager.currentName(), "two");
    // After the switch the cache still holds one font with one use, and the new screen gets the
    // same font object back.
    EXPECT_EQ(manager.cache().fontUses(png, data), 1);
    EXPECT_EQ(manager.cache().fontCount(), 1u);
    EXPECT_EQ(manager.current()->styles().find("normal")->font.get(), first) << "not loaded again";

    // Only once the current screen is released does dropUnused remove the font.
    manager.current()->release();
    manager.cache().dropUnused();
    EXPECT_EQ(manager.cache().fontCount(), 0u);
}

TEST(ScreenLoad, FaultyFoldersLoadWhatTheyCanWithConsoleLines) {
    ASSERT_TRUE(guitest::startWindow());
    qftest::TempDir dir;
    ArtFolder f(1024, 768);
    // Two controls named twin: the first, with its unknown keys, is kept and the second is
    // reported as a duplicate.
    f.beginGroup("<label name=twin wobble=3 sparkle>");
    f.addLayer("twin1.png", "<label text=first>", 10, 10, solid(100, 20, 0));
    f.endGroup();
    f.beginGroup("<label name=twin>");
    f.addLayer("twin2.png", "<label text=second>", 10, 40, solid(100, 20, 0));
    f.endGroup();
    f.beginGroup("<name=empty_group>");
    f.endGroup();
    f.beginGroup("<name=lost>");
    f.addLayer("lost.png", "<panel>", 200, 200, solid(50, 50, 0xFF00FF00));
    f.endGroup();
    writeFolder(f, dir.path() / "bad");
    // The picture is deleted after writing, so the folder names a file that is no longer there.
    std::filesystem::remove(dir.path() / "bad/lost.png");

    ScreenManager manager;
    qftest::CaptureStdout out;
    manager.goTo(dir.str() + "/bad", true);
    std::vector<uint32_t> pixels = guitest::frameAndGrab(manager);
    const std::string lines = out.text();
    EXPECT_NE(lines.find("duplicate control name twin"), std::string::npos) << lines;
    EXPECT_EQ(manager.getText("bad/twin"), u"first");
    EXPECT_EQ(manager.findControl("bad/empty_group"), nullptr);
    // The ground is black, so an undrawn picture leaves black at its place.
    EXPECT_TRUE(guitest::nearRgb(pixels, 225, 225, 0x000000)) << "a missing picture draws nothing";

    qftest::CaptureStdout missing;
    manager.goTo(dir.str() + "/nowhere", true);
    guitest::frame(manager);
    // Going to a folder that does not exist still makes it current and prints exactly one line
    // naming the path.
    EXPECT_EQ(manager.currentName(), "nowhere") << "a broken link shows an empty screen";
    const std::string line = missing.text();
    EXPECT_NE(line.find(dir.str() + "/nowhere"), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

} // namespace
