#pragma once
// One OpenAL source and the buffers it plays. Every call here happens under the sound lock, except
// building and filling an ALBuffer, which touches no shared state.
#include <AL/al.h>
#include <cstdint>

#include "engine/audio/Sound.h"

namespace Kest3 {

class BasicSoundLoader;

// A sound decoded whole: one OpenAL buffer, plus a second one for the repeating part when the sound
// loops from a point other than its start (module samples).
class ALBuffer {
public:
    // No buffer is made for formats other than 1-6 or for more than two channels: Valid() is false.
    ALBuffer(int format, int64_t length, int channels, int64_t loopStart);
    ~ALBuffer();
    ALBuffer(const ALBuffer&) = delete;
    ALBuffer& operator=(const ALBuffer&) = delete;

    bool Valid() const { return buffer_ != 0; }
    // Decodes the whole sound into the buffer(s): 8-bit sources as format 1, all others as format 3.
    bool Fill(BasicSoundLoader& decoder);
    ALuint Buffer() const { return buffer_; }
    ALuint LoopBuffer() const { return loopBuffer_; }
    int Channels() const { return channels_; }

private:
    int format_;
    int64_t length_;
    int channels_;
    int64_t loopStart_;
    ALenum alFormat_ = 0;
    ALuint buffer_ = 0;
    ALuint loopBuffer_ = 0;
};

class ALVoice {
public:
    explicit ALVoice(ALuint source) : source_(source) {}

    void SetChannels(int) {}
    void SetState(int state);
    int GetState();
    void SetPitch(float pitch);
    void SetVolume(const VolumePair& volume);
    void SetOffset(float seconds);
    float GetOffset();
    float GetLength();
    void SetBuffer(const ALBuffer* buffer, int index, bool loop);
    void SetStreamFormat(int channels, int rate);
    // Bytes the stream may queue now: -1 once the stream ended, 0 when enough is queued.
    int ReclaimProcessed();
    // 16-bit PCM in the stream's channel layout; a count of 0 marks the stream ended.
    void QueueData(const void* bytes, int count);

    // For the sweeper.
    bool Streaming() const { return streaming_; }
    bool StreamEnded() const { return streamEnded_; }
    bool LoopQueued() const { return loopQueued_; }
    bool SourceStopped();
    // Keeps a loop-queued voice fed: recycles its played copies of the loop part.
    void RequeueLoop();
    ALuint Source() const { return source_; }

private:
    void DropStreamBuffers();

    ALuint source_;
    int state_ = 0;
    bool streaming_ = false;
    bool streamEnded_ = false;
    int streamChannels_ = 0;
    int streamRate_ = 0;
    bool loopQueued_ = false;
    bool firstPartDropped_ = false;
};

} // namespace Kest3
