// The game installed the way a package installs it, into a tree made read-only, and started from its
// launcher by a player whose home and XDG folders are the test's: the menus appear, a profile made
// through them is saved in the player's folder, and nothing installed changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "DemoFiles.h"
#include "InstallTree.h"
#include "MenuLayout.h"
#include "MenuStages.h"
#include "Playthrough.h"
#include "SaveFileBytes.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using qfe2e::Session;
using qfe2e::Stage;

// Gives the write permission back before the temporary folder is removed.
struct ReadOnlyTree {
    explicit ReadOnlyTree(fs::path root) : root(std::move(root)) { qfinstall::setWritable(this->root, false); }
    ~ReadOnlyTree() { qfinstall::setWritable(root, true); }
    fs::path root;
};

// Root writes through any permission bits, so for root the installed tree is also mounted read-only,
// in a mount namespace of the game's own, when the system allows one.
std::string launcherCommand(const qftest::TempDir& dir, const fs::path& root, const fs::path& launcher) {
    if (geteuid() != 0) return launcher.string();
    qftest::ChildResult probe = qfinstall::runCommand({"unshare", "-m", "true"});
    if (!probe.exited || probe.status != 0) return launcher.string();
    std::string wrapper = dir.write(
        "start-read-only",
        "#!/bin/sh\nexec unshare -m sh -c 'mount --bind -o ro \"$1\" \"$1\" && exec \"$2\"' sh '" + root.string() +
            "' '" + launcher.string() + "'\n");
    fs::permissions(wrapper, fs::perms::owner_exec, fs::perm_options::add);
    return wrapper;
}

Stage menuAppearsStage() {
    Stage stage;
    stage.name = "the menu appears: a 1024 x 768 window that is not blank";
    stage.check = [](Session& s) -> std::string {
        return qfe2e::pollUntil(
            [&]() -> std::string {
                auto shot = s.window.capture();
                if (!shot || shot->width != 1024 || shot->height != 768) return "no 1024 x 768 screenshot\n";
                std::set<uint32_t> colours;
                for (int y = 0; y < shot->height; y += 8)
                    for (int x = 0; x < shot->width; x += 8) colours.insert(shot->pixel(x, y));
                return colours.size() > 50 ? std::string()
                                           : "the window shows only " + std::to_string(colours.size()) + " colours\n";
            },
            20s);
    };
    return stage;
}

TEST(InstalledGame, AProfileMadeThroughTheMenuIsSavedInThePlayersFolderAndTheInstallStaysAsItWas) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display: run the suite under xvfb-run";
    qftest::TempDir dir;
    const fs::path root = dir.path() / "root", prefix = root.string() + qfinstall::kPrefix;
    ASSERT_EQ(qfinstall::installInto(root), "");
    const fs::path installedDemo = prefix / "share/games/quenfold/demo";
    ASSERT_TRUE(fs::is_directory(installedDemo / "Data"));

    const fs::path home = dir.path() / "home";
    const fs::path dataHome = home / "data", stateHome = home / "state";
    for (const char* folder : {"data", "state", "config", "cache"}) fs::create_directories(home / folder);
    const std::vector<std::string> env = {"HOME=" + home.string(), "XDG_DATA_HOME=" + dataHome.string(),
                                          "XDG_STATE_HOME=" + stateHome.string(),
                                          "XDG_CONFIG_HOME=" + (home / "config").string(),
                                          "XDG_CACHE_HOME=" + (home / "cache").string()};
    // A first start without a save file runs full screen, where the pointer is captured; the player's
    // folder gets a windowed save file with no profile, which the launcher keeps.
    const fs::path playerFolder = dataHome / "quenfold/demo";
    qfe2e::SeedProfile none[3] = {};
    dir.write(fs::relative(playerFolder / qfe2e::kSaveFile, dir.path()).string(), qfe2e::encodeSave(none, {}));

    ReadOnlyTree readOnly(root);
    const auto installed = qfinstall::snapshot(root);
    std::string command = launcherCommand(dir, root, prefix / "games/quenfold-demo");

    Session session;
    session.workDir = playerFolder;
    ASSERT_TRUE(session.window.displayOpen()) << "cannot open the X display " << std::getenv("DISPLAY");
    ASSERT_TRUE(session.game.start(command, home.string(), env));
    const fs::path log = stateHome / "quenfold/quenfold.log";
    bool found = false;
    for (auto deadline = std::chrono::steady_clock::now() + 60s;
         !found && session.game.running() && std::chrono::steady_clock::now() < deadline;)
        found = session.window.waitFor("Quenfold", session.game.pid(), 250ms);
    ASSERT_TRUE(found) << "no window titled Quenfold appeared; game " << session.game.endDescription()
                       << "\n--- output ---\n" << session.game.output() << "--- log ---\n" << qftest::readFile(log);

    qfe2e::MenuLayout layout(installedDemo);
    std::vector<Stage> stages = {menuAppearsStage()};
    for (const Stage& stage : qfe2e::newProfileStages(layout)) stages.push_back(stage);
    stages.push_back(qfe2e::closeWindowStage());
    std::string report = qfe2e::runStages(session, stages, qfinstall::binaryDir() + "/tests/install/failures");
    ASSERT_TRUE(report.empty()) << report << "--- log ---\n" << qftest::readFile(log);

    std::string save = qfe2e::readBytes(playerFolder / qfe2e::kSaveFile);
    EXPECT_EQ(save.size(), 92u);
    EXPECT_EQ(qfe2e::saveName(save, 0), "Tester");
    EXPECT_TRUE(fs::is_symlink(playerFolder / "Data"));
    EXPECT_EQ(fs::read_symlink(playerFolder / "Data"), fs::canonical(installedDemo / "Data"));
    std::vector<std::string> held;
    for (const auto& entry : fs::directory_iterator(playerFolder)) held.push_back(entry.path().filename().string());
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{"Data", qfe2e::kSaveFile}));

    EXPECT_EQ(qfinstall::snapshotDifference(installed, qfinstall::snapshot(root)), "");

    std::string console = qftest::readFile(log);
    EXPECT_NE(console.find("SAVE SIZE TO READ 92"), std::string::npos) << console;
    EXPECT_NE(console.find("Udalo sie zapisac"), std::string::npos) << console;
    EXPECT_EQ(session.game.output(), "") << "the console went to the launcher's standard output, not the log";
}

} // namespace
