// The sound device on OpenAL Soft's null backend: sources, the channel table, priorities and stealing,
// handles, gains, the sweeper and the music entry points.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "AudioFixtures.h"
#include "engine/audio/ChannelTable.h"
#include "engine/audio/ModuleMusic.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundLoader.h"
#include "support/CaptureStdout.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

using namespace audiotest;
using namespace Kest3;

namespace {

// Builds a 22050 Hz, 16-bit PCM WAV of a 440 Hz sine by scaling each float sample by 32767 into an
// int16 and appending it little-endian; for example, 0.5 becomes 16383.
std::string toneWav(double seconds, int channels = 1) {
    std::string data;
    for (float v : sine(440, seconds, channels, 22050))
        data += le16(uint16_t(int16_t(v * 32767)));
    return makeWav(channels, 22050, 16, data);
}

// Resolves the handle and reads AL_GAIN while holding the sound lock, so the sweeper cannot free
// the slot between the two steps; it returns -1 when ResolveHandle reports the handle stale.
float gainOf(VoiceHandle handle) {
    SystemLock lock(SoundMutex());
    int slot = ResolveHandle(handle);
    if (slot < 0)
        return -1;
    ALfloat gain = -1;
    alGetSourcef(Channels().voices[slot]->Source(), AL_GAIN, &gain);
    return gain;
}

// The slot index sits in the bits from 23 upward and the serial in the low 23 bits, so (5 << 23) |
// 7 gives slot 5; this only decodes the handle and does not check whether it is stale.
int slotOf(VoiceHandle handle) {
    return int(uint32_t(handle) >> 23);
}

// Slots held back for module playback; sound effects must never take them.
int moduleSlots() {
    // Counts the usable slots whose priority marks them as reserved for the module player.
    SystemLock lock(SoundMutex());
    int reserved = 0;
    for (int s = 0; s < Channels().usable; ++s)
        reserved += Channels().slots[s].priority == kModulePriority;
    return reserved;
}

class SoundDevice : public ::testing::Test {
protected:
    // Stdout is captured around SoundInit so the first test can check the device messages; a
    // failed init stops the test here.
    void SetUp() override {
        qftest::CaptureStdout capture;
        ASSERT_TRUE(SoundInit());
        initOutput = capture.text();
    }
    // Each test shuts the device down, so the next test starts with a fresh channel table.
    void TearDown() override { SoundShutdown(); }

    // Each call writes to a new file name (s0.wav, s1.wav, ...), so earlier samples are never
    // overwritten while still loaded.
    std::unique_ptr<Sound> loadSound(const std::string& bytes) {
        auto sound = std::make_unique<Sound>();
        EXPECT_TRUE(sound->LoadSample(dir.write("s" + std::to_string(count++) + ".wav", bytes)));
        EXPECT_TRUE(sound->IsReady());
        return sound;
    }

    qftest::TempDir dir;
    std::string initOutput;
    int count = 0;
};

} // namespace

// 64 sources minus the 12 module slots leaves 52 for effects, the count the stealing test fills.
TEST_F(SoundDevice, OpensWithSixtyFourSourcesAndReservesTwelveForModules) {
    EXPECT_NE(initOutput.find("Using device: "), std::string::npos);
    EXPECT_NE(initOutput.find("OpenAL: created 64 sources\n"), std::string::npos);
    EXPECT_EQ(initOutput.find("Could not allocate channel"), std::string::npos);
    EXPECT_EQ(moduleSlots(), 12);
}

TEST_F(SoundDevice, StealsTheOldestEqualPriorityVoiceAndRefusesLessImportantSounds) {
    auto sound = loadSound(toneWav(0.2));
    // Fill every unreserved voice, then one more: the first voice of the round is the one given up.
    // The second round starts three serials before they wrap, so its oldest voices carry the highest
    // serials and its newest the lowest.
    VoiceHandle oldest = NoVoice, newest = NoVoice;
    // The first round keeps the counter as it is; the second round moves it to 3 below the wrap at
    // 1 << 23, so stealing is also checked while serials wrap.
    for (uint32_t serialsBefore : {0u, (1u << 23) - 3}) {
        SCOPED_TRACE(serialsBefore);
        {
            SystemLock lock(SoundMutex());
            // std::max only ever moves the counter forward, so the second round never reuses
            // serials from the first.
            Channels().serialCounter = std::max(Channels().serialCounter, serialsBefore);
        }
        std::vector<VoiceHandle> handles;
        // 52 equal-priority loops take every slot left over by the module reservation.
        for (int i = 0; i < 52; ++i) {
            handles.push_back(sound->Play(VolumePair(0.5f, 0.5f), true, 1.0f, 100));
            ASSERT_NE(handles.back(), NoVoice) << i;
        }
        oldest = handles.front();
        // The 53rd play at the same priority 100 has to take a slot, and the slot it takes must be
        // that of the round's first voice.
        newest = sound->Play(VolumePair(0.3f, 0.3f), true, 1.0f, 100);
        ASSERT_NE(newest, NoVoice);
        EXPECT_EQ(slotOf(newest), slotOf(oldest));
    }

    // The stolen handle no longer reaches the voice: it does nothing and becomes -1.
    VoiceHandle stale = oldest;
    // SetVoiceVolume takes the handle by reference; on a stale handle it changes nothing and
    // overwrites the handle with NoVoice, so the new voice keeps its gain of 0.3.
    SetVoiceVolume(stale, VolumePair(1.0f, 1.0f));
    EXPECT_EQ(stale, NoVoice);
    EXPECT_NEAR(gainOf(newest), 0.3f, 1e-6);
    stale = oldest;
    // A stale handle reads as stopped and is cleared in the same call, so each probe starts from a
    // fresh copy.
    EXPECT_EQ(GetVoiceState(stale), VoiceStop);
    EXPECT_EQ(stale, NoVoice);
    stale = oldest;
    // Stopping through the stale handle must leave the voice that now owns the slot playing.
    SetVoiceState(stale, VoiceStop);
    EXPECT_EQ(GetVoiceState(newest), VoicePlay);

    {
        qftest::CaptureStdout capture;
        // Priority 50 is below every playing voice at 100, so nothing is stolen; the call prints
        // the failure and returns NoVoice.
        EXPECT_EQ(sound->Play(VolumePair(1, 1), false, 1.0f, 50), NoVoice);
        EXPECT_EQ(capture.text(), "Could not allocate channel\n");
    }
    // Stealing only ever took effect slots; the 12 module slots are still reserved.
    EXPECT_EQ(moduleSlots(), 12);
}

TEST_F(SoundDevice, VolumePairBecomesTheAverageGain) {
    auto sound = loadSound(toneWav(0.2));
    struct Case {
        float left, right, gain;
    };
    // The gain is the mean of the pair, so 0.2 and 0.6 give 0.4, and 0 and 0.5 give 0.25.
    for (Case c : {Case{0.2f, 0.6f, 0.4f}, Case{1.0f, 1.0f, 1.0f}, Case{0.0f, 0.5f, 0.25f}}) {
        VoiceHandle h = sound->Play(VolumePair(c.left, c.right), true, 1.0f, 10);
        EXPECT_NEAR(gainOf(h), c.gain, 1e-6);
        // An equal pair sets exactly that value as the gain.
        SetVoiceVolume(h, VolumePair(c.right, c.right));
        EXPECT_NEAR(gainOf(h), c.right, 1e-6);
    }
    SetEffectsVolume(0.5f);
    // PlayEffect scales by the effects volume: 0.8 × 0.5 = 0.4.
    VoiceHandle effect = sound->PlayEffect(0.8f, true, 1.0f, 10);
    EXPECT_NEAR(gainOf(effect), 0.4f, 1e-6);
    SetEffectsVolume(1.0f);
}

TEST_F(SoundDevice, SweeperFreesFinishedVoicesSoTheirHandlesGoStale) {
    auto sound = loadSound(toneWav(0.05));
    // A one-shot of 0.05 s ends on its own, well within the 1000 ms wait.
    VoiceHandle h = sound->Play(VolumePair(1, 1), false, 1.0f, 100);
    ASSERT_NE(h, NoVoice);
    VoiceHandle probe = h;
    // The probe is recopied on each poll, because a stale lookup overwrites it; success requires
    // both the stopped state and the cleared handle.
    EXPECT_TRUE(waitFor([&] { probe = h; return GetVoiceState(probe) == VoiceStop && probe == NoVoice; }, 1000));
    SystemLock lock(SoundMutex());
    // The sweeper set the freed slot's priority back to free.
    EXPECT_EQ(Channels().slots[slotOf(h)].priority, kFreePriority);
}

TEST_F(SoundDevice, ReleasingASoundStopsItsVoices) {
    auto sound = loadSound(toneWav(0.2));
    VoiceHandle a = sound->Play(VolumePair(1, 1), true, 1.0f, 100);
    VoiceHandle b = sound->Play(VolumePair(1, 1), true, 1.5f, 100);
    // StopVoices stops every voice of this sound, including the one playing at pitch 1.5.
    sound->StopVoices();
    EXPECT_NE(GetVoiceState(a), VoicePlay);
    EXPECT_NE(GetVoiceState(b), VoicePlay);
    VoiceHandle c = sound->Play(VolumePair(1, 1), true, 1.0f, 100);
    EXPECT_EQ(GetVoiceState(c), VoicePlay);
    // Destroying the Sound stops the voice it started after StopVoices.
    sound.reset();
    EXPECT_NE(GetVoiceState(c), VoicePlay);
}

TEST_F(SoundDevice, HandlesStayDistinctWhenTheSerialCounterWraps) {
    auto sound = loadSound(toneWav(0.2));
    {
        SystemLock lock(SoundMutex());
        // Three serials before the wrap, so the six plays cross it.
        Channels().serialCounter = (1u << 23) - 3;
    }
    std::vector<VoiceHandle> handles;
    for (int i = 0; i < 6; ++i) {
        handles.push_back(sound->Play(VolumePair(1, 1), true, 1.0f, 100));
        ASSERT_GE(handles.back(), 0);
        EXPECT_LT(slotOf(handles.back()), 64);
    }
    // Each handle must still resolve after the wrap; the copy stays unchanged because only stale
    // handles are overwritten.
    for (VoiceHandle h : handles) {
        VoiceHandle copy = h;
        EXPECT_EQ(GetVoiceState(copy), VoicePlay);
        EXPECT_EQ(copy, h);
    }
}

TEST_F(SoundDevice, ReloadingOnAWorkerWhileTheMainThreadPlaysIsSafe) {
    // A worker reloads the sound over and over (each load first releases the old buffers) while the
    // main thread keeps asking whether it is ready and playing it, as the game does every frame.
    const std::string path = dir.write("reload.wav", toneWav(0.05));
    Sound sound;
    std::atomic<bool> done{false};
    std::atomic<int> failedLoads{0};
    // The atomic counter collects load failures from the worker; the main loop below plays
    // whenever IsReady reports true, so it interleaves with releases and reloads.
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i)
            failedLoads += sound.LoadSample(path) ? 0 : 1;
        done = true;
    });
    while (!done) {
        if (sound.IsReady())
            sound.Play(VolumePair(0.1f, 0.1f), false, 1.0f, 10);
    }
    worker.join();
    EXPECT_EQ(failedLoads, 0);
    ASSERT_TRUE(sound.IsReady());
    // After the worker ends, the last load must be whole and playable as a loop.
    VoiceHandle last = sound.Play(VolumePair(1, 1), true, 1.0f, 10);
    EXPECT_EQ(GetVoiceState(last), VoicePlay);
}

// A decoder that cannot tell its length: the sound is buffered whole first.
class UnknownLengthTone : public BasicSoundLoader {
public:
    int64_t ReadInterleaved(void* buffer, int64_t samples) override {
        // Hands out 10000 samples in total and then returns 0, which marks the end of the data.
        int64_t n = std::min<int64_t>(samples, 10000 - position_);
        auto* out = static_cast<int16_t*>(buffer);
        for (int64_t i = 0; i < n; ++i)
            out[i] = int16_t(10000 * std::sin(double(position_ + i) * 0.1));
        position_ += n;
        return n;
    }
    // A length of -1 reports the length as unknown, which makes the loader buffer the whole stream
    // first.
    SoundFormatInfo GetFormat() override { return {SampleS16LE, 1, 22050, -1}; }

private:
    int64_t position_ = 0;
};

TEST_F(SoundDevice, SoundOfUnknownLengthIsBufferedOnceThenPlays) {
    Sound sound;
    qftest::CaptureStdout capture;
    ASSERT_TRUE(sound.LoadFromDecoder(std::make_unique<UnknownLengthTone>()));
    EXPECT_EQ(capture.text(), "Buffered 10000 samples from a stream source\n");
    ASSERT_TRUE(sound.IsReady());
    VoiceHandle h = sound.Play(VolumePair(1, 1), false, 1.0f, 5);
    EXPECT_EQ(GetVoiceState(h), VoicePlay);
    SystemLock lock(SoundMutex());
    // The voice length in seconds is the buffered count over the rate: 10000 / 22050 ≈ 0.4535.
    EXPECT_NEAR(Channels().voices[slotOf(h)]->GetLength(), 10000.0f / 22050.0f, 1e-4);
}

// A decoder of unknown length that never ends.
class EndlessTone : public BasicSoundLoader {
public:
    int64_t ReadInterleaved(void* buffer, int64_t samples) override {
        // Always fills the whole request, so the stream never reaches an end.
        std::fill_n(static_cast<int16_t*>(buffer), samples, int16_t(1000));
        return samples;
    }
    // At 100 Hz, half an hour is 30 × 60 × 100 = 180000 samples, which keeps the refused buffer
    // small.
    SoundFormatInfo GetFormat() override { return {SampleS16LE, 1, 100, -1}; }
};

TEST_F(SoundDevice, SoundOfUnknownLengthIsRefusedPastHalfAnHour) {
    Sound sound;
    qftest::CaptureStdout capture;
    EXPECT_FALSE(sound.LoadFromDecoder(std::make_unique<EndlessTone>()));
    // The refusal prints nothing, not even the buffering line.
    EXPECT_EQ(capture.text(), "");
    EXPECT_FALSE(sound.IsReady());
}

TEST_F(SoundDevice, MoreThanTwoChannelsAreRefused) {
    const std::string path = dir.write("six.ogg", encodeOgg(sine(300, 0.2, 3, 22050), 3, 22050));
    Sound sample;
    // A three-channel file is refused as a sample, while a stream opens and fails only when
    // played.
    EXPECT_FALSE(sample.LoadSample(path));
    Sound stream;
    ASSERT_TRUE(stream.OpenStream(path));
    qftest::CaptureStdout capture;
    EXPECT_EQ(stream.Play(VolumePair(1, 1), false, 1.0f, 5), NoVoice);
    EXPECT_EQ(capture.text(), "Failure: multichannel voice support limited to 2 channels!\n");
}

TEST_F(SoundDevice, MissingOrUnknownFilesDoNotLoad) {
    Sound sound;
    EXPECT_FALSE(sound.LoadSample(dir.str() + "/missing.ogg"));
    // The MIDI and ID3 headers padded with zero bytes are not loaded by either entry point, and a
    // failed load leaves the Sound not ready, so Play returns NoVoice.
    EXPECT_FALSE(sound.LoadSample(dir.write("x.mid", "MThd" + std::string(64, '\0'))));
    EXPECT_FALSE(sound.OpenStream(dir.write("y.mp3", "ID3" + std::string(64, '\0'))));
    EXPECT_FALSE(sound.IsReady());
    EXPECT_EQ(sound.Play(VolumePair(1, 1), false, 1.0f, 5), NoVoice);
}

TEST_F(SoundDevice, MusicPathEndingInXmStartsTheModulePlayerCaseSensitively) {
    XmSong song;
    song.patterns = {{XmNoteDesc{49, 1}}};
    song.patternRows = {4};
    XmInstrumentDesc instrument;
    instrument.samples = {squareSample()};
    song.instruments = {instrument};
    const std::string xm = makeXm(song);
    // Only the lower-case ".xm" ending starts the module player; the upper-case name below does
    // not.
    PlayMusic(dir.write("song.xm", xm), true);
    EXPECT_TRUE(ModuleRunning());
    StopMusic();
    EXPECT_FALSE(ModuleRunning());
    PlayMusic(dir.write("SONG.XM", xm), true);
    EXPECT_FALSE(ModuleRunning());
}

namespace {

// Whether this process holds `path` open at this moment.
bool fileIsOpen(const std::filesystem::path& path) {
    std::error_code error;
    // Walks this process's descriptor links under /proc; any error just ends or skips the walk,
    // and an unreadable link compares as an empty path.
    for (const auto& descriptor : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(descriptor.path(), unreadable) == path)
            return true;
    }
    return false;
}

} // namespace

TEST_F(SoundDevice, AModuleIsReadWithoutHoldingTheSoundLock) {
    // Sixteen long samples make reading the module take a while. Every play, the sweeper and the
    // stream threads need the sound lock meanwhile: holding it, the test must find the file still
    // being read at some moment.
    XmSong song;
    song.channels = 1;
    song.patterns = {{XmNoteDesc{49, 1}}};
    song.patternRows = {4};
    XmInstrumentDesc instrument;
    for (int i = 0; i < 16; ++i)
        instrument.samples.push_back(squareSample(1 << 19));
    song.instruments = {instrument};
    // The path is canonicalized, because the descriptor links name resolved absolute paths.
    const std::filesystem::path path = std::filesystem::canonical(dir.write("big.xm", makeXm(song)));
    std::atomic<bool> started{false};
    std::thread loader([&] {
        PlayMusic(path.string(), true);
        started = true;
    });
    bool readWhileLockHeld = false;
    // Polls until the loader finishes or until the file is seen open while the lock is held by
    // this thread.
    while (!started && !readWhileLockHeld) {
        {
            SystemLock lock(SoundMutex());
            readWhileLockHeld = fileIsOpen(path);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));  // lets the loader take the lock too
    }
    loader.join();
    EXPECT_TRUE(readWhileLockHeld);
    EXPECT_TRUE(ModuleRunning());
    StopMusic();
}

AUDIO_CHILD_BODY(playWithoutDevice) {
    // With no usable backend, init has to fail; exit code 2 flags an unexpected success, and 3
    // flags a Play that returned a voice.
    if (SoundInit())
        return 2;
    Sound sound;
    qftest::TempDir dir;
    sound.LoadSample(dir.write("a.wav", toneWav(0.1)));
    const bool silent = sound.Play(VolumePair(1, 1), false, 1.0f, 100) == NoVoice;
    // Music calls without a device must return without crashing.
    PlayMusic(dir.str() + "/none.ogg", true);
    StopMusic();
    SoundShutdown();
    return silent ? 0 : 3;
}

TEST_F(SoundDevice, ASampleLoopingFromItsMiddleKeepsPlayingPastItsQueuedCopies) {
    // A module sample that loops over its second half plays as a one-time part and 50 queued copies of
    // the loop part (about 0.2 s here); the sweeper keeps recycling the copies.
    XmSong song;
    song.channels = 1;
    song.patterns = {{XmNoteDesc{49, 1}}};
    song.patternRows = {64};
    XmSampleDesc sample = squareSample(64);
    // The 64-sample square loops over its second half (32..63), so it plays a one-time part
    // followed by queued copies of the loop.
    sample.loopStart = 32;
    sample.loopLength = 32;
    XmInstrumentDesc instrument;
    instrument.samples = {sample};
    song.instruments = {instrument};
    PlayMusic(dir.write("loop.xm", makeXm(song)), true);
    // After 700 ms the 0.2 s of queued copies is used up, so the voice keeps playing only if the
    // copies are recycled.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    SystemLock lock(SoundMutex());
    int playing = 0;
    for (int s = 0; s < Channels().usable; ++s) {
        if (Channels().slots[s].priority != kModulePriority)
            continue;
        ALint state = 0, queued = 0;
        alGetSourcei(Channels().voices[s]->Source(), AL_SOURCE_STATE, &state);
        alGetSourcei(Channels().voices[s]->Source(), AL_BUFFERS_QUEUED, &queued);
        if (state == AL_PLAYING) {
            ++playing;
            EXPECT_TRUE(Channels().voices[s]->LoopQueued());
            EXPECT_GE(queued, 10);
        }
    }
    // The channel has exactly one module voice playing.
    EXPECT_EQ(playing, 1);
}

TEST(SoundDeviceMissing, RunsSilentAndPrintsWhatIsMissing) {
    // Runs in a fresh process with a backend name that does not exist, so device opening fails.
    qftest::ChildResult child = runFreshProcess("playWithoutDevice", {"ALSOFT_DRIVERS=nosuchbackend"});
    ASSERT_TRUE(child.exited) << child.output;
    EXPECT_EQ(child.status, 0) << child.output;
    std::string expected = "No sound available\n";
    // The twelve module voices cannot be reserved; without a context no sample loads, so the play
    // finds nothing ready and returns -1 without a line.
    for (int i = 0; i < 12; ++i)
        expected += "Could not allocate channel\n";
    EXPECT_EQ(child.output, expected);
}
