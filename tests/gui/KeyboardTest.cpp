// The on-screen keyboard on a real window: a focused text box opens it, its keys type into the box
// through the engine's character queue, Enter closes it, long presses offer accents, symbol pages and
// languages switch, and the open panel takes the pointer from the screen below it.
#include <gtest/gtest.h>

#include "ControlScreens.h"
#include "GuiHarness.h"
#include "content/KeyboardFolder.h"
#include "engine/platform/Input.h"
#include "gui/ScreenManager.h"
#include "gui/Virtual_Keyboard.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

using guitest::solid;
using qfcontent::ArtFolder;

namespace {

// Colours as 0xAARRGGBB; kButton's alpha is masked off before it is compared with grabbed pixels.
constexpr uint32_t kGround = 0xFF102030, kField = 0xFFF0F0F0, kButton = 0xFFC02020;

class OnScreenKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(guitest::startWindow());
        qfcontent::FontFace face;
        ASSERT_TRUE(face.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24));
        // Builds the keyboard folder from a real font under the test folder, which cwd_ makes the
        // working folder, so the manager can find Data/Keyboard there.
        ASSERT_TRUE(qfcontent::writeKeyboardFolder(dir_.path() / "Data/Keyboard", face,
                                                   qfcontent::defaultKeyboardCharacters()));
        ArtFolder f = guitest::screenOnGround(kGround);
        // max=6 caps the box at six characters, and the keyboard takes that as its own limit.
        f.beginGroup("<textbox name=entry max=6>");
        f.addLayer("field.png", "<normal>", 100, 100, solid(400, 40, kField));
        f.addLayer("area.png", "<area>", 100, 100, solid(400, 40, 0));
        f.addLayer("label.png", "<label>", 110, 100, solid(380, 40, 0));
        f.endGroup();
        // Under the keyboard's panel once it is open.
        f.beginGroup("<button name=under>");
        f.addLayer("under.png", "<normal>", 0, 740, solid(40, 28, kButton));
        f.endGroup();
        ASSERT_TRUE(f.write(dir_.path() / "form"));
        manager_.setKeyboardEnabled(true);
        ASSERT_TRUE(guitest::showScreen(manager_, dir_.str() + "/form"));
        ASSERT_NE(keyboard(), nullptr) << "built from Data/Keyboard/ in the working folder";
    }

    // dynamic_cast yields null when the manager has no keyboard or one of another type; SetUp
    // asserts it is not null.
    Virtual_Keyboard* keyboard() { return dynamic_cast<Virtual_Keyboard*>(manager_.keyboard()); }

    void openByClickingTheBox() {
        // The click lands inside the text field, which spans x 100 to 500 and y 100 to 140.
        guitest::click(manager_, 300, 120);
        // The panel opens over several frames; up to 200 are allowed before the assert fails.
        for (int i = 0; i < 200 && keyboard()->panel() != Virtual_Keyboard::Panel::Open; ++i) guitest::frame(manager_);
        ASSERT_EQ(keyboard()->panel(), Virtual_Keyboard::Panel::Open);
    }

    void press(Virtual_Keyboard::KeyPlace place) {
        // A key absent from the current page or language fails here instead of clicking an empty
        // spot.
        ASSERT_TRUE(place.found);
        guitest::click(manager_, int(place.x), int(place.y));
    }
    void typeLetters(std::u16string_view letters) {
        // One click per letter, each click running four frames.
        for (char16_t c : letters) press(keyboard()->centreOfLetter(c));
    }
    void pressKey(KeyboardLayout::FunctionKey key) { press(keyboard()->centreOfFunctionKey(key)); }

    // The box reads the queue only while the pointer is off the panel, one character per update.
    std::u16string boxTextAfterLeavingThePanel() {
        // Moves the pointer to (300, 40), above the field and away from the panel, so the box
        // starts reading the queue.
        guitest::pointerMove(300, 40);
        // 25 updates at one character per update cover the six-character limit with room to spare.
        guitest::frames(manager_, 25);
        return manager_.getText("form/entry");
    }

    qftest::TempDir dir_;
    // Declared after dir_, so the folder exists before the working folder switches to it and is
    // removed only after this switch is undone.
    qftest::ScopedWorkingDir cwd_{dir_.path()};
    // Constructed after cwd_, so the manager starts with the temporary folder as its working
    // folder.
    ScreenManager manager_;
};

TEST_F(OnScreenKeyboard, KeysTypeIntoTheFocusedTextBoxAndEnterClosesThePanel) {
    EXPECT_TRUE(keyboard()->isClosed());
    openByClickingTheBox();
    typeLetters(u"hi");
    pressKey(KeyboardLayout::Shift);
    EXPECT_TRUE(keyboard()->caps());
    typeLetters(u"A");
    // The keyboard holds its own text; the box only catches up once the pointer leaves the panel.
    EXPECT_EQ(keyboard()->text(), u"hiA");
    EXPECT_EQ(boxTextAfterLeavingThePanel(), u"hiA");
    pressKey(KeyboardLayout::Backspace);
    EXPECT_EQ(keyboard()->text(), u"hi");
    pressKey(KeyboardLayout::Enter);
    EXPECT_TRUE(keyboard()->finished());
    // Closing takes frames after Enter; up to 200 are allowed.
    for (int i = 0; i < 200 && !keyboard()->isClosed(); ++i) guitest::frame(manager_);
    EXPECT_TRUE(keyboard()->isClosed());
    EXPECT_EQ(boxTextAfterLeavingThePanel(), u"hi");
}

TEST_F(OnScreenKeyboard, TheBoxLimitHoldsAndALongPressOffersAccents) {
    openByClickingTheBox();
    // Eight letters against max=6: the last two are dropped, leaving "abcdef".
    typeLetters(u"abcdefgh");
    EXPECT_EQ(keyboard()->text(), u"abcdef") << "the box's max is the keyboard's limit";
    // Two backspaces leave "abcd", making room for the accent.
    pressKey(KeyboardLayout::Backspace);
    pressKey(KeyboardLayout::Backspace);
    const Virtual_Keyboard::KeyPlace e = keyboard()->centreOfLetter(u'e');
    guitest::pointerDown(int(e.x), int(e.y));
    // Held down for kHoldUpdates plus five updates, past the long-press threshold, so the hint row
    // opens.
    guitest::frames(manager_, Virtual_Keyboard::kHoldUpdates + 5);
    ASSERT_TRUE(keyboard()->hintOpen());
    // The second variant offered for 'e'.
    const Virtual_Keyboard::KeyPlace accent = keyboard()->centreOfHint(1);
    ASSERT_TRUE(accent.found);
    // The pointer slides to the variant while still down, and releasing there picks it.
    guitest::pointerMove(int(accent.x), int(accent.y));
    guitest::frames(manager_, 2);
    guitest::pointerUp(int(accent.x), int(accent.y));
    guitest::frames(manager_, 2);
    EXPECT_FALSE(keyboard()->hintOpen());
    EXPECT_EQ(keyboard()->text(), u"abcd\u00E9") << "the variant takes the held letter's place";
    EXPECT_EQ(boxTextAfterLeavingThePanel(), u"abcd\u00E9");
}

TEST_F(OnScreenKeyboard, SymbolPagesAndLanguagesChangeWhatTheKeysShow) {
    openByClickingTheBox();
    // '1' is not on the letter page, so it cannot be found before Alt is pressed.
    EXPECT_FALSE(keyboard()->centreOfLetter(u'1').found);
    pressKey(KeyboardLayout::Alt);
    EXPECT_EQ(keyboard()->page(), Virtual_Keyboard::Symbols);
    typeLetters(u"1");
    pressKey(KeyboardLayout::Shift2);
    EXPECT_EQ(keyboard()->page(), Virtual_Keyboard::Symbols2);
    typeLetters(u"[");
    // Alt from the second symbol page goes straight back to letters.
    pressKey(KeyboardLayout::Alt);
    EXPECT_EQ(keyboard()->page(), Virtual_Keyboard::Letters);
    EXPECT_EQ(keyboard()->text(), u"1[");

    EXPECT_EQ(keyboard()->languageSection(), KeyboardCharacters::English);
    pressKey(KeyboardLayout::Globe);
    EXPECT_EQ(keyboard()->languageSection(), KeyboardCharacters::Spanish);
    // Two more Globe presses go from Spanish to French, so exactly one section lies between them
    // in the cycle.
    for (int i = 0; i < 2; ++i) pressKey(KeyboardLayout::Globe);
    EXPECT_EQ(keyboard()->languageSection(), KeyboardCharacters::French);
    typeLetters(u"az");
    EXPECT_EQ(keyboard()->text(), u"1[az");
    EXPECT_TRUE(keyboard()->centreOfLetter(u'w').found) << "the French third row";
}

TEST_F(OnScreenKeyboard, TheOpenPanelTakesThePointerFromTheScreen) {
    // Checked first with the panel closed, so the later false result comes from the panel and not
    // from the button.
    ASSERT_TRUE(guitest::clickSeen(manager_, "form/under", 20, 750, 20, 750))
        << "with the keyboard closed the button below takes clicks";

    openByClickingTheBox();
    // A grab after opening shows whether the panel is drawn over the button's pixel at (20, 750).
    std::vector<uint32_t> pixels = guitest::frameAndGrab(manager_);
    EXPECT_FALSE(guitest::nearRgb(pixels, 20, 750, kButton & 0xFFFFFF)) << "the panel covers the button";
    EXPECT_FALSE(guitest::clickSeen(manager_, "form/under", 20, 750, 20, 750));
}

TEST_F(OnScreenKeyboard, ABoxThatStartsFocusedOpensThePanelWhenPressed) {
    ArtFolder f = guitest::screenOnGround(kGround);
    f.beginGroup("<textbox name=ready focus max=4>");
    f.addLayer("ready_field.png", "<normal>", 100, 200, solid(400, 40, kField));
    f.addLayer("ready_area.png", "<area>", 100, 200, solid(400, 40, 0));
    f.addLayer("ready_label.png", "<label>", 110, 200, solid(380, 40, 0));
    f.endGroup();
    ASSERT_TRUE(f.write(dir_.path() / "ready"));
    // The same manager switches to a second screen, so the keyboard built in SetUp is reused.
    manager_.goTo(dir_.str() + "/ready", true);
    guitest::frame(manager_);
    ASSERT_EQ(manager_.currentName(), "ready");
    guitest::frame(manager_);  // the switch blocks the button until an update has seen it up
    // The click lands inside the field, which spans x 100 to 500 and y 200 to 240.
    guitest::click(manager_, 300, 220);
    for (int i = 0; i < 200 && keyboard()->panel() != Virtual_Keyboard::Panel::Open; ++i) guitest::frame(manager_);
    ASSERT_EQ(keyboard()->panel(), Virtual_Keyboard::Panel::Open);
    typeLetters(u"abcdef");
    // With max=4, six letters leave only the first four.
    EXPECT_EQ(keyboard()->text(), u"abcd") << "the box's max is the keyboard's limit";
}

TEST(OnScreenKeyboardSetup, NoLanguageOrNoFolderGivesNoKeyboard) {
    qftest::CaptureStdout out;
    // A language of 0 makes init fail and print a console message.
    Virtual_Keyboard none;
    EXPECT_FALSE(none.init(0, "Data/Keyboard", 0));
    EXPECT_NE(out.text().find("<Irsena mowi> Nie wybrano zadnego jezyka!"), std::string::npos) << out.text();
    qftest::TempDir empty;
    Virtual_Keyboard missing;
    // A valid language with an empty folder also fails, and the keyboard stays closed.
    EXPECT_FALSE(missing.init(Virtual_Keyboard::English, empty.str(), 0));
    EXPECT_TRUE(missing.isClosed());
    // update, draw and isOver still run on a keyboard whose init failed, and it reports the point
    // as not over it.
    missing.update(10, 10, 1);
    missing.draw();
    EXPECT_FALSE(missing.isOver(10, 760));
}

} // namespace
