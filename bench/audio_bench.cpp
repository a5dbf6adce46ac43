// Ogg Vorbis decoding through the engine's decoder against a bare libvorbisfile loop on the same
// file, and the XM sequencer's cost per second of music.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vorbis/vorbisfile.h>

#include "AudioFixtures.h"
#include "engine/audio/ModuleOutput.h"
#include "engine/audio/ModulePlayer.h"
#include "engine/audio/SoundLoader.h"
#include "engine/platform/FileSystem.h"

namespace {

// Used both to write the test file and to turn decoded frame counts into seconds of audio.
constexpr int kRate = 44100;
constexpr double kSeconds = 10.0;

// Ten seconds of stereo music-like sound (two tones and a little noise), written once.
const std::string& oggPath()
{
    // Runs once per process; both Ogg benchmarks decode the file it writes.
    static const std::string path = [] {
        std::vector<float> a = audiotest::sine(440, kSeconds, 2, kRate, 0.4f);
        std::vector<float> b = audiotest::sine(1230, kSeconds, 2, kRate, 0.2f);
        uint32_t seed = 1;
        for (size_t i = 0; i < a.size(); ++i) {
            // A fixed seed, so every run writes the same noise.
            seed = seed * 1664525u + 1013904223u;
            // seed >> 16 is 0..65535, and % 2000 - 1000 gives -1000..999, so the noise stays
            // within about ±0.025; added to the tones' 0.4 and 0.2, the peak stays under 0.63.
            a[i] += b[i] + float(int(seed >> 16) % 2000 - 1000) / 40000.0f;
        }
        const std::string p = (std::filesystem::temp_directory_path() / "qf_audio_bench.ogg").string();
        std::ofstream(p, std::ios::binary) << audiotest::encodeOgg(a, 2, kRate);
        return p;
    }();
    return path;
}

void BM_OggDecodeEngine(benchmark::State& state)
{
    // Room for 8192 pairs of 16-bit values; each call asks for 8192.
    std::vector<int16_t> block(8192 * 2);
    int64_t samples = 0;
    for (auto _ : state) {
        // Opening is inside the timed loop, as in the bare version, so both include a decoder's
        // setup and teardown.
        auto loader = Kest3::OpenSoundLoader(Kest3::GetFileSystem().Open(oggPath(), "rb"));
        int64_t n;
        while ((n = loader->ReadConverted(block.data(), 8192, Kest3::SampleS16LE)) > 0)
            samples += n;
        benchmark::DoNotOptimize(block.data());
    }
    // kIsRate divides by elapsed time, so the counter reads seconds of audio decoded per second,
    // summed over all iterations.
    state.counters["audio_s_per_s"] = benchmark::Counter(double(samples) / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OggDecodeEngine)->Unit(benchmark::kMillisecond);

void BM_OggDecodeBareVorbisfile(benchmark::State& state)
{
    std::vector<char> block(8192 * 4);
    int64_t samples = 0;
    for (auto _ : state) {
        OggVorbis_File vf;
        FILE* f = std::fopen(oggPath().c_str(), "rb");
        // OV_CALLBACKS_NOCLOSE leaves the FILE open for the fclose below.
        ov_open_callbacks(f, &vf, nullptr, 0, OV_CALLBACKS_NOCLOSE);
        int link = 0;
        long n;
        // The output is little-endian, 16-bit and signed. n counts bytes, and 4 bytes make one
        // stereo frame, so 8192 bytes are 2048 frames.
        while ((n = ov_read(&vf, block.data(), int(block.size()), 0, 2, 1, &link)) > 0)
            samples += n / 4;
        ov_clear(&vf);
        std::fclose(f);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(double(samples) / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OggDecodeBareVorbisfile)->Unit(benchmark::kMillisecond);

// Takes the sequencer's output calls without playing anything, so the timing shows only the
// sequencer's own work.
class CountingOutput : public Kest3::IModuleOutput {
public:
    void PlaySample(int, int, uint32_t) override { ++calls; }
    void Stop(int) override { ++calls; }
    // calls grows by the low bit of each value, so it depends on what the sequencer passed.
    void SetVolume(int, int v) override { calls += v & 1; }
    void SetPan(int, int p) override { calls += p & 1; }
    bool IsActive(int) override { return true; }
    void SetFrequency(int, int hz) override { calls += hz & 1; }
    // Each created sample gets the next handle: 0, 1, 2 ...
    int CreateSample(Kest3::BasicSoundLoader&, uint32_t, bool) override { return samples++; }
    void FreeSample(int) override {}
    void StopAll() override {}
    void SetTickPeriod(uint32_t us) override { period = us; }
    uint32_t TickPeriod() override { return period; }
    int64_t calls = 0;
    int samples = 0;
    // 20000 µs per tick makes 50 ticks per second, the rate the timed loop counts on.
    uint32_t period = 20000;
};

// Sixteen busy channels: a note on every row with vibrato, volume slides, envelopes and arpeggio.
std::string busyModule()
{
    using namespace audiotest;
    XmSong song;
    song.channels = 16;
    song.patternRows = {64};
    std::vector<XmNoteDesc> rows(64 * 16);
    const uint8_t effects[] = {0x4, 0xA, 0x0, 0x1, 0x7, 0x3};
    // Each note is 30 + (r*7 + c*5) % 40, from 30 to 69: row 1, channel 2 gives 30 + 17 = 47. The
    // effect cycles through the six entries by row plus channel, and the third value rises from
    // 0x20 with the channel.
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 16; ++c)
            rows[size_t(r * 16 + c)] = XmNoteDesc{uint8_t(30 + (r * 7 + c * 5) % 40), 1, uint8_t(0x20 + c), effects[(r + c) % 6], 0x35};
    song.patterns = {rows};
    XmInstrumentDesc instrument;
    instrument.samples = {squareSample(512)};
    instrument.volumeEnvelope = {{{0, 64}, {8, 40}, {20, 50}, {40, 10}}, 1, 1, 2, 7};
    instrument.panEnvelope = {{{0, 0}, {16, 64}}, 0, 0, 1, 5};
    instrument.fadeout = 500;
    song.instruments = {instrument};
    return makeXm(song);
}

void BM_XmSequencerPerSecondOfMusic(benchmark::State& state)
{
    // Written on each call of the benchmark function, before the timed loop; Load reads it back
    // from disk.
    const std::string path = (std::filesystem::temp_directory_path() / "qf_audio_bench.xm").string();
    std::ofstream(path, std::ios::binary) << busyModule();
    CountingOutput output;
    Kest3::ModulePlayer player(output);
    // Any result but XmOk skips the benchmark with a message instead of timing a player with
    // nothing loaded.
    if (player.Load(path) != Kest3::XmOk) {
        state.SkipWithError("module did not load");
        return;
    }
    for (auto _ : state) {
        // 125 BPM: 50 ticks are one second of music.
        for (int t = 0; t < 50; ++t)
            player.Tick();
    }
    // Only the output writes calls, so this keeps the counting from being dropped.
    benchmark::DoNotOptimize(output.calls);
}
BENCHMARK(BM_XmSequencerPerSecondOfMusic)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
