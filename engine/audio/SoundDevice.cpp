#include <AL/al.h>
#include <AL/alc.h>
#include <atomic>
#include <cstdio>

#include "engine/audio/ChannelTable.h"
#include "engine/audio/ModuleMusic.h"
#include "engine/audio/Sound.h"
#include "engine/audio/StreamQueue.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Exit.h"
#include "engine/platform/Thread.h"

namespace Kest3 {

// Returns voices whose sounds have finished to the pool, every 100 ms, for the life of the device.
class VoiceSweeperThread final : public Thread {
public:
    void RequestStop() { stop_.store(true); }

protected:
    int32_t Run() override {
        while (!stop_.load()) {
            SleepMs(100);
            if (stop_.load())
                break;
            SystemLock lock(SoundMutex());
            SweepVoices();
        }
        return 0;
    }

private:
    std::atomic<bool> stop_{false};
};

namespace {

VoiceSweeperThread* sweeper = nullptr;  // main thread (init and shutdown)

void closeContextAndDevice() {
    ChannelTable& t = Channels();
    alcMakeContextCurrent(nullptr);
    if (t.context)
        alcDestroyContext(t.context);
    if (t.device)
        alcCloseDevice(t.device);
    t.context = nullptr;
    t.device = nullptr;
}

// At process exit other threads may still run: the sound lock is taken and kept, so none of them
// touches the device again, and closing the device finishes a wave-writer output file.
void closeSoundAtExit() {
    SoundMutex().lock();
    closeContextAndDevice();
}

} // namespace

bool SoundInit() {
    {
        SystemLock lock(SoundMutex());
        if (Channels().device)
            return true;
    }
    ALCdevice* device = alcOpenDevice("Generic Software");
    if (!device)
        device = alcOpenDevice(nullptr);
    ALCcontext* context = nullptr;
    if (device) {
        std::printf("Using device: %s\n", alcGetString(device, ALC_DEVICE_SPECIFIER));
        // A refresh rate keeps the device's own mixing frequency.
        const ALCint attributes[] = {ALC_REFRESH, 60, 0};
        context = alcCreateContext(device, attributes);
        if (!context || !alcMakeContextCurrent(context)) {
            if (context)
                alcDestroyContext(context);
            alcCloseDevice(device);
            device = nullptr;
            context = nullptr;
        }
    }
    if (!device) {
        std::printf("No sound available\n");
    } else {
        SystemLock lock(SoundMutex());
        ChannelTable& t = Channels();
        t.device = device;
        t.context = context;
        t.usable = 0;
        while (t.usable < kMaxVoices) {
            ALuint source = 0;
            alGetError();
            alGenSources(1, &source);
            if (alGetError() != AL_NO_ERROR || source == 0)
                break;
            t.voices[t.usable] = std::make_unique<ALVoice>(source);
            t.slots[t.usable] = ChannelSlot{};
            t.slots[t.usable].serial = NextSerial();
            ++t.usable;
        }
        std::printf("OpenAL: created %d sources\n", t.usable);
        SetExitHook(closeSoundAtExit);
        sweeper = new VoiceSweeperThread;
        sweeper->Start(false);
    }
    InitModuleOutput();
    return device != nullptr;
}

void SoundShutdown() {
    StopMusic();
    {
        SystemLock lock(SoundMutex());
        ResetChannels();
    }
    // Stream threads notice their voices are gone at their next look (every 10 ms at most).
    for (int waited = 0; StreamQueue::Live() > 0 && waited < 300; ++waited)
        SleepMs(10);
    if (sweeper) {
        sweeper->RequestStop();
        sweeper->Join();
        delete sweeper;
        sweeper = nullptr;
    }
    SystemLock lock(SoundMutex());
    ShutdownModuleOutput();
    ChannelTable& t = Channels();
    for (int s = 0; s < t.usable; ++s) {
        ALuint source = t.voices[s]->Source();
        alDeleteSources(1, &source);
        t.voices[s].reset();
    }
    t.usable = 0;
    closeContextAndDevice();
    SetExitHook(nullptr);
}

} // namespace Kest3
