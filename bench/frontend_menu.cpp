// The menus' cost under Xvfb with Mesa's software GL, beside a bare SDL2 + OpenGL loop drawing a
// comparable screen at 60 frames per second (bench_menu_floor), in the same run:
//   - time from process start to the first presented menu frame (the start screen's probe seen);
//   - CPU time per second of wall time while the menu sits idle;
//   - peak resident memory after the idle period.
// Run under xvfb-run from the build folder: bench/bench_frontend_menu. Figures are printed, not judged.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/XWindow.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kIdleSeconds = 10;

// Absolute, because the programs run in the game's folder.
std::string binaryDir() {
    const char* dir = std::getenv("QF_BINARY_DIR");
    return std::filesystem::absolute(dir ? dir : ".").string();
}

pid_t spawn(const std::string& program, const std::string& workDir) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(workDir.c_str()) != 0) _exit(126);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// User + system CPU time of a process in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // fields 3..13
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / double(sysconf(_SC_CLK_TCK));
}

long peakResidentKiB(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

struct Figures {
    double firstFrameMs = -1;
    double cpuPerSecond = 0;
    long peakKiB = 0;
};

// Starts `program`, waits for its window (and for `ready` on a screenshot, when given), idles, measures.
std::optional<Figures> measure(const std::string& program, const std::string& workDir, const std::string& title,
                               uint32_t readyProbe) {
    qftest::XWindow window;
    if (!window.displayOpen()) return std::nullopt;
    auto start = Clock::now();
    pid_t pid = spawn(program, workDir);
    Figures f;
    bool ready = false;
    for (auto deadline = start + std::chrono::seconds(60); !ready && Clock::now() < deadline;) {
        if (!window.waitFor(title, pid, std::chrono::milliseconds(20))) continue;
        if (readyProbe == 0) {
            ready = true;
            break;
        }
        auto shot = window.capture();
        uint32_t p = shot ? shot->pixel(4, 4) : 0;
        ready = p == readyProbe;
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (ready) f.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Let start-up's loading settle, then measure the idle loop alone.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    double cpuBefore = cpuSeconds(pid);
    auto wallBefore = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
    f.cpuPerSecond = (cpuSeconds(pid) - cpuBefore) /
                     std::chrono::duration<double>(Clock::now() - wallBefore).count();
    f.peakKiB = peakResidentKiB(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return f;
}

} // namespace

int main() {
    if (!std::getenv("DISPLAY")) {
        std::printf("needs an X display: run under xvfb-run\n");
        return 1;
    }
    qftest::TempDir game;
    qftest::ChildResult built =
        qftest::runProgram(binaryDir() + "/tools/quenfold-demo-builder", {game.str()}, {}, game.str(), 60000);
    if (!built.exited || built.status != 0) {
        std::printf("the demo could not be built:\n%s\n", built.output.c_str());
        return 1;
    }
    // A windowed save with a profile, so the game opens on the start screen.
    std::string save(92, '\0');
    std::memcpy(&save[0], "Bench", 5);
    save[24 + 15] = 1;
    save[48 + 15] = 1;
    const float music = 0.8f, sound = 1.0f;
    std::memcpy(&save[80], &music, 4);
    std::memcpy(&save[84], &sound, 4);
    game.write("Kest3_Backup_Save.dat", save);
    // The start screen's probe square (argb 255, 230, 40, 40 in the demo builder).
    const uint32_t startProbe = 0xE62828;

    auto menu = measure(binaryDir() + "/app/quenfold", game.str(), "Quenfold", startProbe);
    auto floor = measure(binaryDir() + "/bench/bench_menu_floor", game.str(), "menu floor", 0);
    if (!menu || !floor) {
        std::printf("no X display could be opened\n");
        return 1;
    }
    std::printf("%-44s %14s %14s\n", "", "idle menu", "bare SDL2+GL");
    std::printf("%-44s %14.0f %14.0f\n", "start to first menu frame (ms)", menu->firstFrameMs, floor->firstFrameMs);
    std::printf("%-44s %14.3f %14.3f\n", "CPU seconds per second while idle", menu->cpuPerSecond, floor->cpuPerSecond);
    std::printf("%-44s %14ld %14ld\n", "peak resident memory (KiB)", menu->peakKiB, floor->peakKiB);
    std::printf("idle menu CPU / floor CPU: %.2f (target: at most 1.5)\n",
                floor->cpuPerSecond > 0 ? menu->cpuPerSecond / floor->cpuPerSecond : 0.0);
    return 0;
}
