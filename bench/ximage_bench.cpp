/*
 * Benchmarks loading and animating layered XImage art under an OpenGL window, and reports the
 * process's peak resident memory alongside the timings. A generated folder of 200 picture layers
 * is loaded in one of two ways. The first reads the layer list directly and builds an XImageSet.
 * The second goes through the background loader, whose pictures only become ready as frames are
 * begun and ended. A third benchmark clones one animated group a thousand times and times update
 * plus draw per frame, counting draw calls. Each benchmark first needs startRender to succeed and
 * skips itself otherwise.
 */
#include "engine/render/BGLoader.h"
#include "engine/render/Render.h"
#include "content/Image.h"
#include "content/PngWriter.h"
#include "support/RenderSession.h"
#include "ximage/PsdLayerList.h"
#include "ximage/XImage.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The tiles are laid out 16 to a row at 64-pixel steps, so tile i sits at x = (i % 16) * 64, y =
// (i / 16) * 64; tile 199, for example, lands at 448, 768.
constexpr int kLayers = 200;

// ru_maxrss is the process's high-water mark in KiB on Linux, so the division gives MiB. Because
// it never falls, a later benchmark's counter also carries the peaks of the ones that ran before
// it.
double peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// 200 single-layer XImages, each with its own 64 x 64 picture and an animated position.
const std::string& artFolder() {
    // The static local runs the lambda once per process, so every benchmark shares one folder,
    // rewritten on each run of the program.
    static const std::string folder = [] {
        const std::string dir = (std::filesystem::temp_directory_path() / "qf-bench-ximage").string();
        std::filesystem::create_directories(dir);
        std::ofstream layers(dir + "/layers_PK.txt", std::ios::binary);
        layers << "1024 768 1\n";
        qfcontent::Image picture(64, 64);
        for (int i = 0; i < kLayers; ++i) {
            for (int p = 0; p < 64 * 64; ++p)
                picture.set(p % 64, p / 64, 0xFF000000u | uint32_t(i * 2654435761u + unsigned(p) * 40503u));
            const std::string file = "layer" + std::to_string(i) + ".png";
            std::ofstream(dir + "/" + file, std::ios::binary) << qfcontent::encodePng(picture);
            // Each line names its PNG, gives the layer its own xi tag and places it on the grid
            // with a 64 x 64 size.
            layers << "layer `" << file << "` `<xi=n" << i << " speed=10>` " << (i % 16) * 64 << " " << (i / 16) * 64
                   << " 64 64 0 0 0 BlendMode.NORMAL 1\n";
        }
        return dir;
    }();
    return folder;
}

void BM_LoadArtFolder(benchmark::State& state) {
    if (!qftest::startRender()) {
        state.SkipWithError("no OpenGL window (run under Xvfb)");
        return;
    }
    const std::string& folder = artFolder();
    for (auto _ : state) {
        PsdLayerList list;
        list.read(folder);
        XImageSet set;
        // The loop has no increment: loadNext must move i past the layers it consumed, or this
        // never ends.
        for (int i = 0; i < static_cast<int>(list.layers.size());) set.loadNext(folder, list, i, nullptr);
        benchmark::DoNotOptimize(set.size());
    }
    state.counters["layers"] = kLayers;
    state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_LoadArtFolder)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LoadArtFolderThroughBackgroundLoader(benchmark::State& state) {
    if (!qftest::startRender()) {
        state.SkipWithError("no OpenGL window (run under Xvfb)");
        return;
    }
    const std::string& folder = artFolder();
    auto& loader = Kest3::BGLoader_kest3::Instance();
    int frames = 0;
    for (auto _ : state) {
        PsdLayerList list;
        list.read(folder);
        std::vector<Kest3::Picture*> pictures;
        // Every layer's picture is requested up front, so the loader's thread can decode while the
        // frames below run.
        for (const PsdLayer& layer : list.layers) pictures.push_back(loader.GetImage(folder + "/" + layer.file, 100));
        // The loader decodes on its thread and uploads through tasks the main thread runs at frame end.
        for (std::size_t ready = 0; ready < pictures.size(); ++frames) {
            Kest3::BeginFrame();
            Kest3::EndFrame();
            while (ready < pictures.size() && pictures[ready]->IsReady()) ++ready;
        }
        // Releasing every picture makes the next iteration request them again.
        for (auto*& p : pictures) loader.ReleaseImage(p);
    }
    state.counters["layers"] = kLayers;
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["peak_rss_MiB"] = peakRssMiB();
}
BENCHMARK(BM_LoadArtFolderThroughBackgroundLoader)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_UpdateAndDraw1000(benchmark::State& state) {
    if (!qftest::startRender()) {
        state.SkipWithError("no OpenGL window (run under Xvfb)");
        return;
    }
    const std::string dir = (std::filesystem::temp_directory_path() / "qf-bench-ximage-anim").string();
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/dot.png", std::ios::binary) << qfcontent::encodePng(qfcontent::Image(16, 16, 0xFFFFC040));
    // One group tagged xi=dot: four image-less layers animate x, y, alpha and rotation, and the
    // last draws a 16 x 16 dot.
    std::ofstream(dir + "/layers_PK.txt", std::ios::binary)
        << "1024 768 1\n"
           "groupBegin `<xi=dot>`\n"
           "layer `none` `<x anim=pingpong,0,200,3s>` 0 0 0 0 0 0 0 BlendMode.NORMAL 1\n"
           "layer `none` `<y anim=(sin(t)*20)>` 0 0 0 0 0 0 0 BlendMode.NORMAL 1\n"
           "layer `none` `<alpha anim=fadeinout,2s>` 0 0 0 0 0 0 0 BlendMode.NORMAL 1\n"
           "layer `none` `<rot anim=rotate,4s>` 0 0 0 0 0 0 0 BlendMode.NORMAL 1\n"
           "layer `dot.png` `<image>` 0 0 16 16 0 0 0 BlendMode.NORMAL 1\n"
           "groupEnd\n";
    PsdLayerList list;
    list.read(dir);
    XImageSet set;
    int index = 0;
    XImage* source = set.loadNext(dir, list, index, nullptr);
    if (!source) {
        state.SkipWithError("fixture did not load");
        return;
    }
    for (int i = 1; i < 1000; ++i) {
        // Clones are scattered by modular steps; i = 22, for example, gives (814 % 800, 1166 %
        // 700) = (14, 466). A distinct t per clone sets the sin(t) phase of its y animation. With
        // the source, the set holds 1000 images.
        XImage* c = set.adopt(source->clone(static_cast<float>((i * 37) % 800), static_cast<float>((i * 53) % 700)));
        c->setVariable('t', static_cast<float>(i));
    }
    int64_t drawCalls = 0;
    for (auto _ : state) {
        Kest3::BeginFrame();
        set.updateAll(16);
        set.drawAll(0, 0, 1, 1);
        Kest3::EndFrame();
        drawCalls += Kest3::LastFrameCounters().drawCalls;
    }
    // kIsRate divides the iteration count by the elapsed real time, giving frames per second.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls) / static_cast<double>(state.iterations());
    state.counters["ximages"] = static_cast<double>(set.size());
}
BENCHMARK(BM_UpdateAndDraw1000)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
