#pragma once
// A stream queue ("QPBC" in the console lines) keeps one streaming voice fed from a list of decoders on
// its own detached thread, and deletes itself when the stream runs out or its voice is taken away.
//
// Locks: entryMutex_ guards the entry list, the hold flag and the position; it is never held while the
// sound lock is taken (see Sound.h). Decoding happens outside both.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/audio/Sound.h"
#include "engine/platform/Thread.h"

namespace Kest3 {

class SoundLoader;

class StreamQueue final : public Thread {
public:
    // Registers itself as the stream of the handle's voice and starts its thread (detached).
    StreamQueue(VoiceHandle handle, int channels, int rate);
    ~StreamQueue() override;

    // Appends a clone of `decoder`. The first call releases the hold: after it the caller must not
    // touch the queue again, since the thread may end and delete it at any moment.
    void Enqueue(SoundLoader& decoder, bool loop);

    // Queues alive in the process (tests check that every queue releases itself).
    static int Live();

protected:
    int32_t Run() override;

private:
    struct StreamEntry {
        std::unique_ptr<SoundLoader> decoder;
        bool loop = false;
    };

    // Decodes up to `samples` 16-bit frames from the entry list into `out`; returns frames decoded.
    int64_t Fill(int16_t* out, int64_t samples);
    bool HoldSet();
    // Space the voice wants (bytes), or -1 when the voice is gone or its stream ended.
    int AskForSpace();
    void StopWait();

    const VoiceHandle handle_;
    const int channels_;
    SystemMutex entryMutex_;
    std::deque<StreamEntry> entries_;  // guarded by entryMutex_
    bool hold_ = true;                  // guarded by entryMutex_
    int64_t position_ = 0;              // guarded by entryMutex_
    int64_t length_ = 0;                // guarded by entryMutex_

    static std::atomic<int> live_;
};

} // namespace Kest3
