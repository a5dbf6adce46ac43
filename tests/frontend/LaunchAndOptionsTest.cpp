// Starting the story and coming back, and applying the options.
#include "FrontEndFixture.h"

#include <cstring>

#include "engine/platform/Window.h"
#include "game/SaveFormat.h"

namespace fetest {
namespace {

using RUV::Profiles;

class Launch : public FrontEndTest {};

TEST_F(Launch, CompletedStepFourSavesFiveThenFrontEndLowersToFour) {
    makeProfile(0, "Ola", 0);
    makeFrontEnd();
    // The story completes its step 4 and is left during the next one.
    story = [] {
        RUV::SaveFormat format;
        format.save(4, 61000, 0);
    };
    click("start/game");
    ASSERT_EQ(launches.size(), 1u);
    std::string out = console.text();
    EXPECT_NE(out.find("-------- Saved line 5!\n"), std::string::npos);
    EXPECT_NE(out.find("PO WYJSCIU SAVE LOCATION: 5\n"), std::string::npos);
    std::string bytes = saveBytes();
    // A save file with data is always 92 bytes in these cases; slot 0's step is at offset 16 and
    // its time at 20.
    ASSERT_EQ(bytes.size(), 92u);
    EXPECT_EQ(intAt(bytes, 16), 4);
    EXPECT_EQ(intAt(bytes, 20), 61000);
    EXPECT_EQ(screens["start/game"].text, u"Continue");
}

TEST_F(Launch, ReturnAtStepZeroStaysAtZero) {
    makeProfile(1, "Ola", 0);
    makeFrontEnd();
    click("start/game");
    EXPECT_NE(console.text().find("PO WYJSCIU SAVE LOCATION: 0\n"), std::string::npos);
    // Slot 1's step is at 24 + 16 = 40, so slot records are 24 bytes apart.
    EXPECT_EQ(intAt(saveBytes(), 24 + 16), 0);
    EXPECT_EQ(Profiles().location.stepValue, 0);
}

TEST_F(Launch, WideFlagFollowsTheDisplayMode) {
    // Each pass makes the profile again over the same front end; the wide flag is true only for
    // display modes 2 and 3.
    for (int mode : {0, 1, 2, 3}) {
        makeProfile(0, "Ola", 0);
        Profiles().options.displayMode = mode;
        launches.clear();
        click("start/game");
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0], mode >= 2) << "mode " << mode;
    }
}

class Options : public FrontEndTest {};

TEST_F(Options, OpeningSetsTheControlsFromTheStoredValues) {
    RUV::OptionsRecord& o = Profiles().options;
    o.musicVolume = 0.4f;
    o.soundVolume = 0.7f;
    o.displayMode = 2;
    o.fullScreen = 0;
    click("start/options");
    // The music slider is not the stored value: 0.4 stored shows as 0.5, and later a slider at 1.0
    // is stored as 0.8, so the two differ by a factor of 0.8. The sound slider and its stored
    // value are equal.
    EXPECT_FLOAT_EQ(screens["options/music"].slider, 0.5f);
    EXPECT_FLOAT_EQ(screens["options/sound"].slider, 0.7f);
    EXPECT_TRUE(screens["options/p169"].down);
    EXPECT_FALSE(screens["options/fullscreen"].down);
}

TEST_F(Options, SliderClicksPrintTheTestValues) {
    screens["options/music"].slider = 0.5f;
    screens["options/sound"].slider = 0.25f;
    click("options/music");
    click("options/sound");
    // The music click reports a music change and then both levels, music as 0.5 × 0.8 = 0.4. The
    // sound click prints the sound level once more before the same pair.
    EXPECT_NE(console.text().find("music vol change\nsound msc change: 0.400000\nsound vol change: 0.250000\n"),
              std::string::npos);
    EXPECT_NE(console.text().find("sound vol change: 0.250000\nsound msc change: 0.400000\nsound vol change: 0.250000\n"),
              std::string::npos);
}

// The 16:9 button chooses display mode 2, which gives a 1024 × 576 window and logical height; the
// options are written at offsets 72 to 84, and the start screen is reloaded once.
TEST_F(Options, ApplyingStoresTheOptionsAndSetsTheWindowShape) {
    makeProfile(0, "Ola", 3);
    Profiles().options.fullScreen = 0;
    screens["options/music"].slider = 1.0f;
    screens["options/sound"].slider = 0.5f;
    screens["options/p169"].down = true;
    click("options/ok");

    EXPECT_NE(console.text().find("ZAPISANO\n"), std::string::npos);
    std::string bytes = saveBytes();
    ASSERT_EQ(bytes.size(), 92u);
    EXPECT_EQ(intAt(bytes, 72), 0) << "windowed";
    EXPECT_EQ(intAt(bytes, 76), 2) << "display mode";
    float music = 0, sound = 0;
    std::memcpy(&music, bytes.data() + 80, 4);
    std::memcpy(&sound, bytes.data() + 84, 4);
    EXPECT_FLOAT_EQ(music, 0.8f);
    EXPECT_FLOAT_EQ(sound, 0.5f);

    Kest3::WindowRequest request = Kest3::CurrentWindowRequest();
    EXPECT_EQ(request.width, 1024);
    EXPECT_EQ(request.height, 576);
    EXPECT_EQ(Kest3::LogicalHeight(), 576);
    EXPECT_TRUE(screens["options/panorama"].down);
    EXPECT_TRUE(screens["options/ok2"].hidden);
    EXPECT_EQ(screens.screenChanges, std::vector<std::string>{"data/menu/start"});
    EXPECT_EQ(screens.reloads, 1);
}

// The latch follows whichever button is held, on any screen, and is cleared by the first update
// with nothing down.
TEST_F(Options, ClickSoundLatchesWhileAButtonIsHeld) {
    screens["start/options"].down = true;
    updates(1);
    EXPECT_TRUE(frontEnd->state().clickLatched);
    screens["start/options"].down = false;
    updates(1);
    EXPECT_FALSE(frontEnd->state().clickLatched);
    screens["options/back"].down = true;
    updates(1);
    EXPECT_TRUE(frontEnd->state().clickLatched);
}

} // namespace
} // namespace fetest
