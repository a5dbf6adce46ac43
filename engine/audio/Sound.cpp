/*
 * Implements Sound on the shared channel table: a file is either decoded whole into an ALBuffer or
 * kept as a decoder to stream. Loading places the new buffer in pending_ under bufferMutex_,
 * IsReady moves it to current_ without blocking, and Play on a buffered sound plays current_. Code
 * that needs both locks takes the sound lock (SoundMutex) before bufferMutex_. The handle
 * functions turn a stale handle into NoVoice. A decoder whose length is unknown is first decoded
 * into memory by bufferWhole.
 */
#include "engine/audio/Sound.h"

#include <cstdio>
#include <vector>

#include "engine/audio/ChannelTable.h"
#include "engine/audio/SoundLoader.h"
#include "engine/audio/StreamQueue.h"
#include "engine/platform/FileSystem.h"

namespace Kest3 {

namespace {

// A sound whose length nobody can tell is buffered up to half an hour of audio, then refused.
constexpr int64_t kMaxBufferedSeconds = 30 * 60;
// Frames decoded per read while buffering a sound of unknown length.
constexpr int64_t kBufferPiece = 4096;

float effectsVolume = 1.0f;  // main thread

// Decodes a decoder of unknown length into memory and hands back an in-memory decoder over it.
std::unique_ptr<BasicSoundLoader> bufferWhole(BasicSoundLoader& decoder, const SoundFormatInfo& info) {
    const int valueBytes = BitsPerSample(info.format) / 8;
    if (valueBytes < 1 || info.channels < 1 || info.rate < 1)
        return nullptr;
    const int64_t frame = int64_t(valueBytes) * info.channels;
    const int64_t cap = kMaxBufferedSeconds * info.rate;
    std::vector<uint8_t> block;
    int64_t total = 0;
    for (;;) {
        if (total >= cap)
            return nullptr;
        // The resize comes before the read so that the write at total * frame has room for a full
        // piece.
        block.resize(size_t((total + kBufferPiece) * frame));
        const int64_t got = decoder.ReadInterleaved(block.data() + total * frame, kBufferPiece);
        if (got < 1)
            break;
        total += got;
    }
    block.resize(size_t(total * frame));
    std::printf("Buffered %d samples from a stream source\n", int(total));
    return std::make_unique<MemSoundLoader>(std::move(block), info.format, info.channels, info.rate);
}

std::unique_ptr<IFile> openForReading(const std::string& path) {
    return GetFileSystem().Open(path, "rb");
}

} // namespace

Sound::Sound() = default;

Sound::~Sound() {
    Release();
}

bool Sound::LoadSample(const std::string& path) {
    Release();
    std::unique_ptr<SoundLoader> decoder = OpenSoundLoader(openForReading(path));
    if (!decoder)
        return false;
    return LoadFromDecoder(std::move(decoder));
}

// The fill runs without bufferMutex_ held; only the hand-off locks it, so IsReady on another
// thread is not kept waiting through a long decode. The buffer is sized from the format of the
// replacement decoder when one was buffered. Here nothing clears current_, and IsReady promotes
// pending_ only while current_ is empty.
bool Sound::LoadFromDecoder(std::unique_ptr<BasicSoundLoader> decoder) {
    if (!decoder)
        return false;
    SoundFormatInfo info = decoder->GetFormat();
    if (info.length == -1) {
        decoder = bufferWhole(*decoder, info);
        if (!decoder)
            return false;
        info = decoder->GetFormat();
    }
    auto buffer = std::make_unique<ALBuffer>(info.format, info.length, info.channels, 0);
    if (!buffer->Valid() || !buffer->Fill(*decoder))
        return false;
    std::lock_guard<std::recursive_mutex> lock(bufferMutex_);
    pending_ = std::move(buffer);
    return true;
}

bool Sound::OpenStream(const std::string& path) {
    Release();
    return StreamFromDecoder(OpenSoundLoader(openForReading(path)));
}

// Release is not called here, unlike OpenStream; the decoder and its format replace the previous
// stream fields.
bool Sound::StreamFromDecoder(std::unique_ptr<SoundLoader> decoder) {
    if (!decoder)
        return false;
    SoundFormatInfo info = decoder->GetFormat();
    stream_ = std::move(decoder);
    streamFormat_ = info.format;
    streamChannels_ = info.channels;
    streamRate_ = info.rate;
    streamLength_ = info.length;
    return true;
}

// StopBufferVoices finds voices by matching current_, so it has to run before current_ is reset.
void Sound::Release() {
    // Under the sound lock no voice can start on the buffer between stopping its voices and
    // destroying it; a pending buffer is not attached to any voice yet.
    SystemLock lock(SoundMutex());
    std::lock_guard<std::recursive_mutex> buffers(bufferMutex_);
    StopBufferVoices();
    current_.reset();
    pending_.reset();
    stream_.reset();
}

// try_to_lock keeps the main thread from waiting on a worker that is filling a buffer. While the
// lock is busy this answers false even if a buffer is ready, and a later call tries again.
bool Sound::IsReady() {
    std::unique_lock<std::recursive_mutex> lock(bufferMutex_, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    if (!current_ && pending_)
        current_ = std::move(pending_);
    return current_ != nullptr;
}

// For a stream, the voice group is allocated and set up under the sound lock, which is dropped
// before the StreamQueue is made, so the two locks never nest. For a buffer, IsReady takes
// bufferMutex_ alone; the sound lock and then bufferMutex_ are taken again, and current_ is
// checked once more.
VoiceHandle Sound::Play(const VolumePair& volume, bool loop, float pitch, int16_t priority) {
    if (stream_) {
        VoiceHandle handle;
        {
            SystemLock lock(SoundMutex());
            handle = AllocateVoice(priority, streamChannels_);
            if (handle == NoVoice)
                return NoVoice;
            ForEachVoiceOfGroup(ResolveHandle(handle), [&](int, ALVoice& voice) {
                voice.SetPitch(pitch);
                voice.SetStreamFormat(streamChannels_, streamRate_);
                voice.SetVolume(volume);
            });
        }
        auto* queue = new StreamQueue(handle, streamChannels_, streamRate_);
        queue->Enqueue(*stream_, loop);  // the queue owns itself from here on
        VoiceHandle result = handle;
        SetVoiceState(handle, VoicePlay);
        return result;
    }
    if (!IsReady())
        return NoVoice;
    SystemLock lock(SoundMutex());
    std::lock_guard<std::recursive_mutex> buffers(bufferMutex_);
    if (!current_)
        return NoVoice;  // released by another thread since IsReady
    VoiceHandle handle = AllocateVoice(priority, current_->Channels());
    if (handle == NoVoice)
        return NoVoice;
    int index = 0;
    // Each slot in the group records current_ as its owner, which StopBufferVoices matches on, and
    // takes the next buffer channel: a stereo buffer fills two slots with indexes 0 and 1.
    ForEachVoiceOfGroup(ResolveHandle(handle), [&](int s, ALVoice& voice) {
        Channels().slots[s].owner = current_.get();
        voice.SetBuffer(current_.get(), index++, loop);
        voice.SetPitch(pitch);
        voice.SetVolume(volume);
        voice.SetState(VoicePlay);
    });
    return handle;
}

VoiceHandle Sound::PlayEffect(float volume, bool loop, float pitch, int16_t priority) {
    // Both gains are the product: volume 0.5 with an effects volume of 0.8 gives 0.4 on each side.
    const float v = volume * effectsVolume;
    return Play(VolumePair(v, v), loop, pitch, priority);
}

void Sound::StopVoices() {
    SystemLock lock(SoundMutex());
    std::lock_guard<std::recursive_mutex> buffers(bufferMutex_);
    StopBufferVoices();
}

// The caller holds the sound lock and bufferMutex_. Only slots in use (priority not free) whose
// owner is current_ are stopped.
void Sound::StopBufferVoices() {
    ChannelTable& t = Channels();
    if (!current_)
        return;
    for (int s = 0; s < t.usable; ++s)
        if (t.slots[s].priority != kFreePriority && t.slots[s].owner == current_.get())
            t.voices[s]->SetState(VoiceStop);
}

// A negative slot means the handle is stale; setting it to NoVoice lets later calls skip it.
// Otherwise every voice of the group gets the new state.
void SetVoiceState(VoiceHandle& handle, int state) {
    SystemLock lock(SoundMutex());
    const int slot = ResolveHandle(handle);
    if (slot < 0) {
        handle = NoVoice;
        return;
    }
    ForEachVoiceOfGroup(slot, [&](int, ALVoice& voice) { voice.SetState(state); });
}

// The group's state is read from its first slot only.
int GetVoiceState(VoiceHandle& handle) {
    SystemLock lock(SoundMutex());
    const int slot = ResolveHandle(handle);
    if (slot < 0) {
        handle = NoVoice;
        return VoiceStop;
    }
    return Channels().voices[slot]->GetState();
}

void SetVoiceVolume(VoiceHandle& handle, const VolumePair& volume) {
    SystemLock lock(SoundMutex());
    const int slot = ResolveHandle(handle);
    if (slot < 0) {
        handle = NoVoice;
        return;
    }
    ForEachVoiceOfGroup(slot, [&](int, ALVoice& voice) { voice.SetVolume(volume); });
}

void SetEffectsVolume(float volume) {
    effectsVolume = volume;
}

float GetEffectsVolume() {
    return effectsVolume;
}

} // namespace Kest3
