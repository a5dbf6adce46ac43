#pragma once
// The channel table: which voice plays what, at which priority, and the serials that keep old handles
// from reaching a reused voice. Everything declared here is guarded by SoundMutex(); callers hold it.
#include <AL/alc.h>
#include <cstdint>
#include <memory>

#include "engine/audio/ALVoice.h"
#include "engine/audio/Sound.h"
#include "engine/platform/Thread.h"

namespace Kest3 {

class StreamQueue;

constexpr int kMaxVoices = 64;
constexpr int16_t kFreePriority = -1;
constexpr int16_t kModulePriority = 1025;  // the module player's voices: never stolen, never reclaimed
constexpr int kModuleVoices = 12;
constexpr int kSerialBits = 23;

struct ChannelSlot {
    uint32_t serial = 0;                 // below 2^23, so it never spills into the slot bits of a handle
    uint64_t playOrder = 0;              // when the slot was last assigned: serials wrap, this never does
    int16_t priority = kFreePriority;
    int16_t next = -1;                   // voices of one sound
    int16_t previous = -1;
    uint8_t channelMask = 0;
    const ALBuffer* owner = nullptr;     // for stopping every voice of a sound
    const StreamQueue* stream = nullptr; // compared, never dereferenced: the queue owns itself
};

struct ChannelTable {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    int usable = 0;                      // sources created (0 without a device)
    std::unique_ptr<ALVoice> voices[kMaxVoices];
    ChannelSlot slots[kMaxVoices];
    uint32_t serialCounter = 0;
    uint64_t playCounter = 0;
};

// The one table of the process (never destroyed, so late threads never see a dead object).
ChannelTable& Channels();

uint32_t NextSerial();
// Takes a voice for a sound of `channels` channels at `priority`; NoVoice when every voice plays
// something more important. On failure prints "Could not allocate channel".
VoiceHandle AllocateVoice(int priority, int channels);
// The first slot of the handle's group, or -1 when the handle is stale.
int ResolveHandle(VoiceHandle handle);
// Stops every voice of the group containing `slot` and returns them to the free pool.
void FreeGroup(int slot);
// Returns finished voices to the pool and keeps loop-queued voices fed.
void SweepVoices();
// Stops every voice and frees every slot, reserved ones included (closing the device).
void ResetChannels();

template <typename F>
void ForEachVoiceOfGroup(int first, F&& f) {
    ChannelTable& t = Channels();
    for (int s = first; s >= 0 && s < t.usable; s = t.slots[s].next)
        f(s, *t.voices[s]);
}

} // namespace Kest3
