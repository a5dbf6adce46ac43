// Loading a 1024 x 768 PNG into a drawable picture: decoding through the image library, padding to
// 1024 x 1024 and the texture upload. Reports the time per picture, and the peak resident memory the
// first load adds.
#include <IL/il.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/Render.h"

namespace {

long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// Resets the kernel's peak-resident mark to the current size.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A photo-like picture (smooth gradients with fine noise) so the PNG's deflate stream has real work.
std::string writePng() {
    const int width = 1024, height = 768;
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    uint32_t seed = 99;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            p[0] = uint8_t(x / 4 + (seed >> 28));
            p[1] = uint8_t(y / 3 + (seed >> 29));
            p[2] = uint8_t((x + y) / 8);
            p[3] = 255;
        }
    ilInit();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    ilTexImage(width, height, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, rgba.data());
    ilEnable(IL_FILE_OVERWRITE);
    const std::string path = (std::filesystem::temp_directory_path() / "qf_bench_1024x768.png").string();
    ilSave(IL_PNG, path.c_str());
    ilDeleteImages(1, &id);
    return path;
}

const std::string& picturePath() {
    static const std::string path = writePng();
    return path;
}

void LoadPng1024x768(benchmark::State& state) {
    for (auto _ : state) {
        Kest3::Picture picture;
        if (!picture.Load(picturePath()) || !picture.IsReady()) state.SkipWithError("load failed");
    }
    state.counters["file_KiB"] = double(std::filesystem::file_size(picturePath())) / 1024.0;
}

// The first load in the process: later loads reuse memory the allocator kept, which hides the peak.
void reportFirstLoadPeak() {
    picturePath();
    const long before = statusKiB("VmRSS:");
    resetPeak();
    {
        Kest3::Picture picture;
        picture.Load(picturePath());
        picture.IsReady();
    }
    std::printf("first 1024x768 PNG load: peak resident memory +%.1f MiB over the %.1f MiB before it\n",
                double(statusKiB("VmHWM:") - before) / 1024.0, double(before) / 1024.0);
}
BENCHMARK(LoadPng1024x768)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Kest3::SetVideoMode(1024, 768, false);
    Kest3::SetWindowTitle(u"Quenfold decode");
    if (!Kest3::RenderInitWithParameters("NO_VSYNC NO_SLEEP")) {
        std::printf("no window or render device (run under Xvfb)\n");
        return 1;
    }
    reportFirstLoadPeak();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
