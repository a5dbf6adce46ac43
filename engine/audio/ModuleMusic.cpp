/*
 * Connects the module player to the engine's audio. An IModuleOutput implementation maps module
 * channels onto voices reserved at the module priority, and keeps a table of decoded samples as
 * ALBuffers. StartModule reads the file and builds samples outside the sound lock, hands the
 * finished module to the player under it, then starts a timer thread that ticks the player at the
 * period the player sets. StopModule and ShutdownModuleOutput stop and join that timer before
 * unloading, so no tick runs against an unloaded player.
 */
#include "engine/audio/ModuleMusic.h"

#include <algorithm>
#include <atomic>

#include "engine/audio/ChannelTable.h"
#include "engine/audio/ModuleOutput.h"
#include "engine/audio/ModulePlayer.h"
#include "engine/audio/SoundLoader.h"
#include "engine/audio/XmThread.h"

namespace Kest3 {

namespace {

// The module player's output on the engine's reserved voices. Playing operations run under the sound
// lock (ticks on the timer thread, start and stop on the main thread). Samples are made while a module
// is read, without that lock, so CreateSample and FreeSample take it themselves for the sample table.
class EngineModuleOutput final : public IModuleOutput {
public:
    struct ModuleChannel {
        int sample = -1;
        bool active = false;
        VoiceHandle voice = NoVoice;
        int volume = 0;
        // Pan weighs the two sides in ApplyVolume: left by 255 - pan, right by pan.
        int pan = 255;
    };
    struct ModuleSample {
        std::unique_ptr<ALBuffer> buffer;
        bool loop = false;
        uint32_t rate = kModuleSampleRate;
    };

    void ReserveVoices() {
        SystemLock lock(SoundMutex());
        for (ModuleChannel& channel : channels_) {
            channel = ModuleChannel{};
            // AllocateVoice never picks module-priority slots as victims, so these reservations
            // cannot be taken later. A channel that gets NoVoice stays silent, because Voice()
            // returns null for it.
            channel.voice = AllocateVoice(kModulePriority, 1);
        }
    }

    void ForgetVoices() {
        // Handles are dropped without stopping voices; resetting the samples destroys their
        // ALBuffers.
        for (ModuleChannel& channel : channels_)
            channel = ModuleChannel{};
        for (ModuleSample& sample : samples_)
            sample = ModuleSample{};
    }

    void RefreshVolumes() {
        for (int c = 0; c < kModuleOutputChannels; ++c)
            ApplyVolume(c);
    }

    void PlaySample(int channel, int sample, uint32_t offset) override {
        ALVoice* voice = Voice(channel);
        if (!voice || sample < 0 || sample >= kModuleSamples || !samples_[size_t(sample)].buffer)
            return;
        ModuleChannel& ch = channels_[size_t(channel)];
        if (ch.active)
            voice->SetState(VoiceStop);
        ch.active = true;
        ch.sample = sample;
        const ModuleSample& s = samples_[size_t(sample)];
        voice->SetBuffer(s.buffer.get(), 0, s.loop);
        // The offset is sample frames turned into seconds at the sample's rate: 22050 frames at
        // 44100 Hz is 0.5 s. It is skipped for loop-queued voices.
        if (offset > 0 && !voice->LoopQueued())
            voice->SetOffset(float(offset) / float(s.rate));
        voice->SetState(VoicePlay);
    }

    void Stop(int channel) override {
        if (ALVoice* voice = Voice(channel))
            voice->SetState(VoiceStop);
        if (channel >= 0 && channel < kModuleOutputChannels)
            channels_[size_t(channel)].active = false;
    }

    void SetVolume(int channel, int volume) override {
        if (channel < 0 || channel >= kModuleOutputChannels)
            return;
        channels_[size_t(channel)].volume = volume;
        ApplyVolume(channel);
    }

    void SetPan(int channel, int pan) override {
        if (channel < 0 || channel >= kModuleOutputChannels)
            return;
        channels_[size_t(channel)].pan = pan;
        ApplyVolume(channel);
    }

    bool IsActive(int channel) override {
        return channel >= 0 && channel < kModuleOutputChannels && channels_[size_t(channel)].active;
    }

    void SetFrequency(int channel, int hz) override {
        ALVoice* voice = Voice(channel);
        const int sample = channel >= 0 && channel < kModuleOutputChannels ? channels_[size_t(channel)].sample : -1;
        if (voice && sample >= 0)
            voice->SetPitch(float(hz) / float(samples_[size_t(sample)].rate));
    }

    int CreateSample(BasicSoundLoader& decoder, uint32_t loopStart, bool loop) override {
        // Checked early only to skip decoding when the table is full; the real slot is taken under
        // the lock below.
        if (FreeSampleIndex() < 0)
            return -1;
        // Converting and uploading the sample is the slow part of reading a module; it happens
        // before the sound lock is taken, so the sweeper and the stream threads never wait for it.
        SoundFormatInfo info = decoder.GetFormat();
        // Every module sample is uploaded as mono, with a loop part only when it loops.
        auto buffer = std::make_unique<ALBuffer>(info.format, info.length, 1, loop ? loopStart : 0);
        if (!buffer->Valid() || !buffer->Fill(decoder))
            return -1;
        SystemLock lock(SoundMutex());
        // Searched again under the lock, since another CreateSample may have taken the slot
        // meanwhile; if none is left, the decoded buffer is dropped and -1 returned.
        const int index = FreeSampleIndex();
        if (index >= 0)
            samples_[size_t(index)] = ModuleSample{std::move(buffer), loop};
        return index;
    }

    void FreeSample(int index) override {
        SystemLock lock(SoundMutex());
        if (index >= 0 && index < kModuleSamples)
            samples_[size_t(index)] = ModuleSample{};
    }

    void StopAll() override {
        for (int c = 0; c < kModuleOutputChannels; ++c)
            Stop(c);
    }

    void SetTickPeriod(uint32_t micros) override { tickPeriod_.store(micros); }
    uint32_t TickPeriod() override { return tickPeriod_.load(); }

private:
    int FreeSampleIndex() {
        // SoundMutex is recursive, so this also works from callers already holding it.
        SystemLock lock(SoundMutex());
        for (int i = 0; i < kModuleSamples; ++i)
            if (!samples_[size_t(i)].buffer)
                return i;
        return -1;
    }

    ALVoice* Voice(int channel) {
        if (channel < 0 || channel >= kModuleOutputChannels)
            return nullptr;
        // Resolved on every call, so a stale handle yields null instead of another sound's voice.
        const int slot = ResolveHandle(channels_[size_t(channel)].voice);
        return slot >= 0 ? Channels().voices[size_t(slot)].get() : nullptr;
    }

    void ApplyVolume(int channel) {
        ALVoice* voice = Voice(channel);
        if (!voice)
            return;
        const ModuleChannel& ch = channels_[size_t(channel)];
        // With volume 64, music volume 1 and pan 128, left = 64 * 127 / 32767 ≈ 0.248 and right ≈
        // 0.25; each side is capped at 1.
        const float v = float(ch.volume) * GetMusicVolume();
        const float left = std::min(1.0f, v * float(255 - ch.pan) / 32767.0f);
        const float right = std::min(1.0f, v * float(ch.pan) / 32767.0f);
        voice->SetVolume(VolumePair(left, right));
    }

    ModuleChannel channels_[kModuleOutputChannels];
    ModuleSample samples_[kModuleSamples];
    // Atomic because the timer thread reads the period while the player may change it.
    std::atomic<uint32_t> tickPeriod_{10000};
};

struct ModuleMusicState {
    EngineModuleOutput output;
    ModulePlayer player{output};   // guarded by the sound lock while the timer runs
    xm_thread* timer = nullptr;    // main thread
};

ModuleMusicState& state() {
    static auto* s = new ModuleMusicState;
    return *s;
}

void stopTimer() {
    ModuleMusicState& s = state();
    if (!s.timer)
        return;
    // The thread is joined before it is deleted, so no tick can still be running on the freed
    // object.
    s.timer->RequestStop();
    s.timer->Join();
    delete s.timer;
    s.timer = nullptr;
}

} // namespace

void InitModuleOutput() {
    state().output.ReserveVoices();
}

void ShutdownModuleOutput() {
    stopTimer();
    SystemLock lock(SoundMutex());
    state().player.Unload();
    state().output.ForgetVoices();
}

int StartModule(const std::string& path) {
    // Any running module and its timer are stopped before the new file is read.
    StopModule();
    ModuleMusicState& s = state();
    // The file is read and its samples decoded without the sound lock, which the sweeper, the stream
    // threads and every play need; only the finished module is handed to the player under it.
    std::unique_ptr<XmModule> module;
    const int result = ReadModule(path, s.output, module);
    if (result != XmOk)
        return result;
    {
        SystemLock lock(SoundMutex());
        s.player.Adopt(std::move(module));
    }
    // The lambdas hold a reference to the state, which is never destroyed. The timer asks for the
    // tick period again, so tempo changes take effect.
    s.timer = new xm_thread([&s] { s.player.Tick(); }, [&s] { return s.output.TickPeriod(); });
    s.timer->Start(false);
    return XmOk;
}

void StopModule() {
    stopTimer();
    SystemLock lock(SoundMutex());
    state().player.Unload();
}

bool ModuleRunning() {
    // True while a timer exists, whether or not anything is audible.
    return state().timer != nullptr;
}

void RefreshModuleVolume() {
    SystemLock lock(SoundMutex());
    state().output.RefreshVolumes();
}

} // namespace Kest3
