// The values command steps read from their lines: colours, volumes, times and data paths.
#include "game/ColourString.h"
#include "game/ShellGlobals.h"
#include "game/story/StepKeys.h"

#include "ximage/ParamList.h"

#include <gtest/gtest.h>

namespace {

ParamList line(const char* text) {
    ParamList params;
    params.parse(text);
    return params;
}

TEST(StepKeys, ColourStrings) {
    RUV::DefaultTextColour() = 0xFF200D0D;
    struct Case {
        const char* text;
        uint32_t want;
    };
    const Case cases[] = {
        {"ff0000", 0xFFFF0000},    // six digits: opaque
        {"80ff0000", 0x80FF0000},  // eight digits: alpha first
        {"00FF00", 0xFF00FF00},    // capitals
        {"f00", 0xFF200D0D},       // too short: the default text colour
        {"", 0xFF200D0D},
        {"12345", 0xFF200D0D},
        {"zzzzzz", 0xFF000000},    // no digits at all: black, made opaque
    };
    for (const Case& c : cases) EXPECT_EQ(RUV::ParseColourString(c.text), c.want) << c.text;
}

TEST(StepKeys, VolumesAndTimes) {
    struct Case {
        const char* text;
        float volume;
        int time;
    };
    const Case cases[] = {
        {"<RunMusic=a.ogg>", 1.0f, 0},
        {"<RunMusic=a.ogg Volume=50 Time=3000>", 0.5f, 3000},
        {"<RunMusic=a.ogg Volume=abc Time=x>", 0.0f, 0},
        {"<RunMusic=a.ogg Volume=-20 Time=-5>", 0.0f, 0},
        {"<RunMusic=a.ogg Volume=99999999999999999999 Time=99999999999999999999>", 10.0f, 86'400'000},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RUV::VolumeOf(line(c.text)), c.volume) << c.text;
        EXPECT_EQ(RUV::DisplayTimeOf(line(c.text)), c.time) << c.text;
    }
}

} // namespace
