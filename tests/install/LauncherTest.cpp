// The installed launcher, quenfold-demo, beside a stand-in game that only tells where it runs and what
// its folder holds: the player's folders, the log, a moved tree and missing data, without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "InstallTree.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using qfinstall::runCommand;

// The script prints its working directory with links resolved (pwd -P) and its arguments, then `ls
// -A` lists that folder, hidden entries included. This output shows where the launcher started it
// and what the player's folder held.
const char* const kStandIn = R"(#!/bin/sh
echo "stand-in game in $(pwd -P) with: $*"
ls -A
)";

// Each test gets a tree laid out like the install (games/ and share/games/.../demo/Data) plus an
// empty home.
class Launcher : public ::testing::Test {
protected:
    void SetUp() override {
        tree = dir.path() / "tree";
        home = dir.path() / "home";
        fs::create_directories(tree / "games");
        fs::create_directories(home);
        fs::copy_file(qfinstall::binaryDir() + "/packaging/quenfold-demo", tree / "games/quenfold-demo");
        dir.write("tree/games/quenfold", kStandIn);
        // The owner exec bit lets the launcher run the script it finds beside itself.
        fs::permissions(tree / "games/quenfold", fs::perms::owner_exec, fs::perm_options::add);
        dir.write("tree/share/games/quenfold/demo/Data/lang.txt", "the demo's texts");
    }

    // Runs the launcher with HOME in the test's folder, no XDG variables but `variables`, and standard
    // output a pipe, as when a desktop menu starts it.
    qftest::ChildResult run(const std::vector<std::string>& variables = {}, const std::string& argument = "",
                            fs::path launcher = {}) {
        // `-u` removes any XDG_DATA_HOME and XDG_STATE_HOME inherited from the test runner. Only
        // the NAME=value words from `variables`, which come after, reach the launcher.
        std::vector<std::string> command = {"-u", "XDG_DATA_HOME", "-u", "XDG_STATE_HOME", "HOME=" + home.string()};
        command.insert(command.end(), variables.begin(), variables.end());
        command.push_back((launcher.empty() ? tree / "games/quenfold-demo" : launcher).string());
        if (!argument.empty()) command.push_back(argument);
        // The working directory is home, so a relative XDG path would land below home. The timeout
        // is 20 s.
        return runCommand(command, {}, home.string(), 20000);
    }

    // These are the XDG base directory defaults, ~/.local/share and ~/.local/state, used when the
    // variables are unset.
    fs::path playerFolder() const { return home / ".local/share/quenfold/demo"; }
    fs::path logFile() const { return home / ".local/state/quenfold/quenfold.log"; }
    std::string log() const { return qftest::readFile(logFile()); }

    qftest::TempDir dir;
    fs::path tree;
    fs::path home;
};

// Sorted so that comparisons do not depend on the order the directory listing returns.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Launcher, WithoutXdgVariablesThePlayersFolderAndLogAreBelowHome) {
    qftest::ChildResult result = run();
    ASSERT_TRUE(result.exited && result.status == 0) << result.output;
    EXPECT_EQ(result.output, "") << "the console belongs in the log when standard output is not a terminal";

    ASSERT_TRUE(fs::is_symlink(playerFolder() / "Data"));
    EXPECT_EQ(fs::read_symlink(playerFolder() / "Data"), fs::canonical(tree / "share/games/quenfold/demo/Data"));
    EXPECT_EQ(entries(playerFolder()), std::vector<std::string>{"Data"});
    // The expected log is "with: " for no arguments, a newline, then `ls -A` showing only Data.
    // The folder is canonical because pwd -P resolves links.
    EXPECT_EQ(log(), "stand-in game in " + fs::canonical(playerFolder()).string() + " with: \nData\n");
}

TEST_F(Launcher, AbsoluteXdgFoldersAreUsedAndOthersIgnored) {
    struct Case {
        std::string dataHome, stateHome;
        fs::path expectedFolder, expectedLog;
    };
    fs::path data = dir.path() / "xdg-data", state = dir.path() / "xdg-state";
    // In the second case a relative XDG_DATA_HOME and an empty XDG_STATE_HOME both fall back to
    // the home defaults.
    const Case cases[] = {
        {data.string(), state.string(), data / "quenfold/demo", state / "quenfold/quenfold.log"},
        {"relative/data", "", home / ".local/share/quenfold/demo", home / ".local/state/quenfold/quenfold.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("XDG_DATA_HOME=" + c.dataHome + " XDG_STATE_HOME=" + c.stateHome);
        qftest::ChildResult result = run({"XDG_DATA_HOME=" + c.dataHome, "XDG_STATE_HOME=" + c.stateHome});
        ASSERT_TRUE(result.exited && result.status == 0) << result.output;
        EXPECT_TRUE(fs::is_symlink(c.expectedFolder / "Data"));
        EXPECT_NE(qftest::readFile(c.expectedLog).find("stand-in game in"), std::string::npos);
    }
    // Because the launcher runs in home, using the relative value would have created
    // home/relative.
    EXPECT_FALSE(fs::exists(home / "relative")) << "a relative XDG folder was used";
}

// The second run's output is the current log, and the first run's output is expected in the log
// with ".old" appended.
TEST_F(Launcher, ThePreviousRunsLogIsKeptAsOld) {
    ASSERT_EQ(run({}, "first").status, 0);
    ASSERT_EQ(run({}, "second").status, 0);
    EXPECT_NE(log().find("with: second"), std::string::npos) << log();
    std::string old = qftest::readFile(logFile().string() + ".old");
    EXPECT_NE(old.find("with: first"), std::string::npos) << old;
}

TEST_F(Launcher, OnATerminalTheConsoleIsShownThereAndNoLogWritten) {
    // script(1) gives the launcher a terminal as its standard output.
    fs::path launcher = tree / "games/quenfold-demo";
    // script -q suppresses its own messages, -e returns the child's exit status, and -c runs the
    // command through a shell, hence the single quotes around the launcher's path. /dev/null
    // discards the typescript file.
    qftest::ChildResult result =
        runCommand({"-u", "XDG_DATA_HOME", "-u", "XDG_STATE_HOME", "HOME=" + home.string(), "script", "-q", "-e", "-c",
                    "'" + launcher.string() + "' shown", "/dev/null"},
                   {}, home.string(), 20000);
    ASSERT_TRUE(result.exited && result.status == 0) << result.output;
    EXPECT_NE(result.output.find("stand-in game in"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("with: shown"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(logFile()));
}

TEST_F(Launcher, AMovedTreeStillRunsAndThePlayersFilesStay) {
    ASSERT_EQ(run().status, 0);
    // The contents are arbitrary; they are compared byte for byte after the run to show the
    // launcher left them alone.
    dir.write("home/.local/share/quenfold/demo/Kest3_Backup_Save.dat", std::string(92, '\1'));
    dir.write("home/.local/share/quenfold/demo/notes.txt", "the player's own");

    fs::path moved = dir.path() / "elsewhere";
    fs::rename(tree, moved);
    // Reached through a link in another folder, as from a folder on PATH.
    fs::create_directories(dir.path() / "bin");
    // The launcher is reached through a link in another folder, and the expected Data target is
    // the moved tree. This shows that it finds the data from its real location, not from the
    // link's folder.
    fs::create_symlink(moved / "games/quenfold-demo", dir.path() / "bin/quenfold-demo");
    qftest::ChildResult result = run({}, "", dir.path() / "bin/quenfold-demo");
    ASSERT_TRUE(result.exited && result.status == 0) << result.output;

    EXPECT_EQ(fs::read_symlink(playerFolder() / "Data"), fs::canonical(moved / "share/games/quenfold/demo/Data"));
    EXPECT_EQ(entries(playerFolder()), (std::vector<std::string>{"Data", "Kest3_Backup_Save.dat", "notes.txt"}));
    EXPECT_EQ(qftest::readFile(playerFolder() / "Kest3_Backup_Save.dat"), std::string(92, '\1'));
    EXPECT_EQ(qftest::readFile(playerFolder() / "notes.txt"), "the player's own");
}

// A real Data folder in the player's folder must not be replaced by a link to the installed data.
TEST_F(Launcher, APlayersOwnDataFolderIsLeftAsItIs) {
    dir.write("home/.local/share/quenfold/demo/Data/lang.txt", "the player's own texts");
    ASSERT_EQ(run().status, 0);
    EXPECT_FALSE(fs::is_symlink(playerFolder() / "Data"));
    EXPECT_EQ(qftest::readFile(playerFolder() / "Data/lang.txt"), "the player's own texts");
    EXPECT_EQ(entries(playerFolder() / "Data"), std::vector<std::string>{"lang.txt"});
}

TEST_F(Launcher, WithoutTheInstalledDataOneLineAndStatusOne) {
    fs::path data = tree / "share/games/quenfold/demo/Data";
    struct Case {
        const char* what;
        // A plain function pointer is enough because neither lambda captures anything.
        void (*spoil)(const fs::path& data);
    };
    const Case cases[] = {
        {"missing", [](const fs::path& d) { fs::remove_all(d); }},
        {"a file", [](const fs::path& d) {
             fs::remove_all(d);
             // An empty file is created at the data folder's path.
             std::FILE* f = std::fopen(d.c_str(), "w");
             if (f) std::fclose(f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("the data folder is ") + c.what);
        c.spoil(data);
        qftest::ChildResult result = run();
        ASSERT_TRUE(result.exited) << result.output;
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
        // `weakly_canonical` is used because the data folder no longer exists as a folder, which
        // `canonical` requires. `rfind(..., 0) == 0` tests that the output begins with the
        // message.
        EXPECT_EQ(result.output.rfind("quenfold-demo: cannot read the game's data folder " +
                                          fs::weakly_canonical(data).string(), 0), 0u)
            << result.output;
        EXPECT_FALSE(fs::exists(playerFolder())) << "a folder was made for a game that cannot start";
        EXPECT_FALSE(fs::exists(logFile()));
    }
}

} // namespace
