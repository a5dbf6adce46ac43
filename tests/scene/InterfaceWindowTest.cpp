// The interface in a real window: built from a folder on disk, driven by pointer and key input through
// the engine's input pipeline, judged by its state and by the pixels it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "InterfaceFixture.h"
#include "content/ArtFolder.h"
#include "content/Utf16Text.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "engine/render/Render.h"
#include "game/LanguageTable.h"
#include "game/ShellGlobals.h"
#include "game/scene/SceneInterface.h"
#include "game/scene/SceneObject.h"
#include "support/RenderSession.h"
#include "support/CaptureStdout.h"
#include "support/DrivenInput.h"
#include "text/BitmapFont.h"
#include "ximage/PsdLayerList.h"
#include "support/BuiltDemo.h"

namespace {

using namespace scenetest;
using namespace qftest;
using RUV::ElementKind;
using RUV::SceneInterface;
using L = Layout;

// Each test gets a fresh temporary game folder with the fixture interface loaded from data/iface.
// SetUp order matters: the folder is written before the working directory moves into it, so
// Data/... paths resolve; the language table, font, text colour, hint base and input are globals
// and are reset here; and the fake clock starts at 100000 ms before the load, so the load and
// every later frame read fake time.
class InterfaceWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(qftest::startRender());
        writeInterfaceGame(root);
        cwd = std::make_unique<qftest::ScopedWorkingDir>(root.path());
        RUV::GlobalLanguageTable().setFileName("Data/lang.txt");
        RUV::GlobalFont().load("Data/font.png", "Data/font.data");
        RUV::DefaultTextColour() = 0xFFFFFFFF;
        RUV::HintChargeBase() = 0;
        Kest3::ResetInputForTesting();
        startFakeClock(100000);
        iface.load("iface", "", u"Chapter", false, "", nullptr);
        waitForPictures();
    }
    void TearDown() override {
        // Stopping every sound waits on the clock, so the real one must run again first.
        stopFakeClock();
        iface.destroy();
        RUV::HintChargeBase() = 0;
        Kest3::ResetInputForTesting();
    }
    // The background loader reads the pictures on its own thread and hands their textures over to
    // the main thread's frames.
    void waitForPictures() {
        // Up to 1000 tries 5 ms apart, about five seconds; each try draws a cleared frame so the
        // main thread can take finished textures over. Elements without an image count as ready.
        for (int tries = 0; tries < 1000; ++tries) {
            bool ready = true;
            for (const auto& e : iface.elements())
                ready = ready && (!e->image() || e->image()->IsReady());
            if (ready)
                return;
            qftest::clearScreen();
            Kest3::SleepMs(5);
        }
        FAIL() << "interface pictures never arrived";
    }
    // One frame: input step, then update and draw; the pixels when asked.
    std::vector<uint32_t> frame(int64_t advanceMs = 16) {
        // The clock moves first, so this frame's update sees the new time; frame(0) draws without
        // letting any slide or charge advance.
        advanceClock(advanceMs);
        qftest::clearScreen();
        Kest3::BeginFrame();
        iface.overInterface();
        iface.frame();
        return qftest::endFrameAndGrab();
    }
    void click(int x, int y) {
        // Pressed for one frame, released for the next, then one more frame with no change, so
        // press and release each reach the interface in their own input step.
        pointerAt(x, y, true);
        frame();
        pointerAt(x, y, false);
        frame();
        pointerAt(x, y, false);
        frame();
    }
    // 300 ms outlasts a 250 ms slide, and the extra frame draws the pane at rest.
    void settle() { frame(300); frame(); }
    // Replaces the fixture interface with `folder`, written as data/<name>.
    void reload(const qfcontent::ArtFolder& folder, const std::string& name) {
        ASSERT_TRUE(folder.write(root.path() / "data" / name));
        stopFakeClock();  // the reload stops every sound, which waits on the clock
        {
            qftest::CaptureStdout quiet;
            iface.load(name, "", u"", false, "", nullptr);
        }
        startFakeClock(200000);
        waitForPictures();
    }
    // Pixels of text drawn over the to-find panel.
    static int litPixels(const std::vector<uint32_t>& screen, int x, int y, int w, int h) {
        // Any pixel farther than 24 from the background colour counts as lit, so an empty
        // rectangle gives 0.
        int lit = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                lit += qftest::near(qftest::at(screen, i, j), qftest::unpack(0xFFA04020), 24) ? 0 : 1;
        return lit;
    }

    // Members are destroyed in reverse order: iface first, then cwd restores the working
    // directory, and only then is root's folder removed.
    qftest::TempDir root;
    std::unique_ptr<qftest::ScopedWorkingDir> cwd;
    SceneInterface iface;
};

TEST_F(InterfaceWindow, LayersBecomeElementsOfTheirKindAndPane) {
    // Pairs each element's kind and name with its flags masked to the pane bits; a set makes the
    // comparison independent of element order.
    std::set<std::tuple<int, std::string, uint32_t>> got;
    for (const auto& e : iface.elements())
        got.insert({e->kind, e->name, e->flags & 0x1F00u});
    using namespace RUV::ObjectFlag;
    const std::set<std::tuple<int, std::string, uint32_t>> want = {
        {int(ElementKind::Static), "bar", PaneToFind},
        {int(ElementKind::Counter), "counter", PaneToFind},
        {int(ElementKind::ToFindOne), "tofind_one", PaneToFind},
        {int(ElementKind::HintBar), "up", PaneToFind},
        {int(ElementKind::HintText), "hint", PaneToFind},
        {int(ElementKind::Button), "showbar", 0},
        {int(ElementKind::Static), "popup", PanePopup},
        {int(ElementKind::PopupBox), "popup", PanePopup},
        {int(ElementKind::Confirm), "yes", PanePopup},
        {int(ElementKind::ConfirmPressed), "yes", PanePopup},
        {int(ElementKind::Confirm), "no", PanePopup},
        {int(ElementKind::Static), "box", PaneDialog},
        {int(ElementKind::DialogBox), "dialog", PaneDialog},
        {int(ElementKind::Portrait), "keeper", PaneDialog},
        {int(ElementKind::Person), "anna", PaneDialog},
        {int(ElementKind::ItemSlot), "1", PaneInventory},
        {int(ElementKind::ItemSlot), "2", PaneInventory},
        {int(ElementKind::Static), "page2", PaneHelp},
        {int(ElementKind::Arrow), "left", 0},
        {int(ElementKind::Animation), "fx_found", 0},
    };
    EXPECT_EQ(got, want) << "help settings make no element, another set's help layer and invisible layers are dropped";
    EXPECT_EQ(iface.name(), "iface");
    EXPECT_EQ(iface.paneState(SceneInterface::ToFind), RUV::InterfacePane::Shown);
    EXPECT_EQ(iface.paneState(SceneInterface::InventoryPane), RUV::InterfacePane::Shown)
        << "a locked inventory does not slide out at load";
    EXPECT_EQ(iface.pane(SceneInterface::ToFind).direction, RUV::InterfacePane::Down);
    // The to-find pane slides by its height to the screen's edge, 768 - 640 = 128; the fading
    // popup's distance is 255, the whole alpha range.
    EXPECT_EQ(iface.pane(SceneInterface::ToFind).distance, 768 - L::barTop);
    EXPECT_EQ(iface.pane(SceneInterface::Popup).distance, 255);
}

TEST_F(InterfaceWindow, EscapeOpensThePopupAndYesLeaves) {
    // Key code 27, held for one frame and then let go.
    pressKey(27, true);
    frame();
    pressKey(27, false);
    EXPECT_EQ(iface.paneState(SceneInterface::Popup), RUV::InterfacePane::SlidingIn);
    auto screen = frame(300);
    EXPECT_TRUE(qftest::near(qftest::at(screen, L::popupX + 5, L::popupY + 200), qftest::unpack(0xFF2020A0), 4))
        << "the popup panel is drawn once faded in";

    // No only closes the popup; settle lets it finish fading to Hidden.
    click(L::noX + 10, L::noY + 10);
    EXPECT_FALSE(iface.leaveFlag());
    settle();
    EXPECT_EQ(iface.paneState(SceneInterface::Popup), RUV::InterfacePane::Hidden);
    screen = frame();
    EXPECT_FALSE(qftest::near(qftest::at(screen, L::popupX + 5, L::popupY + 200), qftest::unpack(0xFF2020A0), 4));

    // openPopup opens the same pane as the key, for the second round with yes.
    iface.openPopup();
    settle();
    click(L::yesX + 10, L::yesY + 10);
    EXPECT_TRUE(iface.leaveFlag());
}

TEST_F(InterfaceWindow, EscapeDoesNothingWhileAModalPaneIsOpen) {
    // A queued line brings the dialog pane up within one frame, and while it is open the key
    // leaves the popup hidden.
    iface.queueLine(u"Hello", "anna");
    frame();
    ASSERT_NE(iface.paneState(SceneInterface::Dialog), RUV::InterfacePane::Hidden);
    pressKey(27, true);
    frame();
    pressKey(27, false);
    EXPECT_EQ(iface.paneState(SceneInterface::Popup), RUV::InterfacePane::Hidden);
}

TEST_F(InterfaceWindow, HintButtonUsesHalfTheChargeOnlyAboveHalf) {
    struct Case {
        const char* name;
        int charge;
        bool wantRequest;
        int wantCharge;
    };
    // Taking a hint needs more than half the charge: 51 leaves 1 and 100 leaves 50, while 49 takes
    // nothing and only closes the panes.
    const Case cases[] = {{"49 only closes the panes", 49, false, 49}, {"51 takes 50", 51, true, 1},
                          {"full takes 50", 100, true, 50}};
    for (const Case& c : cases) {
        // Clears any request left from the previous case, then shows the to-find pane, which holds
        // the hint text being clicked.
        iface.refundHint();
        settle();
        iface.slideIn(SceneInterface::ToFind);
        settle();
        iface.setHint(c.charge);
        click(L::hintTextX + 10, L::hintTextY + 10);
        EXPECT_EQ(iface.hintRequested(), c.wantRequest) << c.name;
        // refundHint ends the pending request, but as the expected charges show, the 50 taken is
        // not given back.
        iface.refundHint();
        EXPECT_EQ(iface.hintCharge(), c.wantCharge) << c.name;
        // In every case the click also starts sliding the to-find pane out.
        EXPECT_EQ(iface.paneState(SceneInterface::ToFind), RUV::InterfacePane::SlidingOut) << c.name;
    }
}

TEST_F(InterfaceWindow, HintBarShowsTheChargeFromTheBottom) {
    // frame(0) adds no charge time, so the bar is drawn at exactly 50, filled from its bottom edge
    // up.
    iface.setHint(50);
    const auto screen = frame(0);
    const int x = L::hintBarX + L::hintBarW / 2;
    EXPECT_TRUE(qftest::near(qftest::at(screen, x, L::hintBarY + L::hintBarH - 5), qftest::unpack(0xFF20C020), 4));
    EXPECT_TRUE(qftest::near(qftest::at(screen, x, L::hintBarY + 5), qftest::unpack(0xFFA04020), 4))
        << "the empty half shows the panel behind it";
}

// A flat bar filling sideways shows a low charge: 10 percent of its 8-pixel height is no pixel at all,
// but 10 percent of its 100-pixel length is ten.
TEST_F(InterfaceWindow, AFlatSidewaysHintBarShowsALowCharge) {
    constexpr int barX = 200, barW = 100, barH = 8;
    struct Case {
        const char* fill;
        int y;
        int wantLeft;  // the filled tenth: the right end for a bar growing leftward, else the left end
    };
    // bar=left grows leftward, so its lit tenth is x 290..299; bar=right grows from x 200; each
    // box holds 10 x 8 = 80 pixels.
    const Case cases[] = {{"left", 300, barX + barW - 10}, {"right", 400, barX}};
    qfcontent::ArtFolder f(1024, 768);
    for (const Case& c : cases)
        f.addLayer(std::string(c.fill) + ".png", std::string("<bar=") + c.fill + " hint tofind>", barX, c.y,
                   qfcontent::Image(barW, barH, kHintBar));
    reload(f, "flatbars");
    iface.setHint(10);
    const auto screen = frame(0);
    for (const Case& c : cases)
        EXPECT_EQ(qftest::findColour(screen, {0x20, 0xC0, 0x20}, barX - 10, c.y - 10, barW + 20, barH + 20),
                  (qftest::ColourBox{c.wantLeft, c.y, c.wantLeft + 9, c.y + barH - 1, 10 * barH}))
            << c.fill;
}

// Art drawn on a document larger than the screen still slides by the screen: half-way through its
// slide a pane has gone half the way between its place and the screen's edge.
TEST_F(InterfaceWindow, PanesSlideByTheScreensSizeNotTheirDocuments) {
    qfcontent::ArtFolder f(1280, 960);
    f.addLayer("bar.png", "<static=bar tofind=down>", 0, 640, qfcontent::Image(1024, 128, kToFindPanel));
    f.addLayer("side.png", "<static=side popup=right>", 624, 100, qfcontent::Image(400, 300, kPopupPanel));
    reload(f, "largedoc");
    // Both start sliding together, and the single 125 ms frame takes each halfway.
    iface.slideOut(SceneInterface::ToFind);
    iface.slideIn(SceneInterface::Popup);
    const auto screen = frame(125);
    struct Case {
        const char* pane;
        qftest::Rgba colour;
        qftest::ColourBox want;
    };
    // The popup's place ends at x 1024, the screen's edge, so half its slide is 200 pixels and it
    // shows from 824; sliding by the 1280-wide document instead would put it at 624 + 328 = 952.
    const Case cases[] = {
        {"to-find, leaving downward: 64 of 128 pixels out", {0x20, 0x40, 0xA0}, {0, 704, 1023, 767, 1024 * 64}},
        {"popup, entering from the right: 200 of 400 pixels in", {0xA0, 0x20, 0x20}, {824, 100, 1023, 399, 200 * 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qftest::findColour(screen, c.colour, 0, 0, 1024, 768), c.want) << c.pane;
}

TEST_F(InterfaceWindow, AShowButtonStaysDisabledWhileItsPaneSlides) {
    // Finds the Button element; throwing ends the test if the show layer did not become one.
    auto button = [&]() -> const RUV::SceneObject& {
        for (const auto& e : iface.elements())
            if (e->kind == int(ElementKind::Button))
                return *e;
        throw std::logic_error("no button");
    };
    frame();
    EXPECT_FALSE(button().has(RUV::ObjectFlag::Active)) << "the to-find pane is shown";
    iface.slideOut(SceneInterface::ToFind);
    // 100 ms into the 250 ms slide, then 200 ms more to finish it and one frame to see the hidden
    // state.
    frame(100);
    EXPECT_FALSE(button().has(RUV::ObjectFlag::Active)) << "sliding";
    frame(200);
    frame();
    EXPECT_TRUE(button().has(RUV::ObjectFlag::Active)) << "hidden";
    click(L::showButtonX + 5, L::showButtonY + 5);
    EXPECT_EQ(iface.paneState(SceneInterface::ToFind), RUV::InterfacePane::SlidingIn);
}

TEST_F(InterfaceWindow, QueuedLinesPopUpOneAfterAnother) {
    // Lines wait in order; the first comes up in the first frame with its speaker's portrait.
    iface.queueLine(u"First", "anna");
    iface.queueLine(u"Second", "keeper");
    frame();
    ASSERT_EQ(iface.dialogQueue().current, 0);
    EXPECT_EQ(iface.portrait(), "anna") << "the speaker's portrait comes up";
    settle();
    // Closing the dialog box is what moves the queue on to the second line.
    iface.slideOut(SceneInterface::Dialog);
    settle();
    EXPECT_EQ(iface.dialogQueue().current, 1) << "closing the box with a line queued shows it at once";
    EXPECT_NE(iface.paneState(SceneInterface::Dialog), RUV::InterfacePane::Hidden);
}

TEST_F(InterfaceWindow, TheOneEntryDisplayWaitsForAnEntry) {
    auto screen = frame();
    EXPECT_EQ(litPixels(screen, L::oneEntryX, L::oneEntryY, 300, 40), 0) << "an empty list shows nothing";
    PsdLayer layer;
    layer.name = "<tofind=shell>";
    RUV::SceneObject shell(2, "shell", {}, layer, RUV::ObjectFlag::Active);
    // The 1000 ms frame after adding gives the entry time to appear; its text and the 0/1 counter
    // use the fixture font's glyphs.
    iface.toFindAdd(shell, u"SHELL");
    frame();
    screen = frame(1000);
    EXPECT_GT(litPixels(screen, L::oneEntryX, L::oneEntryY, 300, 40), 20);
    EXPECT_GT(litPixels(screen, L::counterX, L::counterY, 120, 40), 10) << "the counter 0/1";
    // After removal, 2000 ms of frames outlast the entry's fade.
    iface.toFindRemove(shell);
    frame(1000);
    screen = frame(1000);
    EXPECT_EQ(litPixels(screen, L::oneEntryX, L::oneEntryY, 300, 40), 0) << "the found entry fades out";
}

TEST_F(InterfaceWindow, ItemsEnterTheInventoryAndLeaveWhenUsedUp) {
    PsdLayer keyLayer;
    keyLayer.width = keyLayer.height = 40;
    ParamList keyParams;
    keyParams.parse("<inv id=key uses=2>");
    // An inventory item with two uses; the interface takes ownership when it is adopted, and the
    // raw pointer is kept only to check the same object later.
    auto key = std::make_unique<RUV::SceneObject>(6, "key", keyParams, keyLayer, RUV::ObjectFlag::OwnImage);
    RUV::SceneObject* keyElement = key.get();
    iface.adoptItem(std::move(key));
    // addItem goes by the adopted picture's name, so only key can be added, and only once.
    EXPECT_FALSE(iface.addItem("rope", u"Rope")) << "no item picture of that name";
    EXPECT_TRUE(iface.addItem("key", u"Key"));
    EXPECT_FALSE(iface.addItem("key", u"Key"));
    EXPECT_TRUE(keyElement->has(RUV::ObjectFlag::Visible));
    // The single item sits in slot 1, so a click on slot 2 selects nothing.
    click(L::slot2X + 5, L::slotY + 5);
    EXPECT_EQ(iface.selectedItem(), nullptr) << "slot 2 holds nothing";
    click(L::slot1X + 5, L::slotY + 5);
    ASSERT_EQ(iface.selectedItem(), keyElement);
    // Each consumeUse spends one of the two uses; the last one also deselects and hides the item.
    iface.consumeUse();
    EXPECT_EQ(iface.selectedItem(), keyElement) << "one use left";
    iface.consumeUse();
    EXPECT_EQ(iface.selectedItem(), nullptr);
    EXPECT_FALSE(keyElement->has(RUV::ObjectFlag::Visible));
}

TEST_F(InterfaceWindow, HelpPagesComeFromTheHelpSettings) {
    qftest::CaptureStdout out;
    iface.showHelp();
    EXPECT_NE(out.text().find("helpCurrentPage przy wyswietlaniu helpa 1 raz:0"), std::string::npos);
    EXPECT_EQ(iface.helpPage(), 1);
    // setHelp with a set name other than guide, the fixture's help lang, leaves the page at 1.
    iface.setHelp("kurz", 2);
    EXPECT_EQ(iface.helpPage(), 1);
}

// A help book of three pages: the settings layer names the page count and the texts' key prefix, each
// page has its own picture, and the paging buttons step through them within 1..3.
TEST_F(InterfaceWindow, TheHelpBookShowsEachPagesPictureAndTextAsThePlayerPages) {
    constexpr int pictureX = 140, pictureY = 140, textX = 200, textY = 300, textW = 400, textH = 60;
    constexpr int openX = 800, openY = 10, nextX = 600, backX = 120, stepY = 450;
    const qftest::Rgba pageColours[] = {{192, 32, 32}, {32, 192, 32}, {32, 32, 192}};
    qfcontent::ArtFolder f(1024, 768);
    f.addLayer("settings.png", "<pages=3 lang=guide help>", 0, 0, qfcontent::Image(1, 1));
    f.addLayer("book.png", "<static=book help=fade>", 100, 100, qfcontent::Image(600, 420, 0xFF202020));
    for (int page = 1; page <= 3; ++page)
        f.addLayer("page" + std::to_string(page) + ".png", "<static help page=" + std::to_string(page) + ">", pictureX,
                   pictureY, qfcontent::Image(40, 40, qfcontent::argb(255, pageColours[page - 1].r, pageColours[page - 1].g,
                                                                     pageColours[page - 1].b)));
    f.addLayer("text.png", "<textarea=helptext help>", textX, textY, qfcontent::Image(textW, textH));
    f.addLayer("next.png", "<scroll=next_help help>", nextX, stepY, qfcontent::Image(60, 40, 0xFF808080));
    f.addLayer("back.png", "<scroll=back_help help>", backX, stepY, qfcontent::Image(60, 40, 0xFF808080));
    f.addLayer("open.png", "<button=help>", openX, openY, qfcontent::Image(40, 40, 0xFF808080));
    // Texts of growing width, so the page shown can be told by how far its text reaches.
    qfcontent::writeUtf16LeText(root.path() / "Data" / "lang.txt",
                                "[help]\n<guide_1>AA^ <guide_2>AAAAAA^ <guide_3>AAAAAAAAAAAA^ <helptext_1>WRONG^\n"
                                "[/help]\n");
    // The game loads the "help" section once, at start-up.
    RUV::LanguageTable& texts = RUV::GlobalLanguageTable();
    texts.readFile();
    texts.loadSection("help");
    texts.releaseFile();
    reload(f, "helpbook");

    // The rightmost column of the text box holding a white pixel, -1 for none.
    const auto textReach = [&](const std::vector<uint32_t>& screen) {
        // The rightmost column in the text box holding a pixel within 60 of white; longer page
        // texts reach farther right.
        int reach = -1;
        for (int y = textY; y < textY + textH; ++y)
            for (int x = textX; x < textX + textW; ++x)
                if (qftest::near(screen, x, y, {255, 255, 255}, 60)) reach = std::max(reach, x);
        return reach;
    };
    // Reads the centre of the 40 x 40 page picture and returns the page whose colour matches
    // within 6, or 0 when none does.
    const auto pageShown = [&](const std::vector<uint32_t>& screen) {
        for (int page = 1; page <= 3; ++page)
            if (qftest::near(screen, pictureX + 20, pictureY + 20, pageColours[page - 1], 6)) return page;
        return 0;
    };

    // The help button opens the help pane, and settle lets its fade finish before the pixels are
    // read.
    click(openX + 20, openY + 20);
    settle();
    auto screen = frame();
    ASSERT_EQ(iface.paneState(SceneInterface::Help), RUV::InterfacePane::Shown);
    EXPECT_EQ(pageShown(screen), 1);
    int reach = textReach(screen);
    EXPECT_GT(reach, textX) << "page 1 has its text";

    // Next, next, next (refused at the last page), then back.
    const struct Step {
        int x;
        int wantPage;
    } steps[] = {{nextX, 2}, {nextX, 3}, {nextX, 3}, {backX, 2}};
    // reaches[0] is page 1; each step below adds the reach of the page it lands on.
    std::vector<int> reaches = {reach};
    for (const Step& step : steps) {
        // Clicks land at x + 30, y + 20, the middle of the 60 x 40 paging buttons.
        click(step.x + 30, stepY + 20);
        settle();
        screen = frame();
        EXPECT_EQ(iface.helpPage(), step.wantPage);
        EXPECT_EQ(pageShown(screen), step.wantPage) << "the page's own picture, and no other";
        reaches.push_back(textReach(screen));
    }
    EXPECT_GT(reaches[1], reaches[0] + 10) << "page 2's text is longer than page 1's";
    EXPECT_GT(reaches[2], reaches[1] + 10) << "page 3's text is longer than page 2's";
    EXPECT_EQ(reaches[3], reaches[2]) << "no page past the last";
    EXPECT_EQ(reaches[4], reaches[1]) << "back to page 2's text";
    // The section is dropped from the global table again, so later tests start without it.
    texts.unloadSection("help");
}

TEST_F(InterfaceWindow, EffectsAreCopiesOfTheNamedAnimation) {
    // Effects are looked up by animation name; the fixture has no fx_hint, so none is made, while
    // a copy of fx_found starts unpaused.
    EXPECT_EQ(iface.createEffect("fx_hint", 0, 0, 10, 10), nullptr);
    auto effect = iface.createEffect("fx_found", 100, 200, 40, 30);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->paused, 0);
}

TEST_F(InterfaceWindow, AMissingFolderGivesAnInterfaceWithoutPanes) {
    // With no folder the load reports that it has no layers and no popup pane; every call after
    // that must go through without effect on an interface with no elements.
    stopFakeClock();  // the reload stops every sound, which waits on the clock
    qftest::CaptureStdout out;
    iface.load("nothing/here", "", u"", false, "", nullptr);
    EXPECT_TRUE(iface.elements().empty());
    EXPECT_NE(out.text().find("has no layers"), std::string::npos);
    EXPECT_NE(out.text().find("Interface data/nothing/here has no popup pane: it stays closed"), std::string::npos);
    EXPECT_FALSE(iface.overInterface());
    iface.openPopup();
    EXPECT_FALSE(iface.modalOpen()) << "an invisible popup would hold every click of the scene";
    frame(0);
    iface.queueLine(u"Nobody sees this", "");
    iface.useHint(false);
    EXPECT_FALSE(iface.addItem("key", u"Key"));
}

} // namespace

namespace {

// The demo's own interface, as the builder writes it, gives the scenes every pane.
TEST_F(InterfaceWindow, TheDemoInterfaceCarriesEveryPane) {
    qftest::TempDir demo;
    const std::string failure = qftest::copyBuiltDemo(demo.path());
    ASSERT_TRUE(failure.empty()) << failure;
    stopFakeClock();  // the reload stops every sound, which waits on the clock
    qftest::ScopedWorkingDir inDemo(demo.path());
    iface.load("Interface", "", u"", false, "lighthouse", nullptr);

    // perPane counts elements by shifting PaneToFind by the pane index, so this relies on the pane
    // flags being consecutive bits in pane order.
    int perPane[SceneInterface::kPaneCount] = {};
    std::multiset<int> kinds;
    for (const auto& e : iface.elements()) {
        kinds.insert(e->kind);
        for (int p = 0; p < SceneInterface::kPaneCount; ++p)
            perPane[p] += (e->flags & (RUV::ObjectFlag::PaneToFind << p)) ? 1 : 0;
    }
    for (int p = 0; p < SceneInterface::kPaneCount; ++p)
        EXPECT_GT(perPane[p], 0) << "pane " << p;
    for (ElementKind k : {ElementKind::HintBar, ElementKind::HintText, ElementKind::Counter, ElementKind::ToFindGrid,
                          ElementKind::MenuText, ElementKind::HelpText, ElementKind::PopupBox, ElementKind::DialogBox,
                          ElementKind::HelpBox, ElementKind::Portrait, ElementKind::Chapter, ElementKind::Scroll,
                          ElementKind::InventoryTitle, ElementKind::ToFindTitle})
        EXPECT_GT(kinds.count(int(k)), 0u) << int(k);
    EXPECT_EQ(kinds.count(int(ElementKind::ItemSlot)), 3u);
    EXPECT_EQ(kinds.count(int(ElementKind::Arrow)), 4u);
    // Both effect animations exist in the demo, while the fixture has only fx_found.
    EXPECT_NE(iface.createEffect("fx_found", 0, 0, 40, 40), nullptr);
    EXPECT_NE(iface.createEffect("fx_hint", 0, 0, 40, 40), nullptr);
}

} // namespace
