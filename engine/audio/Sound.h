#pragma once
// The audio engine's public face: the sound device, sounds decoded whole or streamed, voice handles and
// the music functions. Everything here is safe to call when no sound device could be opened: plays then
// answer NoVoice and the game runs silent.
//
// Lock order (the one rule every audio thread follows):
//   1. a stream queue's entry lock is never held while the sound lock is taken (they never nest);
//   2. a Sound's own buffer lock is never held while the sound lock is taken;
//   3. the module player's timer thread runs its tick under the sound lock and takes no other lock;
//   4. the music functions take their own lock first and the sound lock inside it, never the reverse.
// The sound lock is re-entrant, so engine code may call these functions while holding it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Kest3 {

class ALBuffer;
class BasicSoundLoader;
class SoundLoader;

// Bits 23 and up: the first slot's index; bits 0-22: that slot's serial. -1: no voice.
using VoiceHandle = int32_t;
constexpr VoiceHandle NoVoice = -1;

// Voice states for SetVoiceState / GetVoiceState.
enum VoiceState : int { VoiceStop = 0, VoicePause = 1, VoicePlay = 2 };

// Left and right gain; the six further values exist for callers that fill the whole record and are unused.
struct VolumePair {
    float left = 1.0f;
    float right = 1.0f;
    float unused[6] = {};
    VolumePair() = default;
    VolumePair(float l, float r) : left(l), right(r) {}
};

// Opens the device and context, creates up to 64 sources, starts the voice sweeper and reserves the
// module player's twelve voices. Prints "No sound available" and returns false when no device opens.
// A second call while the device is open does nothing and returns true.
bool SoundInit();
// Orderly close for tests and exit: stops music and every voice, waits for stream threads, stops the
// sweeper, closes context and device (which finishes a wave-writer output file). SoundInit may follow.
void SoundShutdown();
// The process-wide sound lock (re-entrant).
std::recursive_mutex& SoundMutex();

class Sound {
public:
    Sound();
    ~Sound();  // stops its voices first
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Decodes the whole file into a buffer, which becomes pending (may run on a worker thread).
    bool LoadSample(const std::string& path);
    // Keeps a decoder on the file; each Play streams it on its own refill thread.
    bool OpenStream(const std::string& path);
    // Same as LoadSample / OpenStream over an already-opened decoder (takes ownership).
    bool LoadFromDecoder(std::unique_ptr<BasicSoundLoader> decoder);
    bool StreamFromDecoder(std::unique_ptr<SoundLoader> decoder);
    void Release();
    // Never blocks: takes a pending buffer over when its lock is free at once.
    bool IsReady();
    VoiceHandle Play(const VolumePair& volume, bool loop, float pitch, int16_t priority);
    // Play with both gains = volume x the effects volume.
    VoiceHandle PlayEffect(float volume, bool loop, float pitch, int16_t priority);
    void StopVoices();

    // Stream parameters (valid after OpenStream / StreamFromDecoder).
    int StreamChannels() const { return streamChannels_; }
    int StreamRate() const { return streamRate_; }
    int64_t StreamLength() const { return streamLength_; }

private:
    void StopBufferVoices();

    // Both buffers are guarded by bufferMutex_: a worker may reload the sound while the main thread
    // asks IsReady and plays it. Where the sound lock is needed too, it is taken first.
    std::unique_ptr<ALBuffer> current_;
    std::unique_ptr<ALBuffer> pending_;
    std::recursive_mutex bufferMutex_;
    std::unique_ptr<SoundLoader> stream_;    // main thread
    int streamFormat_ = 0;
    int streamChannels_ = 0;
    int streamRate_ = 0;
    int64_t streamLength_ = -1;
};

// Operations on a voice group. A stale handle (its voice reclaimed or stolen) does nothing and the
// caller's copy becomes NoVoice.
void SetVoiceState(VoiceHandle& handle, int state);
int GetVoiceState(VoiceHandle& handle);  // 0 stopped (or stale), 1 paused, 2 playing
void SetVoiceVolume(VoiceHandle& handle, const VolumePair& volume);

// Music: a path ending in ".xm" (case-sensitive) plays through the module player, anything else streams.
void PlayMusic(const std::string& path, bool loop);
void StopMusic();
void SetMusicVolume(float volume);
float GetMusicVolume();
// The global sound multiplier applied by Sound::PlayEffect (starts at 1.0).
void SetEffectsVolume(float volume);
float GetEffectsVolume();

} // namespace Kest3
