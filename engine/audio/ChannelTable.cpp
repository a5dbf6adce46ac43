/*
 * Holds the process-wide voice table and its lock, hands out voices by priority, and turns handles
 * back into slots. A handle packs the slot index above 23 serial bits. Each assignment draws a new
 * serial, and a freed slot carries the free priority, so an older handle resolves to -1. Voices of
 * one sound form a group linked through next and previous. Stealing, freeing and sweeping act on
 * whole groups.
 */
#include "engine/audio/ChannelTable.h"

#include <cstdio>

namespace Kest3 {

// Made on the heap and never deleted, so threads running during static destruction still find it.
std::recursive_mutex& SoundMutex() {
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

ChannelTable& Channels() {
    static auto* table = new ChannelTable;
    return *table;
}

uint32_t NextSerial() {
    ChannelTable& t = Channels();
    // Wraps within 23 bits: after 8388607 comes 0.
    t.serialCounter = (t.serialCounter + 1) & ((1u << kSerialBits) - 1);
    return t.serialCounter;
}

namespace {

void unlink(ChannelSlot& slot) {
    slot.stream = nullptr;
    slot.owner = nullptr;
    slot.next = -1;
    slot.previous = -1;
}

int groupHead(int slot) {
    ChannelTable& t = Channels();
    for (int guard = 0; t.slots[slot].previous >= 0 && guard < kMaxVoices; ++guard)
        slot = t.slots[slot].previous;
    return slot;
}

} // namespace

VoiceHandle AllocateVoice(int priority, int channels) {
    ChannelTable& t = Channels();
    if (channels > 2) {
        std::printf("Failure: multichannel voice support limited to %d channels!\n", 2);
        return NoVoice;
    }
    int chosen = -1;
    for (int s = 0; s < t.usable; ++s) {
        const ChannelSlot& slot = t.slots[s];
        // Reserved module voices are never candidates.
        if (slot.priority == kModulePriority)
            continue;
        // Equal priorities give up the voice assigned longest ago. The play order decides, not the
        // serial: serials wrap at 2^23, after which the newest voice would carry the lowest one.
        if (chosen < 0 || slot.priority < t.slots[chosen].priority ||
            (slot.priority == t.slots[chosen].priority && slot.playOrder < t.slots[chosen].playOrder))
            chosen = s;
    }
    // Free slots have priority -1 and win first. Otherwise a voice is taken only when the
    // request's priority is at least the weakest one's, so equal priorities steal the oldest.
    if (chosen < 0 || priority < t.slots[chosen].priority) {
        std::printf("Could not allocate channel\n");
        return NoVoice;
    }
    // The whole group of the victim is stopped, not just the chosen slot.
    const int head = groupHead(chosen);
    for (int s = head; s >= 0;) {
        int next = t.slots[s].next;
        t.voices[s]->SetState(VoiceStop);
        t.slots[s].priority = kFreePriority;
        unlink(t.slots[s]);
        s = next;
    }
    ChannelSlot& slot = t.slots[chosen];
    slot.priority = int16_t(priority);
    slot.serial = NextSerial();
    slot.playOrder = ++t.playCounter;
    slot.channelMask = 255;
    t.voices[chosen]->SetChannels(channels);
    unlink(slot);
    // Slot 5 with serial 7, for example, gives (5 << 23) | 7 = 41943047.
    return VoiceHandle((uint32_t(chosen) << kSerialBits) | slot.serial);
}

int ResolveHandle(VoiceHandle handle) {
    if (handle < 0)
        return -1;
    ChannelTable& t = Channels();
    const int slot = int(uint32_t(handle) >> kSerialBits);
    const uint32_t serial = uint32_t(handle) & ((1u << kSerialBits) - 1);
    if (slot >= t.usable || t.slots[slot].serial != serial || t.slots[slot].priority == kFreePriority)
        return -1;
    return slot;
}

void FreeGroup(int slot) {
    ChannelTable& t = Channels();
    for (int s = groupHead(slot); s >= 0;) {
        ChannelSlot& entry = t.slots[s];
        int next = entry.next;
        t.voices[s]->SetState(VoiceStop);
        // Module voices keep their serial and priority, so the module player's handles stay valid
        // after the group stops.
        if (entry.priority != kModulePriority) {
            entry.serial = NextSerial();
            entry.priority = kFreePriority;
        }
        unlink(entry);
        s = next;
    }
}

void SweepVoices() {
    ChannelTable& t = Channels();
    for (int s = 0; s < t.usable; ++s) {
        ChannelSlot& slot = t.slots[s];
        if (slot.priority == kFreePriority)
            continue;
        ALVoice& voice = *t.voices[s];
        // Loop-queued voices never end on their own; they are fed here, whatever their priority.
        if (voice.LoopQueued()) {
            voice.RequeueLoop();
            continue;
        }
        // Module voices and voices still sounding are left alone.
        if (slot.priority == kModulePriority || !voice.SourceStopped())
            continue;
        // A stream that ran dry for a moment is restarted by its queue when data arrives.
        if (!voice.Streaming() || voice.StreamEnded())
            FreeGroup(s);
    }
}

void ResetChannels() {
    ChannelTable& t = Channels();
    for (int s = 0; s < t.usable; ++s) {
        t.voices[s]->SetState(VoiceStop);
        t.slots[s].serial = NextSerial();
        t.slots[s].priority = kFreePriority;
        unlink(t.slots[s]);
    }
}

} // namespace Kest3
