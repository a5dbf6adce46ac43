// The profile list, name entry, creating and deleting profiles, and the start screen they lead to.
#include "FrontEndFixture.h"

#include "game/SaveFile.h"

namespace fetest {
namespace {

using RUV::Profiles;

class Profiles_ : public FrontEndTest {};

// Each case starts from fresh profiles and a fresh front end, picks the empty second slot, then
// puts each typed text into the box before one update. Only letters, digits and underscores are
// kept, and at most fifteen of them: for example "ab#c!d" becomes "abcd", and sixteen letters lose
// the last. The ok button is hidden only while nothing is kept, and acceptedNameLength must equal
// the kept length.
TEST_F(Profiles_, NameEntryKeepsAllowedCharactersAndShowsOkOnlyForANonEmptyName) {
    struct Case {
        const char* name;
        std::vector<std::u16string> typed;  // the box's text before each update
        std::u16string want;                // the box afterwards
        bool okHidden;
    };
    const Case cases[] = {
        {"two letters and an exclamation mark", {u"a", u"ab", u"ab!"}, u"ab", false},
        {"a letter, an underscore and a digit arrive together", {u"x_7"}, u"x_7", false},
        {"several characters in one update, one of them refused", {u"ab", u"ab#c!d"}, u"abcd", false},
        {"erased to nothing", {u"a", u""}, u"", true},
        {"one letter after erasing", {u"a", u"", u"b"}, u"b", false},
        {"sixteen characters keep fifteen", {u"abcdefghijklmnop"}, u"abcdefghijklmno", false},
        {"a character outside ASCII", {u"\u0105"}, u"", true},
    };
    for (const Case& c : cases) {
        // Both are reset on every pass so that a name or screen change from one case cannot leak
        // into the next.
        resetProfiles();
        makeFrontEnd();
        // After resetProfiles the second slot holds no profile, so pressing p2 leads to name
        // entry.
        screens["select_profile/p2"].down = true;  // an empty slot chosen
        updates(1);
        for (const std::u16string& text : c.typed) {
            screens["new_profile/qwerty"].text = text;
            updates(1);
        }
        EXPECT_EQ(screens["new_profile/qwerty"].text, c.want) << c.name;
        EXPECT_EQ(screens["new_profile/ok"].hidden, c.okHidden) << c.name;
        EXPECT_EQ(frontEnd->state().acceptedNameLength, static_cast<int>(c.want.size())) << c.name;
    }
}

// The third slot's button stays down for three updates, yet the name screen opens only once. The
// third slot (index 2) becomes current both in memory and in the options.
TEST_F(Profiles_, ChoosingAnEmptySlotOpensTheNameScreenOnce) {
    screens["select_profile/p3"].down = true;
    updates(3);
    ASSERT_EQ(screens.screenChanges, std::vector<std::string>{"data/menu/new_profile"});
    EXPECT_EQ(Profiles().current, &Profiles().slots[2]);
    EXPECT_EQ(Profiles().options.currentProfile, 2);
    EXPECT_TRUE(frontEnd->state().nameEntryActive);
}

TEST_F(Profiles_, CreatingAProfileStoresItsSlotAndOptions) {
    // Stale step value and play time in the chosen slot must be cleared when the new profile is
    // created over it.
    Profiles().slots[1].stepValue = 9;  // left over from a deleted profile
    Profiles().slots[1].playTime = 1234;
    screens["select_profile/p2"].down = true;
    updates(1);
    screens["new_profile/qwerty"].text = u"Tester";
    updates(1);
    click("new_profile/ok");
    updates(1);

    // The offsets below are the file layout this test expects: a 92-byte file, with the second
    // slot's 15-byte name at 24, its used flag at 39 (0 means used), its step value at 40, its
    // play time at 44, and the current profile index at 88.
    std::string bytes = saveBytes();
    ASSERT_EQ(bytes.size(), 92u);
    // "Tester" is six characters, so nine zero bytes pad it out to the fifteen-byte name field.
    EXPECT_EQ(bytes.substr(24, 15), std::string("Tester") + std::string(9, '\0'));
    EXPECT_EQ(bytes[39], 0) << "slot used";
    EXPECT_EQ(intAt(bytes, 40), 0) << "step value";
    EXPECT_EQ(intAt(bytes, 44), 0) << "play time";
    EXPECT_EQ(intAt(bytes, 72 + 16), 1) << "current profile index";
    EXPECT_TRUE(screens["new_profile/qwerty"].text.empty());
    // The start screen shows the new profile.
    EXPECT_EQ(screens["start/pro"].text, u"Tester");
    EXPECT_EQ(screens["start/game"].text, u"New game");
    EXPECT_FALSE(screens["start/game"].disabled);
}

// Before each case, all controls are cleared and start/continue is made visible. That way the
// expectation that it ends hidden is met only if the front end hides it itself. A step of -1 means
// no profile is created at all.
TEST_F(Profiles_, StartScreenByProfileState) {
    struct Case {
        const char* name;
        int step;  // -1: no profile
        std::u16string pro, game;
        bool gameDisabled;
    };
    const Case cases[] = {
        {"no profile", -1, u"-Choose profile-", u"", true},
        {"a new profile", 0, u"Ola", u"New game", false},
        {"a profile that has played", 3, u"Ola", u"Continue", false},
    };
    for (const Case& c : cases) {
        screens.controls.clear();
        screens["start/continue"].hidden = false;
        resetProfiles();
        if (c.step >= 0) makeProfile(0, "Ola", c.step);
        makeFrontEnd();
        EXPECT_EQ(screens["start/pro"].text, c.pro) << c.name;
        EXPECT_EQ(screens["start/game"].text, c.game) << c.name;
        EXPECT_EQ(screens["start/game"].disabled, c.gameDisabled) << c.name;
        EXPECT_TRUE(screens["start/continue"].hidden) << c.name;
    }
}

TEST_F(Profiles_, SlotLabelsShowNamesOrTheEmptyText) {
    makeProfile(0, "Kasia", 2);
    // With no current profile and p1 left down, opening the profile list must uncheck every slot
    // button and disable ok.
    Profiles().current = nullptr;
    screens["select_profile/p1"].down = true;
    click("start/change");
    EXPECT_EQ(screens["select_profile/p1"].text, u"Kasia");
    EXPECT_EQ(screens["select_profile/p2"].text, u"- empty -");
    EXPECT_EQ(screens["select_profile/s"].text, u"Who plays?");
    EXPECT_FALSE(screens["select_profile/p1"].down) << "the slot buttons are unchecked";
    EXPECT_TRUE(screens["select_profile/ok"].disabled) << "nothing chosen: ok is disabled";
}

TEST_F(Profiles_, DeletingSlotOneKeepsItsLocationBytes) {
    // The profile's step 12 and play time 345678 are written first, so the bytes at 40..47 can be
    // compared after the delete. Deleting marks the slot empty and zeroes its name, but leaves
    // those bytes as they were.
    makeProfile(1, "Kasia", 12).playTime = 345678;
    ASSERT_TRUE(RUV::WriteSaveFile());
    std::string before = saveBytes();
    ASSERT_EQ(before[39], 0);

    click("select_profile/delete");
    EXPECT_EQ(screens["delete_profile/profi"].text, u"Kasia");
    click("delete_profile/yes");

    std::string after = saveBytes();
    ASSERT_EQ(after.size(), 92u);
    EXPECT_EQ(after.substr(40, 8), before.substr(40, 8)) << "step value and play time stay";
    EXPECT_EQ(after[39], 1) << "slot marked empty";
    EXPECT_EQ(after.substr(24, 15), std::string(15, '\0'));
    // An index of -1 at 72 + 16 records that no profile is current.
    EXPECT_EQ(intAt(after, 72 + 16), -1) << "no current profile";
    EXPECT_EQ(Profiles().current, nullptr);
    EXPECT_EQ(screens["select_profile/p2"].text, u"- empty -");
}

// With no current profile, the delete confirmation removes nothing and the game button launches
// nothing. The delete screen is also never given a name to show.
TEST_F(Profiles_, WithoutACurrentProfileDeleteAndPlayDoNothing) {
    makeProfile(0, "Ola", 0);
    Profiles().current = nullptr;
    click("select_profile/delete");
    click("delete_profile/yes");
    click("start/game");
    EXPECT_EQ(Profiles().slots[0].slotName(), "Ola");
    EXPECT_TRUE(launches.empty());
    EXPECT_TRUE(screens["delete_profile/profi"].text.empty());
}

TEST_F(Profiles_, ChoosingAProfileWritesTheSaveFile) {
    // Pressing the third slot while a profile is in it enables ok and loads that profile's step
    // value at once. Ok then writes index 2 as current and closes the profile list.
    makeProfile(2, "Zosia", 7);
    screens["select_profile/p3"].down = true;
    updates(1);
    EXPECT_FALSE(screens["select_profile/ok"].disabled);
    EXPECT_EQ(Profiles().location.stepValue, 7);
    click("select_profile/ok");
    std::string bytes = saveBytes();
    ASSERT_EQ(bytes.size(), 92u);
    EXPECT_EQ(intAt(bytes, 72 + 16), 2);
    EXPECT_FALSE(frontEnd->state().profileListActive);
}

TEST_F(Profiles_, StartExitEndsWithStatusZero) {
    click("start/exit");
    EXPECT_EQ(exits, std::vector<int>{0});
}

} // namespace
} // namespace fetest
