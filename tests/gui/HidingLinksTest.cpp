// Links that hide the control they belong to, or each other: hiding updates a control once more and
// runs its links, and a control already being updated is not updated again inside that update.
#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "gui/ScreenManager.h"
#include "support/TempDir.h"

using guitest::solid;
using qfcontent::ArtFolder;

namespace {

TEST(HidingLinks, AControlHidingItselfOrTwoHidingEachOtherEndWithBothHidden) {
    ASSERT_TRUE(guitest::startWindow());
    qftest::TempDir dir;
    ArtFolder f(1024, 768);
    for (const char* name : {"self", "first", "second", "witness"}) {
        f.beginGroup(std::string("<label name=") + name + ">");
        f.addLayer(std::string(name) + ".png", "<label text=shown>", 10, 10, solid(100, 20, 0));
        f.endGroup();
    }
    ASSERT_TRUE(f.write(dir.path() / "s"));
    ScreenManager manager;
    manager.goTo(dir.str() + "/s", true);
    guitest::frame(manager);
    ASSERT_TRUE(manager.attachCommands("s/self", Super_Control::LinkGeneral, "hide(s/self) set_text(s/witness, self)"));
    ASSERT_TRUE(manager.attachCommands("s/first", Super_Control::LinkGeneral, "hide(s/second)"));
    ASSERT_TRUE(manager.attachCommands("s/second", Super_Control::LinkGeneral, "hide(s/first)"));

    guitest::frame(manager);
    EXPECT_TRUE(manager.isHidden("s/self"));
    EXPECT_TRUE(manager.isHidden("s/first"));
    EXPECT_TRUE(manager.isHidden("s/second"));
    EXPECT_EQ(manager.getText("s/witness"), u"self");

    manager.unhide("s/self");
    manager.setText("s/witness", "again");
    manager.hide("s/self");
    EXPECT_TRUE(manager.isHidden("s/self"));
    EXPECT_EQ(manager.getText("s/witness"), u"self") << "hiding from outside still runs the links once more";
}

} // namespace
