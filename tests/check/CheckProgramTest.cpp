// The program as authors and editors run it: exit status, --json, --fix-case with and without --apply.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DemoCopy.h"
#include "support/ChildProcess.h"

namespace qfcheck {
namespace {

// The checker binary is taken from the directory named by QF_BINARY_DIR, or from build when that
// variable is unset.
qftest::ChildResult runCheck(const std::vector<std::string>& args) {
    const char* binary = std::getenv("QF_BINARY_DIR");
    return qftest::runProgram(std::string(binary ? binary : "build") + "/tools/quenfold-check", args, {}, "/tmp", 60000);
}

// A folder that holds only data/game.txt has no Data/lang.txt; that must give exit status 2 and a
// message naming what is missing.
TEST(CheckProgram, FolderWithoutLanguageFileGivesTwo) {
    qftest::TempDir dir;
    dir.write("data/game.txt", "<EndGame>\n");
    const qftest::ChildResult run = runCheck({dir.str()});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("no Data folder with a lang.txt"), std::string::npos) << run.output;
}

// The built demo must exit with 0; one misspelt step name must exit with 1, and the summary counts
// that single problem under story.
TEST(CheckProgram, CleanDemoGivesZeroAndAProblemGivesOne) {
    ASSERT_FALSE(BuiltDemo().empty());
    qftest::ChildResult clean = runCheck({BuiltDemo()});
    ASSERT_TRUE(clean.exited);
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_NE(clean.output.find("checked "), std::string::npos);
    // The readers' own console lines stay off the checker's output.
    EXPECT_EQ(clean.output.find("[WARNING]"), std::string::npos) << clean.output;

    qftest::TempDir dir;
    CopyDemo(dir);
    ASSERT_TRUE(ReplaceInFile(dir.str() + "/Data/game.txt", "<SetBackground=night>", "<SetBackgrund=night>"));
    qftest::ChildResult broken = runCheck({dir.str()});
    ASSERT_TRUE(broken.exited);
    EXPECT_EQ(broken.status, 1);
    // Each finding is printed as file, 1-based line and reason on a line of its own.
    EXPECT_NE(broken.output.find("Data/game.txt:9: the line names no registered step\n"), std::string::npos) << broken.output;
    EXPECT_NE(broken.output.find("checked "), std::string::npos);
    EXPECT_NE(broken.output.find(": 1 problems (story 1)"), std::string::npos) << broken.output;
}

TEST(CheckProgram, JsonHoldsEveryFinding) {
    qftest::TempDir dir;
    CopyDemo(dir);
    ASSERT_TRUE(ReplaceInFile(dir.str() + "/Data/game.txt", "Time=3500 AllowClick", "Time=3500 Aloowclick"));
    qftest::ChildResult run = runCheck({dir.str(), "--json"});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 1);
    // An rfind at position 0 checks that the output starts with the JSON object.
    EXPECT_EQ(run.output.rfind("{\"files\":", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("\"problems\":1,"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("{\"severity\":\"problem\",\"kind\":\"story\",\"file\":\"Data/game.txt\",\"where\":\"8\","
                              "\"reason\":\"key `Aloowclick` is read by no step of this line\"}"),
              std::string::npos)
        << run.output;
}

// The dry run only reports the rename and leaves the file as it is; with --apply the file is
// renamed; a dry run after that has nothing left to report.
TEST(CheckProgram, FixCaseRenamesOnlyWhenAsked) {
    qftest::TempDir dir;
    CopyDemo(dir);
    std::filesystem::rename(dir.str() + "/Data/Music/tide.wav", dir.str() + "/Data/Music/Tide.wav");

    qftest::ChildResult dry = runCheck({dir.str(), "--fix-case"});
    ASSERT_TRUE(dry.exited);
    EXPECT_EQ(dry.status, 0);
    EXPECT_EQ(dry.output, "rename Data/Music/Tide.wav -> Data/Music/tide.wav\n");
    EXPECT_TRUE(std::filesystem::exists(dir.str() + "/Data/Music/Tide.wav"));

    qftest::ChildResult applied = runCheck({dir.str(), "--fix-case", "--apply"});
    ASSERT_TRUE(applied.exited);
    EXPECT_EQ(applied.status, 0);
    EXPECT_EQ(applied.output, "renamed Data/Music/Tide.wav -> Data/Music/tide.wav\n");
    EXPECT_TRUE(std::filesystem::exists(dir.str() + "/Data/Music/tide.wav"));

    // Only the output is compared here, not the exit status.
    qftest::ChildResult after = runCheck({dir.str(), "--fix-case"});
    EXPECT_EQ(after.output, "");
}

} // namespace
} // namespace qfcheck
