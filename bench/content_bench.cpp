// The demo builder runs on every build, so its costliest writers are watched here: a full-screen PNG,
// a music track in Ogg Vorbis, and the bitmap font rendered with FreeType.
#include <benchmark/benchmark.h>

#include "content/BitmapFontWriter.h"
#include "content/Draw.h"
#include "content/OggWriter.h"
#include "content/PngWriter.h"
#include "content/Synth.h"

namespace {

// The picture is drawn once before the loop, so only encodePng is timed.
void FullScreenPng(benchmark::State& state) {
    qfcontent::Image picture(1024, 768);
    qfcontent::fillVerticalGradient(picture, 0, 768, qfcontent::argb(255, 18, 24, 64), qfcontent::argb(255, 232, 132, 92));
    qfcontent::fillCircle(picture, 512, 384, 200, qfcontent::argb(255, 250, 240, 210));
    for (auto _ : state) benchmark::DoNotOptimize(qfcontent::encodePng(picture));
}
BENCHMARK(FullScreenPng)->Unit(benchmark::kMillisecond);

void EightSecondsOfStereoVorbis(benchmark::State& state) {
    // 32 triangle tones in an eight-second buffer: the second argument steps by 0.25 up to 7.75,
    // and the fourth cycles 220, 240 ... 360 through each group of eight.
    qfcontent::Pcm pcm = qfcontent::silence(8.0f, 22050, 2);
    for (int i = 0; i < 32; ++i)
        qfcontent::addTone(pcm, 0.25f * float(i), 0.6f, 220.0f + 20.0f * float(i % 8), 0.2f, {}, qfcontent::Wave::Triangle);
    // Only encoding is timed; the buffer is built once above.
    for (auto _ : state) benchmark::DoNotOptimize(qfcontent::encodeOggVorbis(pcm));
}
BENCHMARK(EightSecondsOfStereoVorbis)->Unit(benchmark::kMillisecond);

void BitmapFontOfThreeHundredCharacters(benchmark::State& state) {
    qfcontent::FontFace face;
    // The font is read from a fixed system path; when it is missing, the benchmark is skipped
    // instead of failing.
    if (!face.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24)) {
        state.SkipWithError("fonts-dejavu-core is missing");
        return;
    }
    std::u16string characters;
    // 0x20 up to 0x17F is 352 characters.
    for (char16_t c = 0x20; c < 0x180; ++c) characters.push_back(c);
    for (auto _ : state) benchmark::DoNotOptimize(qfcontent::buildBitmapFont(face, characters));
}
BENCHMARK(BitmapFontOfThreeHundredCharacters)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main for the three benchmarks above.
BENCHMARK_MAIN();
