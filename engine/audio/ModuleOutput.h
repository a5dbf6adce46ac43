#pragma once
// What the module player drives: up to twelve output channels playing module samples. The engine's
// implementation plays them on the twelve reserved voices; every call arrives under the sound lock.
#include <cstdint>

namespace Kest3 {

class BasicSoundLoader;

constexpr int kModuleOutputChannels = 12;
constexpr int kModuleSamples = 100;
constexpr uint32_t kModuleSampleRate = 64000;  // nominal rate of every module sample buffer

class IModuleOutput {
public:
    virtual ~IModuleOutput() = default;
    virtual void PlaySample(int channel, int sample, uint32_t offset) = 0;  // offset in samples
    virtual void Stop(int channel) = 0;
    virtual void SetVolume(int channel, int volume) = 0;  // 0-255
    virtual void SetPan(int channel, int pan) = 0;        // 0-255
    virtual bool IsActive(int channel) = 0;
    virtual void SetFrequency(int channel, int hz) = 0;
    // A buffer for a mono module sample; the loop part starts at `loopStart` when `loop`. -1 when no
    // buffer can be made (every one of the hundred slots is taken).
    virtual int CreateSample(BasicSoundLoader& decoder, uint32_t loopStart, bool loop) = 0;
    virtual void FreeSample(int index) = 0;
    virtual void StopAll() = 0;
    virtual void SetTickPeriod(uint32_t micros) = 0;
    virtual uint32_t TickPeriod() = 0;
    virtual int ChannelCount() { return kModuleOutputChannels; }
};

} // namespace Kest3
