// Splitting a story file into lines and reading each line's keys.
#include "game/story/StoryLines.h"

#include "ximage/ParamList.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using RUV::ParseStoryLines;
using RUV::SplitStoryLines;

// Copies each view into a string so results outlive the input and compare directly with EXPECT_EQ.
std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> out;
    for (std::string_view line : SplitStoryLines(text)) out.emplace_back(line);
    return out;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> want;
};

// The cases show that a trailing break adds no line and runs of blank lines collapse, but leading
// breaks leave exactly one empty first line; zero bytes stay inside their line.
TEST(StoryLines, SplitsAtEveryKindOfLineBreak) {
    const SplitCase cases[] = {
        {"empty file", "", {}},
        {"one line without a break", "<A>", {"<A>"}},
        {"final break adds nothing", "<A>\n", {"<A>"}},
        {"LF", "<A>\n<B>", {"<A>", "<B>"}},
        {"CR", "<A>\r<B>", {"<A>", "<B>"}},
        {"CRLF", "<A>\r\n<B>\r\n", {"<A>", "<B>"}},
        {"blank lines between steps", "<A>\n\n\r\n\n<B>\n\n\n", {"<A>", "<B>"}},
        {"break first gives an empty first line", "\n<A>", {"", "<A>"}},
        {"several breaks first give one empty line", "\r\n\r\n<A>", {"", "<A>"}},
        {"only breaks", "\n\n", {""}},
        {"one-character last line is kept", "<A>\nx", {"<A>", "x"}},
        {"zero bytes belong to their line", std::string("<A>\0x\n<B>", 9), {std::string("<A>\0x", 5), "<B>"}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(split(c.text), c.want) << c.name;
}

TEST(StoryLines, ParsesStepNamesMainArgumentsAndKeys) {
    // Covers a main argument after "=", bare keys, a quoted value with a space, a list split at
    // "," and ";", text before "<", and a last line without ">".
    const auto lines = ParseStoryLines(
        "<RunText=storm Time=4000 AllowClick Chapter=night Color=\"ff e27a\">\n"
        "<PreLoad=data/a,data/b;data/c forever>\n"
        "text before the bracket <SetBackground=night>\n"
        "<RunMusic=tide.ogg Volume=60");
    // The unterminated fourth line still counts as a line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->get("RunText"), "storm");
    EXPECT_EQ(lines[0]->get("Time"), "4000");
    EXPECT_TRUE(lines[0]->has("AllowClick"));
    EXPECT_EQ(lines[0]->get("Color"), "ff e27a");
    EXPECT_FALSE(lines[0]->has("allowclick")) << "keys are case-sensitive";
    EXPECT_EQ(*lines[1]->values("PreLoad"), (std::vector<std::string>{"data/a", "data/b", "data/c"}));
    EXPECT_TRUE(lines[1]->has("forever"));
    EXPECT_EQ(lines[2]->get("SetBackground"), "night");
    // A value that runs to the end of the text without ">" is dropped.
    EXPECT_EQ(lines[3]->get("RunMusic"), "tide.ogg");
    EXPECT_EQ(lines[3]->get("Volume"), "");
}

TEST(StoryLines, SurvivesHugeLinesAndGarbage) {
    std::string huge = "<RunText=" + std::string(100000, 'x') + " Time=5>\n<EndGame>\n";
    auto lines = ParseStoryLines(huge);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->get("RunText").size(), 100000u);
    EXPECT_TRUE(lines[1]->has("EndGame"));

    // The fixed seed makes the random bytes identical on every run, so a failure reproduces.
    std::mt19937 random(12);
    std::string garbage(64 * 1024, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    lines = ParseStoryLines(garbage);
    // Garbage input is only required to parse without crashing and to yield at least one line.
    EXPECT_FALSE(lines.empty());
}

TEST(StoryLines, UnreadableFileIsAnEmptyStoryWithOneLine) {
    qftest::TempDir dir;
    const std::string present = dir.write("Data/game.txt", "<EndGame>\n");
    EXPECT_EQ(RUV::ReadStoryFile(present), "<EndGame>\n");

    // A missing file gives an empty story and exactly one message on stdout.
    qftest::CaptureStdout out;
    EXPECT_EQ(RUV::ReadStoryFile((dir.path() / "Data/missing.txt").string()), "");
    EXPECT_EQ(out.text(), "Story file " + (dir.path() / "Data/missing.txt").string() +
                              " cannot be opened: nothing to play\n");
}

} // namespace
