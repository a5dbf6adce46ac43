// Decoding the demo's pictures through the image library against libpng's and libjpeg's own
// interfaces, for the same bytes. CPU time of one thread, so the numbers hold on a busy machine. The
// demo has no JPEG: its largest picture is encoded as one. Run from the build folder (or with
// QF_BINARY_DIR set) after the demo was built: bench/bench_render_decode_paths.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/Image.h"
#include "content/JpegWriter.h"
#include "engine/render/CodecDecode.h"
#include "engine/render/ImageDecode.h"

namespace {

// Holds the bytes of every demo PNG. loadDemo fills it once before any benchmark runs, and
// everyDemoPng later takes pointers into it, so it must not grow after that.
std::vector<std::string> demoPngs;
// A copy of the PNG whose peeked width times height is largest. Because the comparison is strict,
// the first file found wins a tie: 1024x768 (786432 pixels) beats 800x600 (480000).
std::string largestPng;
// The largest PNG's decoded pixels, re-encoded as JPEG, so the JPEG decoders work on the same
// picture as the PNG ones.
std::string largestAsJpeg;

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const uint8_t* bytesOf(const std::string& bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

// Returns false when packaging/demo is missing, when it holds no PNG, or when the largest one
// fails to decode with the image library; main then exits with 1.
bool loadDemo() {
    const char* dir = std::getenv("QF_BINARY_DIR");
    const std::filesystem::path demo = std::filesystem::absolute(dir ? dir : ".") / "packaging" / "demo";
    if (!std::filesystem::is_directory(demo)) return false;
    size_t largestPixels = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(demo)) {
        if (entry.path().extension() != ".png") continue;
        demoPngs.push_back(readAll(entry.path()));
        int width = 0, height = 0;
        const std::string& bytes = demoPngs.back();
        // A file whose size cannot be peeked is still kept for the all-PNG runs, but it can never
        // become the largest.
        if (Kest3::PeekImageSize(bytesOf(bytes), bytes.size(), width, height) && size_t(width) * size_t(height) > largestPixels) {
            largestPixels = size_t(width) * size_t(height);
            largestPng = bytes;
        }
    }
    Kest3::DecodedImage decoded;
    if (demoPngs.empty() || !Kest3::DecodeWithImageLibrary(bytesOf(largestPng), largestPng.size(), 4, decoded)) return false;
    qfcontent::Image image(decoded.width, decoded.height);
    for (int y = 0; y < decoded.height; ++y)
        for (int x = 0; x < decoded.width; ++x) {
            const uint8_t* p = &decoded.rgba[(size_t(y) * size_t(decoded.width) + size_t(x)) * 4];
            // The decoder gives R, G, B, A bytes, while argb takes alpha first, hence the
            // reordering.
            image.set(x, y, qfcontent::argb(p[3], p[0], p[1], p[2]));
        }
    largestAsJpeg = qfcontent::encodeJpeg(image, qfcontent::JpegOptions{});
    std::printf("%zu demo PNGs; the largest %dx%d (%zu bytes), as JPEG %zu bytes\n", demoPngs.size(), decoded.width,
                decoded.height, largestPng.size(), largestAsJpeg.size());
    return true;
}

using Decoder = bool (*)(const uint8_t*, size_t, int, Kest3::DecodedImage&);

// Every iteration decodes each file into a fresh four-channel image. DoNotOptimize keeps the
// decoded pixels from being optimised away.
void decodeAll(benchmark::State& state, const std::vector<const std::string*>& files, Decoder decoder) {
    size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string* file : files) {
            Kest3::DecodedImage image;
            if (!decoder(bytesOf(*file), file->size(), 4, image)) state.SkipWithError("decode failed");
            benchmark::DoNotOptimize(image.rgba.data());
        }
        // Counts compressed input bytes, not decoded pixels. Three iterations over files of 100
        // and 200 bytes report 900 bytes processed.
        for (const std::string* file : files) bytes += file->size();
    }
    state.SetBytesProcessed(int64_t(bytes));
}

// The pointers stay valid because demoPngs is no longer modified once loadDemo has returned.
std::vector<const std::string*> everyDemoPng() {
    std::vector<const std::string*> files;
    for (const std::string& png : demoPngs) files.push_back(&png);
    return files;
}

void DemoPngs_ImageLibrary(benchmark::State& state) { decodeAll(state, everyDemoPng(), Kest3::DecodeWithImageLibrary); }
// Adapts the CodecVerdict result to the Decoder signature. Any verdict other than Decoded counts
// as a failed decode.
bool libpng(const uint8_t* bytes, size_t size, int channels, Kest3::DecodedImage& out) {
    return Kest3::DecodePngWithLibpng(bytes, size, channels, out) == Kest3::CodecVerdict::Decoded;
}
bool libjpeg(const uint8_t* bytes, size_t size, int channels, Kest3::DecodedImage& out) {
    return Kest3::DecodeJpegWithLibjpeg(bytes, size, channels, out) == Kest3::CodecVerdict::Decoded;
}

void DemoPngs_Libpng(benchmark::State& state) { decodeAll(state, everyDemoPng(), libpng); }
// A one-element list, so each iteration decodes only the largest picture.
void LargestPng_ImageLibrary(benchmark::State& state) { decodeAll(state, {&largestPng}, Kest3::DecodeWithImageLibrary); }
void LargestPng_Libpng(benchmark::State& state) { decodeAll(state, {&largestPng}, libpng); }
void LargestJpeg_ImageLibrary(benchmark::State& state) { decodeAll(state, {&largestAsJpeg}, Kest3::DecodeWithImageLibrary); }
void LargestJpeg_Libjpeg(benchmark::State& state) { decodeAll(state, {&largestAsJpeg}, libjpeg); }

// Medians of three: the other runs on the machine shift single ones.
#define QF_DECODE_BENCH(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(3)->ReportAggregatesOnly(true)
QF_DECODE_BENCH(DemoPngs_ImageLibrary);
QF_DECODE_BENCH(DemoPngs_Libpng);
QF_DECODE_BENCH(LargestPng_ImageLibrary);
QF_DECODE_BENCH(LargestPng_Libpng);
QF_DECODE_BENCH(LargestJpeg_ImageLibrary);
QF_DECODE_BENCH(LargestJpeg_Libjpeg);

} // namespace

// loadDemo must finish before RunSpecifiedBenchmarks, because every benchmark reads the globals it
// fills.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!loadDemo()) {
        std::printf("no demo under packaging/demo: build quenfold-demo first, run from the build folder\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
