// The XM loader and a few seconds of sequencing over arbitrary bytes, against an output that only
// keeps what it is told (no sound device).
#include <cstdint>

#include "AudioFuzzFile.h"
#include "engine/audio/ModuleOutput.h"
#include "engine/audio/ModulePlayer.h"
#include "engine/audio/SoundLoader.h"

namespace {

class NullOutput : public Kest3::IModuleOutput {
public:
    void PlaySample(int c, int s, uint32_t) override { check(c); last = s; }
    void Stop(int c) override { check(c); }
    void SetVolume(int c, int v) override { check(c); last = v; }
    void SetPan(int c, int p) override { check(c); last = p; }
    bool IsActive(int c) override { check(c); return false; }
    void SetFrequency(int c, int hz) override { check(c); last = hz; }
    int CreateSample(Kest3::BasicSoundLoader& decoder, uint32_t, bool) override
    {
        if (samples >= Kest3::kModuleSamples)
            return -1;
        // Read the sample as the engine's buffer would.
        std::vector<uint8_t> pcm(4096);
        decoder.ReadConverted(pcm.data(), 2048, Kest3::SampleS16LE);
        return samples++;
    }
    void FreeSample(int) override {}
    void StopAll() override {}
    void SetTickPeriod(uint32_t us) override { period = us; }
    uint32_t TickPeriod() override { return period; }

    int samples = 0;
    int last = 0;
    uint32_t period = 0;

private:
    static void check(int c)
    {
        if (c < 0 || c >= Kest3::kModuleOutputChannels)
            __builtin_trap();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NullOutput output;
    Kest3::ModulePlayer player(output);
    Kest3::ModuleReader reader;
    reader.Open(std::make_unique<FuzzFile>(data, size));
    if (player.Load(reader) != Kest3::XmOk)
        return 0;
    for (int tick = 0; tick < 500; ++tick)
        player.Tick();
    return 0;
}
