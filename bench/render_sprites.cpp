// Sprites per second: the engine's sprite queue against SDL_Renderer on the same Mesa software GL, the
// same window size, the same 32 x 32 textures and the same positions, presenting every frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/Render.h"

namespace {

// Side of the square sprite textures in pixels; the SDL side draws unturned sprites at exactly
// this size, so both sides fill the same 32 x 32 area per sprite.
constexpr int TextureSide = 32;
constexpr int WarmUpFrames = 3;
// One colour per texture index. Only the low 24 bits are used: writePicture takes the three lower
// bytes, the SDL side masks them with 0xFFFFFF, and each side supplies its own alpha.
const uint32_t Colours[4] = {0xFFE04020, 0xFF20E040, 0xFF2040E0, 0xFFE0E020};

// One draw: top-left position in window pixels, an index into each side's four textures, and an
// angle in units of which 4096 make a full turn, as the SDL side's 360 / 4096 conversion shows.
struct Sprite {
    float x, y;
    int texture;
    int32_t angle;
};

// Both sides get identical sprites for a given count, because the same linear congruential
// sequence starts from the same seed. x stays in 0..991 and y in 0..735, so a 32-pixel sprite ends
// by 1023 and 767, inside the 1024 x 768 window. textures must be 1 to 4, since it indexes arrays
// of four; unturned sprites get angle 0.
std::vector<Sprite> makeSprites(int count, int textures, bool turned) {
    std::vector<Sprite> sprites(static_cast<size_t>(count));
    uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float x = float(seed % 992);
        seed = seed * 1664525u + 1013904223u;
        const float y = float(seed % 736);
        // Angles step by 37 units per sprite; sprite 200, for example, gets 7400 % 4096 = 3304
        // units, about 290 degrees.
        sprites[size_t(i)] = Sprite{x, y, i % textures, turned ? int32_t(i * 37 % 4096) : 0};
    }
    return sprites;
}

// The engine's copy of a sprite texture: a PNG with stored deflate blocks (4 KiB of pixels needs no
// compression library). SDL gets the same pixels straight into its texture.
std::string writePicture(int index) {
    // One file per texture index in the temporary folder, overwritten on every run.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("qf_bench_sprite_" + std::to_string(index) + ".png");
    std::vector<uint8_t> raw;
    for (int y = 0; y < TextureSide; ++y) {
        // Each PNG row starts with a filter-type byte, and 0 leaves the row's bytes as they are,
        // so raw ends up as 32 rows of 1 + 32 * 4 = 129 bytes.
        raw.push_back(0);
        for (int x = 0; x < TextureSide; ++x) {
            const uint32_t c = Colours[index];
            const bool edge = x == 0 || y == 0 || x == TextureSide - 1 || y == TextureSide - 1;
            raw.push_back(uint8_t(c >> 16));
            raw.push_back(uint8_t(c >> 8));
            raw.push_back(uint8_t(c));
            // The one-pixel border is half transparent so that blending is exercised; the SDL
            // textures get the same border alpha.
            raw.push_back(edge ? 128 : 255);
        }
    }
    // Bitwise CRC-32, as PNG requires, taken over each chunk's type and data but not over its
    // length.
    auto crc = [](const std::string& data) {
        uint32_t c = 0xFFFFFFFFu;
        for (unsigned char b : data) {
            c ^= b;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    // Builds a PNG chunk: big-endian data length, four-letter type, data, then the CRC.
    auto chunk = [&](const std::string& type, const std::string& data) { return be32(uint32_t(data.size())) + type + data + be32(crc(type + data)); };
    std::string zlib = "\x78\x01";
    zlib += '\x01';
    // A stored block holds at most 65535 bytes; raw is 32 * 129 = 4128 bytes, so the 16-bit length
    // and its ones' complement written next both fit.
    const uint16_t len = uint16_t(raw.size());
    zlib += char(len & 0xFF);
    zlib += char(len >> 8);
    zlib += char(~len & 0xFF);
    zlib += char((~len >> 8) & 0xFF);
    zlib.append(reinterpret_cast<const char*>(raw.data()), raw.size());
    // Adler-32 of the uncompressed bytes, written big-endian after the block as zlib's trailer.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    zlib += be32(b << 16 | a);
    // IHDR is 13 bytes: width and height as big-endian words, then five one-byte fields for depth,
    // colour type, compression, filter and interlace.
    const std::string ihdr = be32(TextureSide) + be32(TextureSide) + std::string("\x08\x06\x00\x00\x00", 5);
    // The ofstream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before the returned path is loaded.
    std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << chunk("IHDR", ihdr) << chunk("IDAT", zlib) << chunk("IEND", "");
    return path.string();
}

struct Engine {
    // Same order and colours as the SDL textures; ready becomes true only after all four pictures
    // have loaded.
    Kest3::Picture pictures[4];
    bool ready = false;
    bool Start() {
        Kest3::SetVideoMode(1024, 768, false);
        Kest3::SetWindowTitle(u"Quenfold sprites");
        // When QF_RENDER_PARAMS is set, it replaces the whole default parameter string.
        const char* words = std::getenv("QF_RENDER_PARAMS");
        if (!Kest3::RenderInitWithParameters(words ? words : "NO_VSYNC NO_SLEEP")) return false;
        Kest3::UpdateScreenSize();
        for (int i = 0; i < 4; ++i)
            if (!pictures[i].Load(writePicture(i)) || !pictures[i].IsReady()) return false;
        ready = true;
        return true;
    }
    // Makes the engine's window context current on every frame, because the SDL side draws in the
    // same process between repetitions when runs are interleaved.
    void Frame(const std::vector<Sprite>& sprites, bool turned) {
        Kest3::MakeWindowContextCurrent();
        Kest3::BeginFrame();
        for (const Sprite& s : sprites) {
            if (turned)
                pictures[s.texture].Draw(s.x, s.y, -1, 0, 0, -1, -1, 255, s.angle, 0xFFFFFFFF, Kest3::BlendAlpha, 2048, 2048, 6144, 6144);
            else
                pictures[s.texture].Draw(s.x, s.y);
        }
        Kest3::EndFrame();
    }
};

struct SdlSide {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* textures[4] = {};
    bool Start() {
        // Bilinear sampling like the engine's textures (SDL's default is nearest).
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        // An OpenGL window at the same 1024 x 768 size as the engine's window.
        window = SDL_CreateWindow("SDL_Renderer sprites", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
        if (!window) return false;
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) return false;
        for (int i = 0; i < 4; ++i) {
            std::vector<uint32_t> pixels(TextureSide * TextureSide);
            for (int y = 0; y < TextureSide; ++y)
                for (int x = 0; x < TextureSide; ++x) {
                    const bool edge = x == 0 || y == 0 || x == TextureSide - 1 || y == TextureSide - 1;
                    // ARGB8888 pixels: the colour's low 24 bits, with alpha 0x80 on the border and
                    // 0xFF inside, matching writePicture.
                    pixels[size_t(y * TextureSide + x)] = (Colours[i] & 0xFFFFFF) | (edge ? 0x80000000u : 0xFF000000u);
                }
            textures[i] = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, TextureSide, TextureSide);
            // The pitch is one row's bytes: 32 pixels * 4 = 128.
            SDL_UpdateTexture(textures[i], nullptr, pixels.data(), TextureSide * 4);
            SDL_SetTextureBlendMode(textures[i], SDL_BLENDMODE_BLEND);
        }
        return true;
    }
    void Frame(const std::vector<Sprite>& sprites, bool turned) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Sprite& s : sprites) {
            if (turned) {
                // Drawn at 48 x 48, 1.5 times the texture, and shifted by (48 - 32) / 2 = 8 so
                // that it grows about the centre of the unscaled sprite; the angle becomes degrees
                // as s.angle * 360 / 4096, so 1024 units give 90.
                const SDL_FRect rect{s.x - 8, s.y - 8, 48, 48};
                SDL_RenderCopyExF(renderer, textures[s.texture], nullptr, &rect, s.angle * 360.0 / 4096.0, nullptr, SDL_FLIP_NONE);
            } else {
                const SDL_FRect rect{s.x, s.y, float(TextureSide), float(TextureSide)};
                SDL_RenderCopyF(renderer, textures[s.texture], nullptr, &rect);
            }
        }
        SDL_RenderPresent(renderer);
    }
};

// Starts the engine once, on the first call. A failed Start is not retried, so callers check
// ready.
Engine& engine() {
    static Engine e;
    static bool started = e.Start();
    (void)started;
    return e;
}

SdlSide& sdl() {
    static SdlSide s;
    // The comma expression starts the engine before the SDL side, so the engine's set-up always
    // comes before SdlSide::Start, which makes no SDL_Init call of its own.
    static bool started = (engine(), s.Start());
    (void)started;
    return s;
}

template <class Side>
void runFrames(benchmark::State& state, Side& side, int count, int textures, bool turned) {
    const std::vector<Sprite> sprites = makeSprites(count, textures, turned);
    // The first frames after a switch of side or case build the driver's shader variants for the
    // new state; they are set-up, not throughput.
    for (int frame = 0; frame < WarmUpFrames; ++frame) side.Frame(sprites, turned);
    for (auto _ : state) side.Frame(sprites, turned);
    // One item per sprite drawn, so items_per_second is sprites per second; 10000 sprites at 20
    // frames per second, for example, gives 200000.
    state.SetItemsProcessed(state.iterations() * count);
}

void Ours_OneTexture10000(benchmark::State& s) { runFrames(s, engine(), 10000, 1, false); }
void SdlRenderer_OneTexture10000(benchmark::State& s) { runFrames(s, sdl(), 10000, 1, false); }
void Ours_FourTextures10000(benchmark::State& s) { runFrames(s, engine(), 10000, 4, false); }
void SdlRenderer_FourTextures10000(benchmark::State& s) { runFrames(s, sdl(), 10000, 4, false); }
void Ours_TurnedScaled2000(benchmark::State& s) { runFrames(s, engine(), 2000, 1, true); }
void SdlRenderer_TurnedScaled2000(benchmark::State& s) { runFrames(s, sdl(), 2000, 1, true); }

// Repetitions of the two sides run interleaved in random order, so a busy spell on the machine falls
// on both sides instead of on one.
constexpr int Repetitions = 5;
// Each case runs for at least 0.5 s of wall time per repetition, five times over; random
// interleaving is switched on in main.
BENCHMARK(Ours_OneTexture10000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->Repetitions(Repetitions);
BENCHMARK(SdlRenderer_OneTexture10000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->Repetitions(Repetitions);
BENCHMARK(Ours_FourTextures10000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->Repetitions(Repetitions);
BENCHMARK(SdlRenderer_FourTextures10000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->Repetitions(Repetitions);
BENCHMARK(Ours_TurnedScaled2000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->Repetitions(Repetitions);
BENCHMARK(SdlRenderer_TurnedScaled2000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()->Repetitions(Repetitions);

// Sprites per second count wall time: llvmpipe rasterises on its own threads, so the main thread's CPU
// time leaves most of the work out.
// Prints the median sprites per second of both sides of every case and their ratio after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps the items_per_second of each single repetition, keyed by function name, so the five
    // repetitions of each side land in separate lists; the run-type test skips aggregate rows such
    // as mean and median.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("items_per_second");
            if (run.run_type == Run::RT_Iteration && it != run.counters.end()) rates_[run.run_name.function_name].push_back(it->second.value);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // These names must match the benchmark functions once their Ours_ or SdlRenderer_ prefix
        // is removed; a name that matches nothing gives a median of 0.
        for (const char* name : {"OneTexture10000", "FourTextures10000", "TurnedScaled2000"}) {
            const double ours = median(std::string("Ours_") + name), theirs = median(std::string("SdlRenderer_") + name);
            // A ratio above 1 means the engine drew more sprites per second; the ratio is 0 when
            // the SDL side has no rate.
            std::printf("%-18s ours %10.0f sprites/s  SDL_Renderer %10.0f sprites/s  ratio %.2f\n", name, ours, theirs,
                        theirs > 0 ? ours / theirs : 0.0);
        }
    }

private:
    // Sorts in place and takes the element at size / 2, which is the middle of five repetitions
    // and the upper middle of an even count. operator[] inserts an empty list for an unknown name,
    // and that empty list yields 0.
    double median(const std::string& name) {
        std::vector<double>& rates = rates_[name];
        if (rates.empty()) return 0;
        std::sort(rates.begin(), rates.end());
        return rates[rates.size() / 2];
    }
    std::map<std::string, std::vector<double>> rates_;
};

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    // Placed right after the program name, ahead of any command-line flags. It is a writable array
    // because Initialize takes char**.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = int(arguments.size());
    // count is passed by pointer because Initialize may shrink it when it consumes flags.
    benchmark::Initialize(&count, arguments.data());
    // This first call to engine() opens the engine's window; a failure ends the program before any
    // benchmark runs.
    if (!engine().ready) {
        std::printf("no window or render device (run under Xvfb)\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
