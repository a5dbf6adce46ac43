/*
 * Keeps one streaming voice fed on a thread of its own. The constructor registers the queue in its
 * voice's slot and starts the thread, and Enqueue adds decoder clones and releases the hold. Run
 * then loops: it asks the voice for free space, decodes that much through Fill and queues it on
 * every voice of the group. It stops when the voice is gone or taken by another stream, or when
 * the entries run dry after the hold is released, and it then clears the slot's pointer to this
 * queue.
 */
#include "engine/audio/StreamQueue.h"

#include <cstdio>
#include <vector>

#include "engine/audio/ChannelTable.h"
#include "engine/audio/SoundLoader.h"
#include "engine/platform/Clock.h"

namespace Kest3 {

// Counts queues constructed and not yet destroyed: the constructor adds one and the destructor
// removes one.
std::atomic<int> StreamQueue::live_{0};

int StreamQueue::Live() {
    return live_.load();
}

StreamQueue::StreamQueue(VoiceHandle handle, int channels, int rate)
    : handle_(handle), channels_(channels < 1 ? 1 : channels) {
    live_.fetch_add(1);
    std::printf("Allocated QPBC %p [%d %d]\n", static_cast<void*>(this), channels, rate);
    {
        SystemLock lock(SoundMutex());
        // A handle that no longer resolves leaves the queue unregistered, so AskForSpace in Run
        // returns -1 on its first call.
        int slot = ResolveHandle(handle_);
        if (slot >= 0)
            Channels().slots[slot].stream = this;
    }
    Start(true);
}

StreamQueue::~StreamQueue() {
    std::printf("Releasing QPBC %p\n", static_cast<void*>(this));
    entries_.clear();
    live_.fetch_sub(1);
}

void StreamQueue::Enqueue(SoundLoader& decoder, bool loop) {
    // The clone is made before entryMutex_ is taken, so a slow reopen never blocks Fill; a failed
    // clone adds nothing but still releases the hold.
    std::unique_ptr<SoundLoader> copy = decoder.Clone();
    SystemLock lock(entryMutex_);
    if (copy)
        entries_.push_back({std::move(copy), loop});
    hold_ = false;
}

bool StreamQueue::HoldSet() {
    SystemLock lock(entryMutex_);
    return hold_;
}

int StreamQueue::AskForSpace() {
    SystemLock lock(SoundMutex());
    const int slot = ResolveHandle(handle_);
    const bool stale = slot < 0;
    const bool other = !stale && Channels().slots[slot].stream != this;
    if (stale || other) {
        std::printf("stream tag [%d] or context [%d] mismatch, voice probably stopped\n", stale ? 1 : 0, other ? 1 : 0);
        return -1;
    }
    int wanted = -1;
    // Every voice of the group gives back its played buffers, but only the count from the slot's
    // own voice is returned.
    ForEachVoiceOfGroup(slot, [&](int s, ALVoice& voice) {
        int n = voice.ReclaimProcessed();
        if (s == slot)
            wanted = n;
    });
    return wanted;
}

int64_t StreamQueue::Fill(int16_t* out, int64_t samples) {
    int64_t done = 0;
    bool rewoundEmpty = false;
    while (done < samples) {
        SoundLoader* decoder = nullptr;
        bool loops = false;
        {
            SystemLock lock(entryMutex_);
            if (entries_.empty())
                break;
            decoder = entries_.front().decoder.get();
            // Only the last remaining entry may loop, so a looping entry with others queued after
            // it plays once and is dropped.
            loops = entries_.size() == 1 && entries_.front().loop;
        }
        const int64_t got = decoder->ReadConverted(out + done * channels_, samples - done, SampleS16LE);
        const int64_t length = decoder->GetFormat().length;
        const int64_t position = decoder->TellSample();
        SystemLock lock(entryMutex_);
        position_ = position;
        length_ = length < 0 ? 0 : length;
        if (got > 0) {
            done += got;
            rewoundEmpty = false;
            continue;
        }
        // Only this thread removes entries, so the front is still the decoder just read.
        if (loops && !rewoundEmpty) {
            decoder->SeekSample(0);
            rewoundEmpty = true;  // a looping decoder that yields nothing even from its start is finished
        } else {
            entries_.pop_front();
            rewoundEmpty = false;
        }
    }
    return done;
}

void StreamQueue::StopWait() {
    while (HoldSet())
        SleepMs(10);
    std::printf("QPBC break due to stream stop\n");
}

int32_t StreamQueue::Run() {
    std::vector<int16_t> block;
    for (;;) {
        const int wanted = AskForSpace();
        if (wanted < 0) {
            // Waits until the hold is released, so that the first Enqueue has finished touching
            // the queue before the thread ends.
            StopWait();
            break;
        }
        if (wanted == 0) {
            SleepMs(10);
            continue;
        }
        // wanted is in bytes and each value takes 16 bits: 4096 bytes give 2048 values, which for
        // two channels is 1024 frames.
        const int64_t values = int64_t(wanted) * 8 / 16;
        const int64_t samples = values / channels_;
        block.assign(size_t(samples * channels_), 0);
        int64_t decoded = Fill(block.data(), samples);
        // Before the first Enqueue the list is empty, so the thread waits here rather than
        // treating the empty list as the end of the stream.
        while (decoded == 0 && HoldSet()) {
            SleepMs(1);
            decoded = Fill(block.data(), samples);
        }
        {
            SystemLock lock(SoundMutex());
            const int slot = ResolveHandle(handle_);
            if (slot >= 0 && Channels().slots[slot].stream == this) {
                ForEachVoiceOfGroup(slot, [&](int, ALVoice& voice) {
                    // Only the decoded part of the zeroed block is queued, at two bytes per value.
                    voice.QueueData(block.data(), int(decoded * channels_ * 2));
                });
                if (decoded == 0)
                    Channels().slots[slot].stream = nullptr;
            }
        }
        if (decoded == 0) {
            std::printf("QPBC break due to eof and no eof lock\n");
            break;
        }
    }
    // Leave no pointer to this queue behind in the table.
    SystemLock lock(SoundMutex());
    const int slot = ResolveHandle(handle_);
    if (slot >= 0 && Channels().slots[slot].stream == this)
        Channels().slots[slot].stream = nullptr;
    return 0;
}

} // namespace Kest3
