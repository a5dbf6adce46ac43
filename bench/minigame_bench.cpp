// Every minigame the demo's story runs, on the demo builder's own boards: the time from `start` until
// the first frame that shows the whole board (pictures from the background loader included), and the
// frame time (update + draw, presented as the story runner's loop presents it) once the board stands.
// The story's dialogs are loaded the same way (start until the first frame with every picture).
// Run under Xvfb with Mesa's software GL (LIBGL_ALWAYS_SOFTWARE=1); the closing lines name the heaviest
// frame and the slowest load. Minigames the demo does not run are not measured.
#include "app/FrontEndStartup.h"
#include "engine/audio/Sound.h"
#include "engine/render/BGLoader.h"
#include "engine/render/Render.h"
#include "game/IGameItem.h"
#include "game/LanguageTable.h"
#include "game/minigame/Kurz.h"
#include "game/minigame/Monitory.h"
#include "game/minigame/RegisterMinigames.h"
#include "game/minigame/Sequence.h"
#include "game/minigame/SneakRun.h"
#include "game/minigame/Sztaby.h"
#include "game/minigame/Waga.h"
#include "game/story/StoryLines.h"
#include "game/story/StoryRegistry.h"
#include "gui/Screen.h"
#include "gui/ScreenManager.h"
#include "support/CaptureStdout.h"
#include "support/ChildProcess.h"
#include "support/RenderSession.h"
#include "ximage/ParamList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The demo game, built once into a temporary folder; empty when the builder failed.
std::string buildDemo() {
    const std::string dir = (std::filesystem::temp_directory_path() / "qf-bench-minigame-demo").string();
    std::filesystem::create_directories(dir);
    const qftest::ChildResult built = qftest::runProgram(QF_DEMO_BUILDER, {dir}, {}, dir, 120000);
    return built.exited && built.status == 0 ? dir : std::string();
}

// One minigame or dialog step of the demo's story: its name in the benchmark's, its step key
// ("RunCheckers", "RunDialog"), its line of Data/game.txt and the registered item that plays it.
struct MinigameStep {
    std::string name;
    std::string key;
    const ParamList* line = nullptr;
    RUV::IGameItem* item = nullptr;
};

// The minigames and their story lines, with the game's own resources loaded as the front end loads them.
struct DemoGame {
    RUV::StoryRegistry registry;
    std::vector<std::unique_ptr<ParamList>> lines;
    std::vector<MinigameStep> steps;
    std::vector<MinigameStep> dialogs;
};

DemoGame& demoGame() {
    static DemoGame game;
    return game;
}

bool openDemo() {
    const std::string folder = buildDemo();
    if (folder.empty() || chdir(folder.c_str()) != 0) return false;
    // The sound device opens before the window, as at start-up; without a sound card the null output plays.
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (!Kest3::SoundInit() || !qftest::startRender()) return false;
    {
        qftest::CaptureStdout quiet;
        RUV::LoadGameResources();
    }
    DemoGame& game = demoGame();
    RUV::Minigame::RegisterMinigames(game.registry);
    game.registry.registerDialog();
    game.lines = RUV::ParseStoryLines(RUV::ReadStoryFile("Data/game.txt"));
    for (const auto& line : game.lines) {
        for (const auto& [name, item] : game.registry.minigames()) {
            if (line->has("Run" + name)) game.steps.push_back({name, "Run" + name, line.get(), item});
        }
        if (line->has("RunDialog"))
            game.dialogs.push_back({line->get("RunDialog"), "RunDialog", line.get(), game.registry.find("RunDialog")});
    }
    return !game.steps.empty();
}

RUV::IGameItem::StartArgs startArgs(const MinigameStep& step) {
    const ParamList& line = *step.line;
    RUV::IGameItem::StartArgs args;
    args.main = line.get(step.key);
    args.interface = line.get("Interface");
    args.character = line.get("Character");
    if (line.has("Chapter"))
        args.chapterTitle = RUV::GlobalLanguageTable().lookup("chapters", line.get("Chapter"));
    args.line = &line;
    return args;
}

// The GUI screen of a screen-board minigame, or nullptr for the layer-list boards.
template <class Game> const Screen* screenOf(RUV::IGameItem& item) {
    auto* game = dynamic_cast<Game*>(&item);
    return game && game->screens() ? game->screens()->current() : nullptr;
}

const Screen* boardScreen(RUV::IGameItem& item) {
    for (const Screen* screen : {screenOf<RUV::Minigame::Sztaby>(item), screenOf<RUV::Minigame::Waga>(item),
                                 screenOf<RUV::Minigame::Sequence>(item), screenOf<RUV::Minigame::Monitory>(item),
                                 screenOf<RUV::Minigame::Kurz>(item), screenOf<RUV::Minigame::SneakRun>(item)}) {
        if (screen) return screen;
    }
    return nullptr;
}

bool isScreenBoard(RUV::IGameItem& item) { return boardScreen(item) != nullptr; }

void drawFrame(RUV::IGameItem& item) {
    Kest3::BeginFrame();
    item.frame();
    Kest3::EndFrame();
}

bool loaderIdle() {
    Kest3::BGLoader_kest3& loader = Kest3::BGLoader_kest3::Instance();
    return !loader.IsBusy() && loader.QueuedCount() == 0;
}

// Runs frames until one was drawn with the background loader idle before and after it (so every
// picture it asked for was taken over by that frame) and, on a screen board, the screen at least as
// far as `least` (Entering: appearing; Shown: faded in); the frames it took, or -1.
int runUntilBoard(RUV::IGameItem& item, bool screenBoard, Screen::State least) {
    for (int frames = 1; frames <= 20000; ++frames) {
        const bool idleBefore = loaderIdle();
        drawFrame(item);
        const Screen* screen = boardScreen(item);
        const bool board = !screenBoard || (screen && screen->state() >= least && screen->state() <= Screen::Shown);
        if (idleBefore && loaderIdle() && board) return frames;
    }
    return -1;
}

// The mean milliseconds of every repetition of each benchmark, for the closing summary.
struct Figures {
    std::map<std::string, std::vector<double>> loadMs, frameMs;
};

Figures& figures() {
    static Figures all;
    return all;
}

double millisSince(Clock::time_point start, int64_t count) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / static_cast<double>(count);
}

// The minigame with the largest median over its repetitions: the median, because other work on a
// loaded machine lengthens single repetitions.
void printHeaviest(const char* what, const std::map<std::string, std::vector<double>>& ms) {
    std::string heaviest;
    double most = -1;
    for (auto [name, runs] : ms) {
        std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
        const double median = runs[runs.size() / 2];
        if (median > most) std::tie(heaviest, most) = std::tie(name, median);
    }
    if (!heaviest.empty()) std::printf("%s: %s, median %.1f ms\n", what, heaviest.c_str(), most);
}

// The load: `start`, then frames until the first one that shows the whole board.
void BM_MinigameLoad(benchmark::State& state, const MinigameStep* step) {
    RUV::IGameItem* item = step->item;
    const RUV::IGameItem::StartArgs args = startArgs(*step);
    qftest::CaptureStdout quiet;
    int frames = 0;
    bool endedAtOnce = false;
    double totalMs = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        item->start(args);
        frames = runUntilBoard(*item, isScreenBoard(*item), Screen::Entering);
        totalMs += millisSince(start, 1);
        endedAtOnce = item->isFinished();
        state.PauseTiming();
        item->destroy();
        state.ResumeTiming();
        if (endedAtOnce || frames < 0) break;
    }
    if (endedAtOnce || frames < 0) {
        state.SkipWithError("the board never appeared, or the minigame ended at once (not in this build?)");
        return;
    }
    state.counters["frames_to_board"] = frames;
    figures().loadMs[step->name].push_back(totalMs / static_cast<double>(state.iterations()));
}

// One frame (update + draw, presented) of the board standing after its fade-in, nothing touched.
void BM_MinigameFrame(benchmark::State& state, const MinigameStep* step) {
    RUV::IGameItem* item = step->item;
    qftest::CaptureStdout quiet;
    item->start(startArgs(*step));
    if (runUntilBoard(*item, isScreenBoard(*item), Screen::Shown) < 0 || item->isFinished()) {
        item->destroy();
        state.SkipWithError("the board never stood, or the minigame ended at once");
        return;
    }
    int64_t drawCalls = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        drawFrame(*item);
        drawCalls += Kest3::LastFrameCounters().drawCalls;
    }
    figures().frameMs[step->name].push_back(millisSince(start, state.iterations()));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls) / static_cast<double>(state.iterations());
    item->destroy();
}

// Fixed runs rather than a minimum time, so every repetition is a whole measurement for the medians.
// The CPU column is the whole process's: the background loader decodes on a thread of its own.
void measure(const std::string& prefix, void (*run)(benchmark::State&, const MinigameStep*), const MinigameStep& step,
             int iterations) {
    benchmark::RegisterBenchmark((prefix + step.name).c_str(), run, &step)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!openDemo()) {
        std::printf("no demo, no sound device or no OpenGL window (run under Xvfb after building the demo builder)\n");
        return 1;
    }
    for (const MinigameStep& step : demoGame().steps) {
        measure("BM_MinigameLoad/", BM_MinigameLoad, step, 3);
        measure("BM_MinigameFrame/", BM_MinigameFrame, step, 200);
    }
    // A dialog has no board screen: its first full frame is the first drawn with the loader idle.
    for (const MinigameStep& dialog : demoGame().dialogs) measure("BM_DialogLoad/", BM_MinigameLoad, dialog, 3);
    benchmark::RunSpecifiedBenchmarks();
    printHeaviest("heaviest frame (update + draw)", figures().frameMs);
    printHeaviest("slowest load (start until the first frame with every picture)", figures().loadMs);
    benchmark::Shutdown();
    demoGame().registry.clear();
    // OpenAL's own clean-up at exit aborts when it finds the device still open.
    Kest3::SoundShutdown();
    return 0;
}
