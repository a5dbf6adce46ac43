// What a player waits for, on the real game and the demo, beside a bare SDL2 + OpenGL loop drawing a
// comparable menu at 60 frames per second (bench_menu_floor) in the same run:
//   - process start to the first frame of the start screen, recognised by the start screen's own
//     background picture on the window, and when the welcome card first showed;
//   - idle CPU per second of the menu, windowed and full screen, beside the floor at the same size;
//   - peak resident memory of the menu process, and of the game over the whole demo (one run);
//   - every scene, dialog and minigame load and the busiest scene's frame, from the scene, minigame
//     and whole-demo benchmarks (run as child programs, their lines passed through).
// Every figure but the whole demo's is the median of several runs. Run under xvfb-run from the build folder:
// bench/bench_startup_load [runs]. Figures are printed, not judged.
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/XWindow.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kIdleSeconds = 6;

std::string binaryDir() {
    const char* dir = std::getenv("QF_BINARY_DIR");
    return std::filesystem::absolute(dir ? dir : ".").string();
}

pid_t spawn(const std::string& program, const std::vector<std::string>& args, const std::string& workDir) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(workDir.c_str()) != 0) _exit(126);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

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

// RGBA pixels of a PNG file, rows from the top; empty when it cannot be read.
struct Rgba {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

Rgba readPng(const std::string& path) {
    Rgba out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGBA;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return {};
    out.width = int(image.width);
    out.height = int(image.height);
    return out;
}

// The start screen is up when most of a grid of points shows its background picture (buttons and
// panels cover the rest). The window may be larger than the 1024 x 768 drawing, which is stretched.
bool showsPicture(const qftest::Screenshot& shot, const Rgba& picture) {
    if (picture.width == 0 || shot.width == 0) return false;
    int matching = 0, total = 0;
    for (int gy = 1; gy < 12; ++gy) {
        for (int gx = 1; gx < 16; ++gx) {
            const int px = gx * picture.width / 16, py = gy * picture.height / 12;
            const uint8_t* want = &picture.pixels[(size_t(py) * size_t(picture.width) + size_t(px)) * 4];
            const uint32_t got = shot.pixel(px * shot.width / picture.width, py * shot.height / picture.height);
            const int d = std::max({std::abs(int(got >> 16 & 0xFF) - want[0]), std::abs(int(got >> 8 & 0xFF) - want[1]),
                                    std::abs(int(got & 0xFF) - want[2])});
            matching += d <= 12;
            ++total;
        }
    }
    return matching * 5 >= total * 3;
}

bool blank(const qftest::Screenshot& shot) {
    for (int y = 0; y < shot.height; y += 37)
        for (int x = 0; x < shot.width; x += 41)
            if (shot.pixel(x, y) != 0) return false;
    return true;
}

struct Figures {
    double firstMenuMs = -1;   // process start to the start screen
    double cardShownMs = -1;   // process start to the first frame that was not black
    double cpuPerSecond = 0;
    long peakKiB = 0;
};

// Starts `program`, waits for its window and (when given) the start screen, idles, measures.
std::optional<Figures> measure(const std::string& program, const std::vector<std::string>& args,
                               const std::string& workDir, const std::string& title, const Rgba* startScreen) {
    qftest::XWindow window;
    if (!window.displayOpen()) return std::nullopt;
    const auto start = Clock::now();
    const pid_t pid = spawn(program, args, workDir);
    const auto msSinceStart = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    Figures f;
    bool ready = false;
    for (auto deadline = start + std::chrono::seconds(60); !ready && Clock::now() < deadline;) {
        if (!window.waitFor(title, pid, std::chrono::milliseconds(20))) continue;
        if (!startScreen) {
            ready = true;
            break;
        }
        auto shot = window.capture();
        if (!shot) continue;
        if (f.cardShownMs < 0 && !blank(*shot)) f.cardShownMs = msSinceStart();
        ready = showsPicture(*shot, *startScreen);
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (ready) f.firstMenuMs = msSinceStart();
    // Let start-up's loading settle, then measure the idle loop alone.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double cpuBefore = cpuSeconds(pid);
    const auto wallBefore = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
    f.cpuPerSecond = (cpuSeconds(pid) - cpuBefore) / std::chrono::duration<double>(Clock::now() - wallBefore).count();
    f.peakKiB = peakResidentKiB(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return f;
}

double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A save with one profile, so the game opens on the start screen, windowed or in full screen.
std::string saveFile(bool fullScreen) {
    std::string save(92, '\0');
    std::memcpy(&save[0], "Bench", 5);
    save[24 + 15] = 1;
    save[48 + 15] = 1;
    const int32_t full = fullScreen ? 1 : 0;
    std::memcpy(&save[72], &full, 4);
    const float music = 0.8f, sound = 1.0f;
    std::memcpy(&save[80], &music, 4);
    std::memcpy(&save[84], &sound, 4);
    return save;
}

// The welcome card's own time: the Time= of the start-up story's text step.
int cardMs(const std::string& gameDir) {
    std::ifstream in(gameDir + "/Data/startup.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.find("<RunText=") == std::string::npos) continue;
        const size_t at = line.find("Time=");
        if (at != std::string::npos) return std::atoi(line.c_str() + at + 5);
    }
    return 0;
}

// Passes through the lines of a child benchmark that name a load or a frame; of repeated ones, the median.
void runChildBench(const std::string& program, const std::string& filter, const std::string& keep) {
    std::vector<std::string> args;
    if (!filter.empty()) args.push_back("--benchmark_filter=" + filter);
    const qftest::ChildResult run = qftest::runProgram(binaryDir() + "/bench/" + program, args, {}, binaryDir(), 900000);
    std::istringstream lines(run.output);
    int shown = 0;
    for (std::string line; std::getline(lines, line);) {
        const bool otherAggregate = line.find("_mean") != std::string::npos ||
                                    line.find("_stddev") != std::string::npos || line.find("_cv") != std::string::npos;
        const bool wanted = line.find(keep) != std::string::npos || line.rfind("heaviest", 0) == 0 ||
                            line.rfind("slowest", 0) == 0;
        if (wanted && !otherAggregate) {
            std::printf("  %s\n", line.c_str());
            ++shown;
        }
    }
    if (!run.exited || run.status != 0 || shown == 0) {
        const size_t tail = run.output.size() > 1500 ? run.output.size() - 1500 : 0;
        const std::string end = run.timedOut ? "timed out" : run.exited ? "status " + std::to_string(run.status) : "killed";
        std::printf("  %s gave no figures (%s):\n%s\n", program.c_str(), end.c_str(), run.output.substr(tail).c_str());
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::printf("needs an X display: run under xvfb-run\n");
        return 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    qftest::TempDir game;
    const qftest::ChildResult built =
        qftest::runProgram(binaryDir() + "/tools/quenfold-demo-builder", {game.str()}, {}, game.str(), 120000);
    if (!built.exited || built.status != 0) {
        std::printf("the demo could not be built:\n%s\n", built.output.c_str());
        return 1;
    }
    const Rgba startScreen = readPng(game.str() + "/Data/menu/start/background.png");
    if (startScreen.width == 0) {
        std::printf("the start screen's background picture could not be read\n");
        return 1;
    }

    std::printf("%-46s %12s %12s\n", "median of runs", "game", "bare SDL2+GL");
    for (bool fullScreen : {false, true}) {
        game.write("Kest3_Backup_Save.dat", saveFile(fullScreen));
        std::vector<double> menuMs, cardMsSeen, menuCpu, floorCpu, menuPeak, floorPeak;
        for (int run = 0; run < runs; ++run) {
            auto menu = measure(binaryDir() + "/app/quenfold", {}, game.str(), "Quenfold", &startScreen);
            auto floor = measure(binaryDir() + "/bench/bench_menu_floor", {fullScreen ? "fullscreen" : "windowed"},
                                 game.str(), "menu floor", nullptr);
            if (!menu || !floor) {
                std::printf("no X display could be opened\n");
                return 1;
            }
            menuMs.push_back(menu->firstMenuMs);
            cardMsSeen.push_back(menu->cardShownMs);
            menuCpu.push_back(menu->cpuPerSecond);
            floorCpu.push_back(floor->cpuPerSecond);
            menuPeak.push_back(double(menu->peakKiB));
            floorPeak.push_back(double(floor->peakKiB));
        }
        const char* mode = fullScreen ? "full screen" : "windowed";
        if (!fullScreen) {
            const double card = cardMs(game.str());
            std::printf("%-46s %12.0f\n", "start to the welcome card's first frame (ms)", median(cardMsSeen));
            std::printf("%-46s %12.0f\n", "the welcome card's own time (ms)", card);
            std::printf("%-46s %12.0f\n", "start to the first start-screen frame (ms)", median(menuMs));
            std::printf("%-46s %12.0f\n", "  of which after the card's time (ms)", median(menuMs) - median(cardMsSeen) - card);
        }
        std::printf("%-46s %12.3f %12.3f  (%s; ratio %.2f)\n", (std::string("idle CPU s/s, ") + mode).c_str(),
                    median(menuCpu), median(floorCpu), mode, median(floorCpu) > 0 ? median(menuCpu) / median(floorCpu) : 0.0);
        std::printf("%-46s %12.0f %12.0f\n", (std::string("peak resident KiB, menu ") + mode).c_str(), median(menuPeak),
                    median(floorPeak));
        std::printf("  CPU per frame at 60 fps (ms): game %.2f, floor %.2f\n", median(menuCpu) * 1000 / 60,
                    median(floorCpu) * 1000 / 60);
    }
    std::fflush(stdout);

    std::printf("scene load and busiest scene frame (bench_scene):\n");
    std::fflush(stdout);
    runChildBench("bench_scene", "BM_Scene", "BM_Scene");
    std::printf("minigame and dialog loads (bench_minigame, start until the first frame with every picture):\n");
    std::fflush(stdout);
    runChildBench("bench_minigame", "BM_MinigameLoad|BM_DialogLoad", "BM_");
    std::printf("the whole demo (bench_whole_demo, one playthrough):\n");
    std::fflush(stdout);
    runChildBench("bench_whole_demo", "", "peak");
    return 0;
}
