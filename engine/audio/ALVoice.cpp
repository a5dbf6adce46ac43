/*
 * Plays sounds through OpenAL sources in three ways. A sound decoded whole can sit in one buffer.
 * A sound that loops from an inner point is queued as its first part followed by many copies of
 * its loop part. A stream is fed in blocks. ALBuffer converts a decoder's output to 8- or 16-bit
 * PCM and uploads it once, while ALVoice points its source at such buffers or at stream blocks it
 * generates itself. Streams follow a cycle: ReclaimProcessed says how many bytes may be queued,
 * and QueueData uploads a block and restarts a starved source. Loop-queued voices need RequeueLoop
 * called regularly to put played copies back on the queue.
 */
#include "engine/audio/ALVoice.h"

#include <algorithm>
#include <vector>

#include "engine/audio/SoundLoader.h"

namespace Kest3 {

namespace {

// With 16-bit stereo, one block is 16384 / 4 = 4096 frames, and at most four blocks are asked for
// ahead of playback.
constexpr int kStreamBlockBytes = 16384;
constexpr int kStreamBlocksQueued = 4;
// Copies of the loop part queued at start; RequeueLoop recycles them as they play, so the sound
// never reaches the end of its queue.
constexpr int kLoopCopies = 50;
// Bounds one RequeueLoop pass to the size of its stack array; extra played buffers wait for the
// next pass.
constexpr int kRequeueAtMost = 32;

} // namespace

ALBuffer::ALBuffer(int format, int64_t length, int channels, int64_t loopStart)
    : format_(format), length_(length), channels_(channels), loopStart_(loopStart) {
    // Every format in the wide range is converted to 16-bit by Fill, so only the 8/16 split
    // matters for the OpenAL format.
    const bool eight = format == SampleU8 || format == SampleS8;
    const bool wide = format >= SampleS16LE && format <= SampleF32BE;
    if ((!eight && !wide) || channels < 1 || channels > 2)
        return;
    if (eight)
        alFormat_ = channels == 1 ? AL_FORMAT_MONO8 : AL_FORMAT_STEREO8;
    else
        alFormat_ = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alGenBuffers(1, &buffer_);
    // A failed generation leaves buffer_ at 0, so Valid() is false and Fill refuses.
    if (alGetError() != AL_NO_ERROR) {
        buffer_ = 0;
        return;
    }
    // If the loop buffer cannot be made, the sound still works as one plain buffer, since
    // SetBuffer only queues parts when LoopBuffer() is nonzero.
    if (loopStart_ > 0) {
        alGenBuffers(1, &loopBuffer_);
        if (alGetError() != AL_NO_ERROR)
            loopBuffer_ = 0;
    }
}

ALBuffer::~ALBuffer() {
    if (buffer_)
        alDeleteBuffers(1, &buffer_);
    if (loopBuffer_)
        alDeleteBuffers(1, &loopBuffer_);
}

bool ALBuffer::Fill(BasicSoundLoader& decoder) {
    if (!buffer_)
        return false;
    SoundFormatInfo info = decoder.GetFormat();
    if (info.rate < 1 || info.length < 0)
        return false;
    const int target = (format_ == SampleU8 || format_ == SampleS8) ? SampleU8 : SampleS16LE;
    // Bytes per frame of the converted output; 16-bit stereo, for example, gives 16 / 8 * 2 = 4.
    const int frameBytes = BitsPerSample(target) / 8 * channels_;
    const int64_t total = std::min<int64_t>(length_, info.length);
    // Grow with what actually decodes, so a header that overstates the length costs no memory.
    constexpr int64_t kPiece = 65536;
    std::vector<uint8_t> pcm;
    int64_t got = 0;
    while (got < total) {
        const int64_t want = std::min(kPiece, total - got);
        // Grows by at most 65536 frames per step; for 16-bit mono, each step adds 128 KiB.
        pcm.resize(size_t((got + want) * frameBytes));
        const int64_t n = decoder.ReadConverted(pcm.data() + got * frameBytes, want, target);
        // A short read is accepted and decoding continues; only zero or a negative count ends it.
        if (n <= 0)
            break;
        got += n;
    }
    // Keeps at least one frame so pcm.data() points at memory even when nothing decoded; the
    // uploads below still use the decoded count.
    pcm.resize(size_t(std::max<int64_t>(got, 1) * frameBytes));
    int64_t firstPart = got;
    // A loop start at or past the decoded end leaves the loop part empty. With 1000 frames decoded
    // and a loop start of 300, the parts are 300 and 700 frames.
    if (loopBuffer_ && loopStart_ < got)
        firstPart = loopStart_;
    // OpenAL takes ALsizei byte counts; sounds past 2 GiB of PCM are cut there.
    auto bytesOf = [&](int64_t samples) { return ALsizei(std::min<int64_t>(samples * frameBytes, 0x7FFFFFF0)); };
    alBufferData(buffer_, alFormat_, pcm.data(), bytesOf(firstPart), info.rate);
    if (loopBuffer_)
        alBufferData(loopBuffer_, alFormat_, pcm.data() + firstPart * frameBytes, bytesOf(got - firstPart), info.rate);
    // alGetError reports the earliest uncleared error, so either upload failing makes Fill return
    // false.
    return alGetError() == AL_NO_ERROR;
}

// Deletes what it unqueues, so it only suits stream blocks, which the voice generated itself;
// ALBuffer owns the others.
void ALVoice::DropStreamBuffers() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint name = 0;
        alSourceUnqueueBuffers(source_, 1, &name);
        if (name)
            alDeleteBuffers(1, &name);
    }
}

void ALVoice::SetState(int state) {
    state_ = state;
    if (state == VoicePause) {
        alSourcePause(source_);
        return;
    }
    if (state == VoicePlay) {
        alSourcePlay(source_);
        return;
    }
    // Any state other than pause or play stops the source.
    alSourceStop(source_);
    if (streaming_) {
        // A stopped source counts every queued buffer as processed.
        DropStreamBuffers();
        streamEnded_ = true;
    }
    loopQueued_ = false;
    // Detaching the buffer also empties a loop queue; those buffer names belong to the ALBuffer
    // and are not deleted here.
    alSourcei(source_, AL_BUFFER, 0);
}

int ALVoice::GetState() {
    // A stream source stops on its own when starved, so the requested state is reported instead of
    // the source's.
    if (streaming_)
        return state_;
    ALint value = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &value);
    return value == AL_PLAYING ? VoicePlay : value == AL_PAUSED ? VoicePause : VoiceStop;
}

void ALVoice::SetPitch(float pitch) {
    alSourcef(source_, AL_PITCH, pitch);
}

void ALVoice::SetVolume(const VolumePair& volume) {
    // A source has one gain, so the pair is averaged and its balance is lost: 1.0 and 0.5 give
    // 0.75.
    alSourcef(source_, AL_GAIN, (volume.left + volume.right) / 2.0f);
}

void ALVoice::SetOffset(float seconds) {
    alSourcef(source_, AL_SEC_OFFSET, seconds);
}

float ALVoice::GetOffset() {
    ALfloat seconds = 0;
    alGetSourcef(source_, AL_SEC_OFFSET, &seconds);
    return seconds;
}

float ALVoice::GetLength() {
    ALint buffer = 0;
    alGetSourcei(source_, AL_BUFFER, &buffer);
    if (buffer == 0)
        return 0.0f;
    ALint size = 0, channels = 0, bits = 0, frequency = 0;
    alGetBufferi(ALuint(buffer), AL_SIZE, &size);
    alGetBufferi(ALuint(buffer), AL_CHANNELS, &channels);
    alGetBufferi(ALuint(buffer), AL_BITS, &bits);
    alGetBufferi(ALuint(buffer), AL_FREQUENCY, &frequency);
    if (channels < 1 || bits < 8 || frequency < 1)
        return 0.0f;
    // Bytes divided by channels, bytes per sample and rate; 176400 bytes of 16-bit stereo at 44100
    // Hz gives 1 second.
    return float(size) / float(channels) / float(bits / 8) / float(frequency);
}

void ALVoice::SetBuffer(const ALBuffer* buffer, int index, bool loop) {
    streaming_ = false;
    streamEnded_ = false;
    loopQueued_ = false;
    firstPartDropped_ = false;
    // Looping the whole queue would replay the first part, so this path queues the first part
    // once, then the loop part kLoopCopies times, and turns source looping off.
    if (buffer && buffer->LoopBuffer() && loop) {
        alSourcei(source_, AL_BUFFER, 0);
        ALuint first = buffer->Buffer();
        alSourceQueueBuffers(source_, 1, &first);
        ALuint part = buffer->LoopBuffer();
        for (int i = 0; i < kLoopCopies; ++i)
            alSourceQueueBuffers(source_, 1, &part);
        loopQueued_ = true;
        alSourcei(source_, AL_LOOPING, AL_FALSE);
        return;
    }
    alSourcei(source_, AL_BUFFER, buffer ? ALint(buffer->Buffer()) : 0);
    alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void ALVoice::SetStreamFormat(int channels, int rate) {
    streaming_ = true;
    streamEnded_ = false;
    loopQueued_ = false;
    streamChannels_ = channels;
    streamRate_ = rate;
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    alSourcei(source_, AL_BUFFER, 0);
}

int ALVoice::ReclaimProcessed() {
    if (!streaming_ || streamEnded_)
        return -1;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // Nothing has played yet: room exists only while fewer than four blocks are queued.
    if (processed <= 0) {
        ALint queued = 0;
        alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
        return queued < kStreamBlocksQueued ? kStreamBlockBytes : 0;
    }
    // Only one played block is deleted per call, so a feeder calls again for each further block.
    ALuint name = 0;
    alSourceUnqueueBuffers(source_, 1, &name);
    if (name)
        alDeleteBuffers(1, &name);
    return kStreamBlockBytes;
}

void ALVoice::QueueData(const void* bytes, int count) {
    if (!streaming_)
        return;
    if (count <= 0) {
        streamEnded_ = true;
        return;
    }
    ALuint name = 0;
    alGenBuffers(1, &name);
    // If no buffer name can be made, the block is dropped.
    if (alGetError() != AL_NO_ERROR)
        return;
    // Blocks must be 16-bit PCM; any channel count other than 1 is sent as stereo.
    alBufferData(name, streamChannels_ == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, bytes, count, streamRate_);
    alSourceQueueBuffers(source_, 1, &name);
    ALint value = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &value);
    // The queue ran dry for a moment (or the stream just started): resume playing.
    if (value != AL_PLAYING && state_ == VoicePlay)
        alSourcePlay(source_);
}

bool ALVoice::SourceStopped() {
    ALint value = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &value);
    return value == AL_STOPPED;
}

void ALVoice::RequeueLoop() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    if (processed <= 0)
        return;
    if (processed > kRequeueAtMost)
        processed = kRequeueAtMost;
    ALuint names[kRequeueAtMost];
    alSourceUnqueueBuffers(source_, processed, names);
    int from = 0;
    // The first part was queued ahead of every copy, so on the first pass names[0] is it and is
    // not requeued. Five processed, for example, gives four copies put back.
    if (!firstPartDropped_) {
        // The one-time first part played; from now on only the loop part repeats.
        firstPartDropped_ = true;
        from = 1;
    }
    if (processed - from > 0)
        alSourceQueueBuffers(source_, processed - from, names + from);
    // If the queue ran dry before this pass, the source stopped and must be restarted.
    if (SourceStopped())
        alSourcePlay(source_);
}

} // namespace Kest3
