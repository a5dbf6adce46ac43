#include "engine/render/Render.h"
#include "game/LanguageTable.h"
#include "game/scene/Adventure.h"
#include "support/RenderSession.h"
#include "ximage/ParamList.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The demo game written once into a temporary folder, which becomes the working directory.
bool enterDemo() {
    static const bool ready = [] {
        const auto dir = std::filesystem::temp_directory_path() / "qf-bench-scene";
        const std::string command = std::string(QF_DEMO_BUILDER) + " " + dir.string() + " > /dev/null";
        if (std::system(command.c_str()) != 0) return false;
        std::filesystem::current_path(dir);
        RUV::GlobalLanguageTable().setFileName("Data/lang.txt");
        return true;
    }();
    return ready;
}

// The demo's scene step line from Data/game.txt.
ParamList sceneLine() {
    std::ifstream in("Data/game.txt");
    std::string text;
    ParamList line;
    while (std::getline(in, text))
        if (text.find("<RunAdventure=") != std::string::npos) {
            line.parse(text);
            break;
        }
    return line;
}

RUV::IGameItem::StartArgs startArgs(const ParamList& line) {
    RUV::IGameItem::StartArgs args;
    args.main = line.get("RunAdventure");
    args.interface = line.get("Interface");
    args.line = &line;
    return args;
}

bool picturesReady(const RUV::Adventure& scene) {
    for (const auto& o : scene.objects())
        if (o->has(RUV::ObjectFlag::Loaded) && o->image() && !o->image()->IsReady()) return false;
    return true;
}

// Runs frames until the scene plays and every picture of its first screen is on the card.
void settle(RUV::Adventure& scene) {
    for (int i = 0; i < 10000 && (scene.state() != RUV::SceneState::Play || !picturesReady(scene)); ++i) {
        Kest3::BeginFrame();
        scene.frame();
        Kest3::EndFrame();
    }
}

class Quiet {
public:
    Quiet() : saved_(dup(1)) { std::fflush(stdout); std::freopen("/dev/null", "w", stdout); }
    ~Quiet() {
        std::fflush(stdout);
        dup2(saved_, 1);
        close(saved_);
    }

private:
    int saved_;
};

void BM_SceneLoad(benchmark::State& state) {
    if (!qftest::startRender() || !enterDemo()) {
        state.SkipWithError("no OpenGL window (run under Xvfb) or no demo");
        return;
    }
    const ParamList line = sceneLine();
    Quiet quiet;
    for (auto _ : state) {
        RUV::Adventure scene;
        scene.start(startArgs(line));
        settle(scene);
        state.PauseTiming();
        scene.destroy();
        state.ResumeTiming();
    }
}
// The CPU column is the whole process's: the pictures are decoded on the background loader's thread.
BENCHMARK(BM_SceneLoad)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The cliff: the painted coast, six things to find with their outlines, the gull on its path, the door
// and the shed, under the interface's to-find bar and hint meter.
void BM_SceneFrame(benchmark::State& state) {
    if (!qftest::startRender() || !enterDemo()) {
        state.SkipWithError("no OpenGL window (run under Xvfb) or no demo");
        return;
    }
    const ParamList line = sceneLine();
    RUV::Adventure scene;
    Quiet quiet;
    scene.start(startArgs(line));
    settle(scene);
    int64_t drawCalls = 0;
    for (auto _ : state) {
        Kest3::BeginFrame();
        scene.frame();
        Kest3::EndFrame();
        drawCalls += Kest3::LastFrameCounters().drawCalls;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls) / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(scene.objects().size());
    scene.destroy();
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
