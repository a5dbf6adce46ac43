// Ways the process ends from the window, each in a child process; and the real program's window.
#include "support/XWindow.h"

#include "app/Startup.h"

#include "engine/platform/Clock.h"
#include "engine/platform/Exit.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace Kest3;

bool openWindow() {
    SetSleepInBackground(false);
    SetVideoMode(1024, 768, false);
    SetWindowTitle(u"Quenfold");
    WindowRequest r = CurrentWindowRequest();
    return OpenWindow(r.mode, r.width, r.height, &r.title);
}

// Runs at the exit: shows what the input update had done by then.
void reportKeyAtExit() { std::printf("at exit: key A=%d\n", KeyState(65)); }

void pushKeyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

TEST(WindowExit, CloseRequestEndsTheProcessWithZeroAfterTheInputUpdate) {
    auto result = qftest::runInChild([] {
        if (!openWindow()) return 3;
        SetExitHook(reportKeyAtExit);
        pushKeyDown(SDLK_a, SDL_SCANCODE_A, 0);
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&close);
        std::printf("pumping\n");
        PumpEvents();
        std::printf("pump returned\n");
        return 4;
    });
    ASSERT_TRUE(result.exited) << result.output;
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("pumping\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("at exit: key A=1\n"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("pump returned"), std::string::npos) << result.output;
}

TEST(WindowExit, AltF4ClosesWithoutAWindowManager) {
    auto result = qftest::runInChild([] {
        if (!openWindow()) return 3;
        pushKeyDown(SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT);
        PumpEvents();
        return 4;
    });
    ASSERT_TRUE(result.exited) << result.output;
    EXPECT_EQ(result.status, 0) << result.output;
}

TEST(WindowExit, QuitEventEndsTheProcessWithZero) {
    auto result = qftest::runInChild([] {
        if (!openWindow()) return 3;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        PumpEvents();
        return 4;
    });
    ASSERT_TRUE(result.exited) << result.output;
    EXPECT_EQ(result.status, 0) << result.output;
}

// The least the front end needs to reach its frame loop: a language file (without one it ends the
// process at once) and a save file asking for a window (without one it starts in full screen).
void writeMinimalGame(const qftest::TempDir& game) {
    std::string languageFile = "\xFF\xFE";
    for (char c : std::string("[menu]\n")) languageFile += std::string{c, '\0'};
    game.write("Data/lang.txt", languageFile);
    std::string save(92, '\0');
    for (int slot = 0; slot < 3; ++slot) save[slot * 24 + 15] = 1;       // every slot free
    const float music = 0.8f, sound = 1.0f;
    std::memcpy(&save[80], &music, 4);
    std::memcpy(&save[84], &sound, 4);
    std::memset(&save[88], 0xFF, 4);                                    // no current profile
    game.write("Kest3_Backup_Save.dat", save);
}

TEST(StartupExit, RefusedSocketLayerStillReachesTheFrameLoop) {
    qftest::TempDir game;
    writeMinimalGame(game);
    auto result = qftest::runInChild([&game] {
        qftest::ScopedWorkingDir cwd(game.path());
        RUV::SetSocketLayer({[](int, int) { return -1; }, [] { return 10093; }});
        // The close request can only be queued once start-up has brought the window system up, which
        // comes after the network step; the frame loop's first pump then ends the process.
        std::thread closer([] {
            while (!SDL_WasInit(SDL_INIT_VIDEO)) SleepMs(1);
            // Printed before the close request, which ends the process at the next pump.
            std::printf("network: error=%d text=%s command line=%s\n", RUV::Network().networkError ? 1 : 0,
                        RUV::Network().lastErrorText.c_str(), RUV::CommandLine().c_str());
            std::fflush(stdout);
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            while (SDL_PushEvent(&quit) != 1) SleepMs(1);
        });
        closer.detach();
        const char* argv[] = {"quenfold", "a", "b c", nullptr};
        RUV::GameMain(3, const_cast<char**>(argv));
        return 4;
    });
    ASSERT_TRUE(result.exited) << result.output;
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("network: error=1 text=Could not init network: WSAStartup not yet called "
                                 "command line=a b c\n"),
              std::string::npos)
        << result.output;
}

// With DISPLAY naming a server that does not exist the program says why it cannot start and ends with
// status 1, instead of drawing through a render facade that was never made.
TEST(Program, WithoutADisplaySaysSoAndEndsWithOne) {
    const char* binaryDir = std::getenv("QF_BINARY_DIR");
    ASSERT_NE(binaryDir, nullptr);
    qftest::TempDir dir;
    const qftest::ChildResult result =
        qftest::runProgram(std::string(binaryDir) + "/app/quenfold", {}, {"DISPLAY=unix:31999"}, dir.str());
    ASSERT_TRUE(result.exited) << result.output;
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("error: the game window could not be opened: no display\n"), std::string::npos)
        << result.output;
}

// The program itself: its window shows up as "Quenfold", 1024 x 768, class KEST2LINUX, and the
// window manager's close request ends it with status 0.
TEST(Program, ShowsItsWindowAndEndsWithZeroWhenClosed) {
    const char* binaryDir = std::getenv("QF_BINARY_DIR");
    ASSERT_NE(binaryDir, nullptr);
    std::string program = std::string(binaryDir) + "/app/quenfold";
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;
    qftest::XWindow window;
    ASSERT_TRUE(window.displayOpen()) << "no X server (run under xvfb-run)";

    qftest::TempDir game;
    writeMinimalGame(game);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(game.str().c_str()) != 0) _exit(126);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);

    // Other tests may have windows of the same class on the same server.
    auto ours = [pid](const qftest::XWindowInfo& w) { return w.resClass == "KEST2LINUX" && w.pid == pid; };
    bool found = false;
    int status = 0;
    bool ended = false;
    // Polls in small steps; the bound only keeps a broken program from hanging the suite.
    for (int i = 0; i < 200 && !found && !ended; ++i) {
        found = window.waitFor(ours, std::chrono::milliseconds(100));
        ended = !found && waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!found) {
        if (!ended) kill(pid, SIGKILL), waitpid(pid, &status, 0);
        FAIL() << "no window of class KEST2LINUX appeared";
    }
    const qftest::XWindowInfo info = window.info();
    EXPECT_EQ(info.name, "Quenfold");
    EXPECT_EQ(info.resName, "KEST2LINUX");
    EXPECT_EQ(info.width, 1024);
    EXPECT_EQ(info.height, 768);

    window.requestClose();
    for (int i = 0; i < 2000 && !ended; ++i) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (!ended) usleep(10000);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(ended) << "the program did not end after the close request";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
