// The demo's busiest menu screen (options: panel, sliders, check boxes, a radio group, four buttons,
// labels over a full-screen background): one manager update, and one update plus a drawn frame, with
// the pointer sweeping over the controls so hover states change.
#include "engine/render/Render.h"
#include "gui/ScreenManager.h"
#include "support/ChildProcess.h"
#include "support/RenderSession.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The demo game, built once into a temporary folder; empty when the builder failed.
const std::string& demoFolder() {
    static const std::string folder = [] {
        const std::string dir = (std::filesystem::temp_directory_path() / "qf-bench-gui-demo").string();
        std::filesystem::create_directories(dir);
        qftest::ChildResult built = qftest::runProgram(QF_DEMO_BUILDER, {dir}, {}, dir, 120000);
        return built.exited && built.status == 0 ? dir : std::string();
    }();
    return folder;
}

void drawFrame(ScreenManager& manager, float x, float y) {
    manager.update(x, y, 0);
    Kest3::BeginFrame();
    manager.draw();
    Kest3::GetRender()->EndFrame(0, 1);
}

// The options screen shown in a manager, working directory at the game folder; false (the benchmark
// skipped) without a window or a demo.
bool showOptions(ScreenManager& manager, benchmark::State& state) {
    if (qftest::startRender() && !demoFolder().empty() && chdir(demoFolder().c_str()) == 0) {
        manager.goTo("Data/menu/options", true);
        for (int i = 0; i < 600 && manager.currentState() != Screen::Shown; ++i) drawFrame(manager, 0, 0);
        if (manager.currentState() == Screen::Shown) return true;
    }
    state.SkipWithError("no window or no demo (run under Xvfb after building the demo builder)");
    return false;
}

float sweepX(int64_t i) { return 560.0f + float(i % 440); }
float sweepY(int64_t i) { return 104.0f + float((i * 7) % 560); }

void BM_OptionsScreenUpdate(benchmark::State& state) {
    ScreenManager manager;
    if (!showOptions(manager, state)) return;
    int64_t i = 0;
    for (auto _ : state) {
        manager.update(sweepX(i), sweepY(i), 0);
        ++i;
    }
}
BENCHMARK(BM_OptionsScreenUpdate);

void BM_OptionsScreenUpdateAndDraw(benchmark::State& state) {
    ScreenManager manager;
    if (!showOptions(manager, state)) return;
    int64_t i = 0;
    for (auto _ : state) {
        drawFrame(manager, sweepX(i), sweepY(i));
        ++i;
    }
}
BENCHMARK(BM_OptionsScreenUpdateAndDraw)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
