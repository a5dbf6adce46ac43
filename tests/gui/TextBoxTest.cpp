// Text boxes fed with typed characters and pointer presses through the engine's input pipeline.
#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "engine/platform/Input.h"
#include "gui/ScreenManager.h"
#include "gui/Sub_TextBox.h"
#include "support/TempDir.h"

using guitest::solid;
using qfcontent::ArtFolder;

namespace {

// Each test starts from an open window and cleared input state; `write` builds a one-group art
// folder in the test's temporary folder, and the tests then reach its box as "box/entry".
class TextBox : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(guitest::startWindow());
        // Input is cleared so that no character or press left from an earlier test reaches this
        // one.
        Kest3::ResetInputForTesting();
    }
    // A text box with its area at (100, 100) - (400, 140).
    std::string write(const std::string& keys) {
        ArtFolder f(1024, 768);
        // `keys` are spliced into the group's tag, so "max=8 force" becomes attributes of the text
        // box itself.
        f.beginGroup("<textbox name=entry " + keys + ">");
        f.addLayer("field.png", "<normal>", 100, 100, solid(300, 40, 0xFFF0F0F0));
        f.addLayer("area.png", "<area>", 100, 100, solid(300, 40, 0));
        f.addLayer("label.png", "<label align=middle>", 110, 100, solid(280, 40, 0));
        f.endGroup();
        EXPECT_TRUE(f.write(dir_.path() / "box"));
        // Returns the same folder that `f.write` was given, as a string for `goTo`.
        return dir_.str() + "/box";
    }
    // A frame runs after each character, so the box sees them one at a time and in order.
    void type(ScreenManager& manager, std::u16string_view text) {
        for (char16_t c : text) {
            guitest::typeCharacter(c);
            guitest::frame(manager);
        }
    }
    qftest::TempDir dir_;
};

TEST_F(TextBox, TakesTypedCharactersUpToItsMaximumAndBackspaceBelowIt) {
    ScreenManager manager;
    manager.goTo(write("max=8 force"), true);
    guitest::frame(manager);
    // Ten characters against max=8: the box keeps "abcdefgh", and "ij" finds it full.
    type(manager, u"abcdefghij");
    EXPECT_EQ(manager.getText("box/entry"), u"abcdefgh");
    type(manager, u"\b");
    EXPECT_EQ(manager.getText("box/entry"), u"abcdefg");
    // After the backspace there are seven characters; \x01 adds none, 'x' makes eight, and 'y' is
    // refused.
    type(manager, u"\x01xy");
    EXPECT_EQ(manager.getText("box/entry"), u"abcdefgx") << "control characters are not text";
}

TEST_F(TextBox, ClickingFocusesAndClickingOutsideUnfocusesUnlessForced) {
    struct Case {
        const char* keys;
        int afterOutside;
    };
    // Without "force", a click outside leaves the box NotFocused; with "force", the box stays
    // Forced and keeps taking text.
    for (const Case& c : {Case{"", Sub_TextBox::NotFocused}, Case{"force", Sub_TextBox::Forced}}) {
        ScreenManager manager;
        manager.goTo(write(c.keys), true);
        guitest::frame(manager);
        auto* box = dynamic_cast<Sub_TextBox*>(manager.findControl("box/entry")->object.get());
        ASSERT_NE(box, nullptr);
        // A forced box takes text from the start, so only the unforced case goes through the click
        // that focuses it.
        if (box->focus() != Sub_TextBox::Forced) {
            type(manager, u"z");
            EXPECT_EQ(manager.getText("box/entry"), u"") << "not focused yet";
            // 'q' is queued with no frame before the click, so it reaches the box in the same
            // frame as the focus, and the test expects it dropped.
            guitest::typeCharacter(u'q');
            guitest::click(manager, 200, 120);
            EXPECT_EQ(box->focus(), Sub_TextBox::Focused);
            EXPECT_EQ(manager.getText("box/entry"), u"") << "what was typed before the focus is dropped";
        }
        type(manager, u"ok");
        EXPECT_EQ(manager.getText("box/entry"), u"ok") << c.keys;
        guitest::click(manager, 600, 400);
        EXPECT_EQ(box->focus(), c.afterOutside) << c.keys;
        type(manager, u"!");
        EXPECT_EQ(manager.getText("box/entry"), c.afterOutside == Sub_TextBox::Forced ? u"ok!" : u"ok") << c.keys;
        // Each case makes a new manager, so input is cleared between cases as well.
        Kest3::ResetInputForTesting();
    }
}

} // namespace
