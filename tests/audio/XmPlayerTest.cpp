// The XM loader and sequencer, driven tick by tick against an output that records what it is told.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "AudioFixtures.h"
#include "engine/audio/ModuleOutput.h"
#include "engine/audio/ModulePlayer.h"
#include "engine/audio/SoundLoader.h"
#include "support/TempDir.h"

using namespace audiotest;
using namespace Kest3;

namespace {

// Keeps the last value of every call per channel, counts sample starts.
class RecordingOutput : public IModuleOutput {
public:
    // Fields start at -1 or 0, so a test can tell a value the player never sent from one it did;
    // plays counts every PlaySample call, retriggers included.
    struct Channel {
        int plays = 0, sample = -1, volume = -1, pan = -1, hz = 0;
        bool active = false;
    };
    // The start offset is ignored. A start bumps the count, records the sample id and marks the
    // channel active until Stop or StopAll.
    void PlaySample(int c, int sample, uint32_t) override { at(c).plays++; at(c).sample = sample; at(c).active = true; }
    void Stop(int c) override { at(c).active = false; }
    void SetVolume(int c, int v) override { at(c).volume = v; }
    void SetPan(int c, int p) override { at(c).pan = p; }
    bool IsActive(int c) override { return at(c).active; }
    void SetFrequency(int c, int hz) override { at(c).hz = hz; }
    // Hands out ids 0, 1, 2 in order and returns -1 once kModuleSamples ids exist, so the player
    // must cope with a sample it could not create. Each accepted sample's decoded length is kept
    // in lengths.
    int CreateSample(BasicSoundLoader& decoder, uint32_t, bool) override {
        if (samples >= kModuleSamples)
            return -1;
        lengths.push_back(decoder.GetFormat().length);
        return samples++;
    }
    // Frees are only counted, so a test can compare them with the ids handed out.
    void FreeSample(int) override { ++freed; }
    // Clears the active flag on each channel seen so far; counts and last values stay.
    void StopAll() override {
        for (auto& [c, ch] : channels)
            ch.active = false;
    }
    void SetTickPeriod(uint32_t us) override { period = us; }
    uint32_t TickPeriod() override { return period; }
    // Every call passes through here. A channel index at or past kModuleOutputChannels fails the
    // running test, and the map gains an entry on the first call for a channel.
    Channel& at(int c) {
        EXPECT_LT(c, kModuleOutputChannels);
        return channels[c];
    }

    // Keyed by channel, so its size is the number of distinct channels the player ever addressed.
    std::map<int, Channel> channels;
    std::vector<int64_t> lengths;
    int samples = 0, freed = 0;
    uint32_t period = 0;
};

XmInstrumentDesc squareInstrument() {
    XmInstrumentDesc instrument;
    instrument.samples = {squareSample()};
    return instrument;
}

// A module of `rows`-row patterns with every cell empty, `channels` wide.
XmSong emptySong(int channels, int patterns, int rows, int tempo = 6, int bpm = 125) {
    // The order list is rebuilt so that order p plays pattern p. Each pattern holds rows x
    // channels default cells, row after row, and instrument 1 is the square instrument.
    XmSong song;
    song.channels = channels;
    song.tempo = tempo;
    song.bpm = bpm;
    song.order.clear();
    for (int p = 0; p < patterns; ++p) {
        song.patterns.push_back(std::vector<XmNoteDesc>(size_t(rows * channels)));
        song.patternRows.push_back(rows);
        song.order.push_back(uint8_t(p));
    }
    song.instruments = {squareInstrument()};
    return song;
}

// Indexes row-major by the song's current channel count, so a test must call it before it changes
// channels.
XmNoteDesc& cell(XmSong& song, int pattern, int row, int channel) {
    return song.patterns[size_t(pattern)][size_t(row * song.channels + channel)];
}

// output is declared before player, so it is built first and destroyed last, outliving the player
// that holds a reference to it.
class XmPlayer : public ::testing::Test {
protected:
    int load(const XmSong& song) { return load(makeXm(song)); }
    // Every load writes the same file name in the temp directory, so each call replaces the bytes
    // the previous case loaded.
    int load(const std::string& bytes) { return player.Load(dir.write("m.xm", bytes)); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            player.Tick();
    }
    qftest::TempDir dir;
    RecordingOutput output;
    ModulePlayer player{output};
};

} // namespace

// Each table case changes one thing in an otherwise valid song; the two checks after the table
// reach the codes that need no module bytes.
TEST_F(XmPlayer, LoaderReportsItsErrorCodes) {
    struct Case {
        const char* name;
        std::string bytes;
        int code;
    };
    XmSong good = emptySong(4, 1, 4);
    XmSong noMarker = good;
    noMarker.headerMarker = false;
    XmSong wide = emptySong(33, 1, 4);
    XmSong noChannels = emptySong(1, 1, 4);
    // The patterns are built one channel wide first, then the header is made to claim zero
    // channels, which counts as out of range like 33.
    noChannels.channels = 0;
    XmSong crowded = good;
    crowded.instruments[0].sampleCount = 17;
    const Case cases[] = {
        {"valid", makeXm(good), XmOk},
        {"byte 26 missing", makeXm(noMarker), XmNoHeaderMarker},
        {"33 channels", makeXm(wide), XmTooMany},
        {"no channels", makeXm(noChannels), XmTooMany},
        {"17 samples in an instrument", makeXm(crowded), XmTooMany},
        {"empty file", "", XmNoHeaderMarker},
    };
    // One player loads every case in turn, so a failing load must also drop any module that an
    // earlier case loaded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load(c.bytes), c.code);
        EXPECT_EQ(player.HasModule(), c.code == XmOk);
    }
    // This path is never written, so the open fails before any byte is read.
    EXPECT_EQ(player.Load(dir.str() + "/missing.xm"), XmCannotOpen);
    ModuleReader reader;
    // A reader that was never opened is enough here: the null callback argument alone must give
    // XmNoCallbacks.
    EXPECT_EQ(LoadXmModule(reader, *std::make_unique<XmModule>(), nullptr), XmNoCallbacks);
}

TEST_F(XmPlayer, TempoGivesTheTickPeriodAndBadHeaderValuesAreClamped) {
    struct Case {
        int tempo, bpm;
        int speed;
        uint32_t period;
    };
    // The period is 2500000 / bpm: 125 gives 20000 and 250 gives 10000. Zero tempo and bpm are
    // clamped to speed 1 and, since 2500000 / 78125 is 32, to a bpm of 32.
    for (Case c : {Case{6, 125, 6, 20000}, Case{3, 250, 3, 10000}, Case{0, 0, 1, 78125}}) {
        SCOPED_TRACE(c.bpm);
        ASSERT_EQ(load(emptySong(2, 1, 8, c.tempo, c.bpm)), XmOk);
        // Values are read after the first Tick, so the player must have told the output its period
        // by then.
        ticks(1);
        EXPECT_EQ(player.Speed(), c.speed);
        EXPECT_EQ(output.period, c.period);
    }
}

TEST_F(XmPlayer, EffectFSetsSpeedOrBpm) {
    struct Case {
        uint8_t param;
        int speed, bpm;
    };
    // Parameters 1 to 0x1E set the speed and 0x1F upwards set the bpm; 0 changes neither, leaving
    // speed 6 and bpm 125.
    const Case cases[] = {{0x00, 6, 125}, {0x01, 1, 125}, {0x1E, 30, 125}, {0x1F, 6, 31}, {0x20, 6, 32}, {0xFF, 6, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.param));
        XmSong song = emptySong(2, 1, 8);
        // Cells read as note, instrument, volume column, effect type and parameter. The effect
        // sits on channel 1 with no note, so a speed change works from any channel.
        cell(song, 0, 0, 1) = XmNoteDesc{0, 0, 0, 0xF, c.param};
        ASSERT_EQ(load(song), XmOk);
        ticks(1);
        EXPECT_EQ(player.Speed(), c.speed);
        EXPECT_EQ(player.Bpm(), c.bpm);
        // For 0x1F the expected period is 2500000 / 31, truncated to 80645.
        EXPECT_EQ(output.period, uint32_t(2500000 / c.bpm));
    }
}

TEST_F(XmPlayer, SixteenChannelsAreSequencedButOnlyTwelveSound) {
    XmSong song = emptySong(16, 1, 4);
    for (int c = 0; c < 16; ++c)
        cell(song, 0, 0, c) = XmNoteDesc{uint8_t(40 + c), 1};
    ASSERT_EQ(load(song), XmOk);
    ticks(2);
    for (int c = 0; c < 16; ++c) {
        SCOPED_TRACE(c);
        // The sequencer keeps all 16 channels playing, each with a computed frequency.
        EXPECT_TRUE(player.Channel(c).playing);
        EXPECT_GT(player.Channel(c).outFrequency, 0);
    }
    // The map gains an entry on any call, so a size of 12 shows that channels 12 to 15 never
    // reached the output at all.
    EXPECT_EQ(output.channels.size(), 12u);
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(output.channels[c].plays, 1) << c;
        EXPECT_EQ(output.channels[c].hz, player.Channel(c).outFrequency) << c;
    }
}

TEST_F(XmPlayer, OrdersAndRowsAdvanceAndJumpsRedirectThem) {
    // Speed 1 makes one tick one row. Each case lists the (order, row) played on successive ticks.
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, int, XmNoteDesc>> effects;  // pattern, row, channel, note
        int restart;
        std::vector<std::pair<int, int>> visits;
    };
    // D02 on order 0 row 1 resumes at row 2 of order 1. B00 sends order 1 back to order 0. B02 and
    // D03 on one row land on order 2 row 3. B09 names an order past the three and is ignored. E60
    // marks row 1 and E62 returns there twice, so rows 1 and 2 play three times. Without effects
    // play wraps from order 2 row 3 to restart order 1.
    const Case cases[] = {
        {"plain progression wraps to the restart position", {}, 1,
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {1, 0}}},
        {"pattern break goes to the next order at the given row", {{0, 1, 0, XmNoteDesc{0, 0, 0, 0xD, 0x02}}}, 0,
         {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 0}}},
        {"position jump goes to row 0 of the order", {{1, 0, 1, XmNoteDesc{0, 0, 0, 0xB, 0x00}}}, 0,
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {0, 0}}},
        {"jump and break together", {{0, 0, 0, XmNoteDesc{0, 0, 0, 0xB, 0x02}}, {0, 0, 1, XmNoteDesc{0, 0, 0, 0xD, 0x03}}}, 0,
         {{0, 0}, {2, 3}, {0, 0}}},
        {"jump past the song is ignored", {{0, 1, 0, XmNoteDesc{0, 0, 0, 0xB, 0x09}}}, 0,
         {{0, 0}, {0, 1}, {0, 2}}},
        {"pattern loop repeats rows", {{0, 1, 0, XmNoteDesc{0, 0, 0, 0xE, 0x60}}, {0, 2, 0, XmNoteDesc{0, 0, 0, 0xE, 0x62}}}, 0,
         {{0, 0}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 1}, {0, 2}, {0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three 4-row patterns on two channels at speed 1, so each Tick plays one row.
        XmSong song = emptySong(2, 3, 4, 1);
        song.restart = c.restart;
        for (auto [pattern, row, channel, note] : c.effects)
            cell(song, pattern, row, channel) = note;
        ASSERT_EQ(load(song), XmOk);
        std::vector<std::pair<int, int>> played;
        for (size_t i = 0; i < c.visits.size(); ++i) {
            ticks(1);
            // Read after each Tick, PlayedOrder and PlayedRow name the row that Tick just played.
            played.push_back({player.PlayedOrder(), player.PlayedRow()});
        }
        EXPECT_EQ(played, c.visits);
    }
}

TEST_F(XmPlayer, NotesBecomeFrequenciesOnBothTables) {
    struct Case {
        bool linear;
        int note, finetune, hz;
    };
    // Note 49 gives 8363 Hz on both tables. 61 is an octave up and doubles it to 16726; 37 is an
    // octave down and halves it to 4181.
    const Case cases[] = {
        {true, 49, 0, 8363}, {true, 61, 0, 16726}, {true, 37, 0, 4181},
        {false, 49, 0, 8363}, {false, 61, 0, 16726}, {false, 37, 0, 4181},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.linear ? "linear " : "amiga ") + std::to_string(c.note));
        XmSong song = emptySong(1, 1, 4);
        song.linear = c.linear;
        cell(song, 0, 0, 0) = XmNoteDesc{uint8_t(c.note), 1};
        ASSERT_EQ(load(song), XmOk);
        // This is checked before any tick, so loading alone must pick the period table from the
        // linear flag.
        EXPECT_NEAR(player.Frequency(player.PeriodFor(c.note, c.finetune)), c.hz, 2);
        ticks(1);
        EXPECT_NEAR(output.channels[0].hz, c.hz, 2);
    }
    // A finetune of +64 (half a semitone) sits between the neighbouring notes on both tables.
    for (bool linear : {true, false}) {
        XmSong song = emptySong(1, 1, 4);
        song.linear = linear;
        ASSERT_EQ(load(song), XmOk);
        // 8363 x 2^(1/24) is about 8608; the 15 Hz margin absorbs the rounding of either table.
        const int hz = player.Frequency(player.PeriodFor(49, 64));
        EXPECT_NEAR(hz, 8363 * std::pow(2.0, 1.0 / 24), 15) << linear;
        EXPECT_EQ(player.Frequency(0), 0);  // an Amiga period of 0 is silence, not a division by zero
    }
}

TEST_F(XmPlayer, EnvelopesFadeoutPanAndGlobalVolumeShapeTheOutput) {
    struct Case {
        const char* name;
        XmEnvelopeDesc volumeEnvelope, panEnvelope;
        uint16_t fadeout;
        std::vector<XmNoteDesc> rows;  // one channel, speed 2
        std::vector<int> volumes;      // output volume after each tick
        std::vector<int> pans;
    };
    const XmEnvelopeDesc none;
    // Points are (position, value) pairs on a 0 to 64 scale. The last field is 1 in each non-empty
    // envelope here and 1 | 2 in the sustained one, which stays at 64.
    const XmEnvelopeDesc falling{{{0, 64}, {4, 0}}, 0, 0, 0, 1};
    const XmEnvelopeDesc sustained{{{0, 64}, {10, 64}}, 0, 0, 0, 1 | 2};
    const XmEnvelopeDesc panRight{{{0, 64}}, 0, 0, 0, 1};
    const XmEnvelopeDesc panHalf{{{0, 48}}, 0, 0, 0, 1};
    // Output volume reaches 255 at value 64. Falling loses 16 a tick: 48 x 255 / 64 = 191.25 gives
    // 191, then 127, 63, 0. Fadeout 8192 removes an eighth of full volume a tick from the key-off
    // on tick 2: 223, 191, 159. Volume column 0x30 sets 32, heard as 127, and global volume 0x20
    // halves that to 63. Value 48 over pan 64 moves it halfway to the near edge: 64 + 32 = 96.
    const Case cases[] = {
        {"falling volume envelope", falling, none, 0, {{49, 1}}, {255, 191, 127, 63, 0}, {}},
        {"fadeout after key off", sustained, none, 8192, {{49, 1}, {97}}, {255, 255, 223, 191, 159}, {}},
        {"key off without an envelope cuts", none, none, 0, {{49, 1}, {97}}, {255, 255, 0}, {}},
        {"volume column and global volume", none, none, 0, {{49, 1, 0x30}, {0, 0, 0, 16, 0x20}}, {127, 127, 63}, {}},
        {"pan envelope swings fully right", none, panRight, 0, {{49, 1}}, {}, {255}},
        {"pan envelope from a left pan", none, panHalf, 0, {{49, 1, 0, 8, 64}}, {}, {96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At speed 2, row 1 begins on the third tick, index 2 of the expected lists.
        XmSong song = emptySong(1, 1, 8, 2);
        song.instruments[0].volumeEnvelope = c.volumeEnvelope;
        song.instruments[0].panEnvelope = c.panEnvelope;
        song.instruments[0].fadeout = c.fadeout;
        for (size_t r = 0; r < c.rows.size(); ++r)
            cell(song, 0, int(r), 0) = c.rows[r];
        ASSERT_EQ(load(song), XmOk);
        // The loop runs to the longer list, and each list is checked only for the ticks it covers.
        for (size_t t = 0; t < std::max(c.volumes.size(), c.pans.size()); ++t) {
            ticks(1);
            if (t < c.volumes.size()) {
                EXPECT_EQ(player.Channel(0).outVolume, c.volumes[t]) << "tick " << t;
            }
            if (t < c.pans.size()) {
                EXPECT_EQ(player.Channel(0).outPan, c.pans[t]) << "tick " << t;
            }
        }
    }
}

TEST_F(XmPlayer, MissingInstrumentsAndSamplesAreSilentNotFatal) {
    XmSong song = emptySong(3, 1, 4);
    cell(song, 0, 0, 0) = XmNoteDesc{49, 9};  // no ninth instrument
    cell(song, 0, 0, 1) = XmNoteDesc{49, 1};
    song.instruments.push_back(XmInstrumentDesc{});  // an instrument without samples
    cell(song, 0, 0, 2) = XmNoteDesc{49, 2};
    ASSERT_EQ(load(song), XmOk);
    ticks(3);
    EXPECT_FALSE(player.Channel(0).playing);
    EXPECT_TRUE(player.Channel(1).playing);
    EXPECT_FALSE(player.Channel(2).playing);
    EXPECT_EQ(output.channels[1].plays, 1);
    // A zero sum shows that neither silent channel ever called PlaySample.
    EXPECT_EQ(output.channels[0].plays + output.channels[2].plays, 0);
}

TEST_F(XmPlayer, MalformedModulesFailOrPlaySilentlyWithoutCrashing) {
    XmSong base = emptySong(4, 2, 16);
    cell(base, 0, 0, 0) = XmNoteDesc{49, 1};
    cell(base, 1, 3, 2) = XmNoteDesc{60, 1, 0x40, 0x4, 0x44};
    base.instruments[0].volumeEnvelope = XmEnvelopeDesc{{{0, 64}, {5, 20}, {9, 40}}, 1, 0, 2, 7};
    const std::string good = makeXm(base);
    // With the standard header size of 276 at offset 60, the first pattern header starts at 336.
    // Counting back from the end past 256 bytes of sample data, a 40-byte sample header and a
    // 263-byte instrument header reaches the only instrument.
    const size_t patterns = 336, instruments = good.size() - 256 - 40 - 263;
    // Overwrites bytes in place on a copy, so the file keeps its length.
    auto patch = [&](size_t at, const std::string& bytes) {
        std::string copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Header fields: song length at 64, restart at 66, pattern and instrument counts at 70 and 72,
    // speed and bpm at 76, orders from 80. Pattern rows sit at +5 and packed size at +7. The
    // instrument's sample header size is at +29, note map at +33, volume point count at +225,
    // sustain and loop from +227. The sample length begins the sample header, and loop start and
    // length follow it.
    std::vector<Case> cases = {
        {"song length 0xFFFF", patch(64, le16(0xFFFF))},
        {"restart beyond the song", patch(66, le16(900))},
        {"pattern count 0xFFFF", patch(70, le16(0xFFFF))},
        {"instrument count 0xFFFF", patch(72, le16(0xFFFF))},
        {"header size 0", patch(60, le32(0))},
        {"header size huge", patch(60, le32(0xFFFFFFF0))},
        {"order names missing patterns", patch(80, std::string(2, char(200)))},
        {"pattern rows 0xFFFF", patch(patterns + 5, le16(0xFFFF))},
        {"pattern rows 0", patch(patterns + 5, le16(0))},
        {"packed size beyond the file", patch(patterns + 7, le16(0xFFFF))},
        {"pattern header length 0", patch(patterns, le32(0))},
        {"instrument header size 0", patch(instruments, le32(0))},
        {"sample header size 0", patch(instruments + 29, le32(0))},
        {"note map beyond the samples", patch(instruments + 33, std::string(96, char(7)))},
        {"envelope point count 200", patch(instruments + 225, std::string(2, char(200)))},
        {"sustain and loop beyond the points", patch(instruments + 227, std::string(6, char(30)))},
        {"sample length 0xFFFFFFFF", patch(good.size() - 256 - 40, le32(0xFFFFFFFF))},
        {"loop beyond the sample", patch(good.size() - 256 - 36, le32(0x7FFFFFFF) + le32(0x7FFFFFFF))},
        {"bpm 0 and speed 0", patch(76, le16(0) + le16(0))},
    };
    // The cut points run from inside the header through the order table, the pattern data and the
    // instrument header to the sample data.
    for (size_t cut : {size_t(10), size_t(40), size_t(70), size_t(300), patterns + 3, patterns + 100, instruments + 10,
                       instruments + 200, good.size() - 100})
        cases.push_back({"truncated", good.substr(0, cut)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int result = load(c.bytes);
        // Any failure must be one of the loader's codes numbered from XmOk to XmTooMany.
        EXPECT_GE(result, XmOk);
        EXPECT_LE(result, XmTooMany);
        if (result == XmOk) {
            // A module that still loads is played for 300 ticks. The period floor 2500000 / 255 =
            // 9803 shows that bpm stays at most 255 after clamping.
            ticks(300);
            EXPECT_GE(output.period, 2500000u / 255u);
        }
    }
}

TEST_F(XmPlayer, MoreThanAHundredSamplesLeaveTheRestSilent) {
    XmSong song = emptySong(1, 1, 4);
    XmInstrumentDesc many;
    for (int s = 0; s < 16; ++s)
        many.samples.push_back(squareSample(32));
    song.instruments.assign(8, many);  // 128 samples
    ASSERT_EQ(load(song), XmOk);
    // CreateSample refuses every sample past kModuleSamples, so only that many of the 128 get an
    // id.
    EXPECT_EQ(output.samples, kModuleSamples);
    ticks(10);
    player.Unload();
    // Unload frees only the created samples and never passes a refused one.
    EXPECT_EQ(output.freed, kModuleSamples);
}

TEST_F(XmPlayer, EffectsChangeTheChannelTickByTick) {
    // Linear periods: C-4 (note 49) is period 4608, 64 units a semitone; speed 6.
    struct Case {
        const char* name;
        std::vector<XmNoteDesc> rows;  // channel 0, rows 0, 1, ...
        int ticks;                     // Tick calls (the first plays row 0)
        std::function<void(const ModulePlayer&, RecordingOutput&)> check;
    };
    // Slides act on every tick but a row's first. A0F takes 15 from 64 on ticks 1 and 2, giving
    // 34; A20 adds 2 three times to the volume column's 16, giving 22. Linear portamento moves 4
    // units per parameter step: 0x10 is 64 a tick, 0x08 is 32, and 8 ticks give five slides on row
    // 0 and one remembered slide on row 1. Arpeggio 0x37 uses its first step, 3 semitones, on tick
    // 1. Volume column pan 0xCx gives x times 16.
    const Case cases[] = {
        {"volume slide down", {{49, 1, 0, 0xA, 0x0F}}, 3,
         [](const ModulePlayer& p, RecordingOutput&) { EXPECT_EQ(p.Channel(0).volume, 34); }},
        {"volume slide up from the volume column", {{49, 1, 0x20, 0xA, 0x20}}, 4,
         [](const ModulePlayer& p, RecordingOutput&) { EXPECT_EQ(p.Channel(0).volume, 22); }},
        {"portamento up", {{49, 1, 0, 0x1, 0x10}}, 3,
         [](const ModulePlayer& p, RecordingOutput&) { EXPECT_EQ(p.Channel(0).period, 4608 - 2 * 64); }},
        {"portamento down reuses its memory", {{49, 1, 0, 0x2, 0x08}, {0, 0, 0, 0x2, 0x00}}, 8,
         [](const ModulePlayer& p, RecordingOutput&) { EXPECT_EQ(p.Channel(0).period, 4608 + 6 * 32); }},
        {"tone portamento stops at its target", {{49, 1}, {61, 0, 0, 0x3, 0x40}}, 12,
         [](const ModulePlayer& p, RecordingOutput& o) {
             // Speed 0x40 moves 256 a tick, so the five sliding ticks of row 1 would overshoot
             // C-5's 3840; the slide stops there instead.
             EXPECT_EQ(p.Channel(0).period, 3840);
             EXPECT_EQ(o.channels[0].plays, 1);  // the new note slides, it does not restart
         }},
        {"arpeggio", {{49, 1, 0, 0x0, 0x37}}, 2,
         [](const ModulePlayer& p, RecordingOutput&) { EXPECT_EQ(p.Channel(0).outFrequency, p.Frequency(4608 - 3 * 64)); }},
        {"volume column pan in steps of sixteen", {{49, 1, 0xC8}}, 1,
         [](const ModulePlayer&, RecordingOutput& o) { EXPECT_EQ(o.channels[0].pan, 128); }},
        {"volume column pan at its right end", {{49, 1, 0xCF}}, 1,
         [](const ModulePlayer&, RecordingOutput& o) { EXPECT_EQ(o.channels[0].pan, 240); }},
        {"set volume and pan", {{49, 1, 0, 0xC, 0x20}, {0, 0, 0, 0x8, 0x40}}, 7,
         [](const ModulePlayer& p, RecordingOutput& o) {
             // Row 1 starts on tick 6, so 7 ticks reach its pan, and the output volume is 32 x 255
             // / 64 truncated to 127.
             EXPECT_EQ(p.Channel(0).volume, 32);
             EXPECT_EQ(o.channels[0].pan, 64);
             EXPECT_EQ(o.channels[0].volume, 127);
         }},
        {"global volume and its slide", {{49, 1, 0, 16, 0x20}, {0, 0, 0, 17, 0x02}}, 9,
         [](const ModulePlayer& p, RecordingOutput&) { EXPECT_EQ(p.GlobalVolume(), 32 - 2 * 2); }},
        {"note cut", {{49, 1, 0, 0xE, 0xC2}}, 3,
         [](const ModulePlayer& p, RecordingOutput& o) {
             // EC2 cuts on tick 2, which the third Tick call reaches.
             EXPECT_EQ(p.Channel(0).volume, 0);
             EXPECT_EQ(o.channels[0].volume, 0);
         }},
        {"note delay starts the note late", {{49, 1, 0, 0xE, 0xD3}}, 3,
         [](const ModulePlayer&, RecordingOutput& o) { EXPECT_EQ(o.channels[0].plays, 0); }},
        {"note delay then plays it", {{49, 1, 0, 0xE, 0xD3}}, 4,
         [](const ModulePlayer&, RecordingOutput& o) { EXPECT_EQ(o.channels[0].plays, 1); }},
        {"retrigger every two ticks", {{49, 1, 0, 0xE, 0x92}}, 6,
         [](const ModulePlayer&, RecordingOutput& o) { EXPECT_EQ(o.channels[0].plays, 3); }},
        {"pattern delay holds the row", {{49, 1, 0, 0xE, 0xE1}}, 12,
         [](const ModulePlayer& p, RecordingOutput&) { EXPECT_EQ(p.PlayedRow(), 0); }},
        {"pattern delay ends", {{49, 1, 0, 0xE, 0xE1}}, 13,
         [](const ModulePlayer& p, RecordingOutput&) { EXPECT_EQ(p.PlayedRow(), 1); }},
        {"key off effect at a tick", {{49, 1, 0, 20, 0x02}}, 3,
         [](const ModulePlayer& p, RecordingOutput&) {
             // Effect 20 with parameter 2 keys off on tick 2; with no envelope the output volume
             // drops to 0.
             EXPECT_TRUE(p.Channel(0).keyOff);
             EXPECT_EQ(p.Channel(0).outVolume, 0);
         }},
        {"fine volume and fine portamento act once", {{49, 1, 0, 0xE, 0xB4}, {0, 0, 0, 0xE, 0x12}}, 12,
         [](const ModulePlayer& p, RecordingOutput&) {
             // Twelve ticks cover both rows in full, yet EB4 lowers the volume by 4 once and E12
             // raises the pitch by 2 x 4 period units once.
             EXPECT_EQ(p.Channel(0).volume, 60);
             EXPECT_EQ(p.Channel(0).period, 4608 - 2 * 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmSong song = emptySong(1, 1, 16);
        for (size_t r = 0; r < c.rows.size(); ++r)
            cell(song, 0, int(r), 0) = c.rows[r];
        // Clearing the recorder makes each case count plays and read values from its own load
        // only.
        output.channels.clear();
        ASSERT_EQ(load(song), XmOk);
        // Ticks count from the load. ED3's note starts on the fourth call; E92 starts it on ticks
        // 0, 2 and 4, three plays; EE1 holds row 0 for a second six ticks, so row 1 arrives on
        // call 13.
        ticks(c.ticks);
        c.check(player, output);
    }
}

TEST_F(XmPlayer, VibratosFollowTheirWaveformsTickByTick) {
    // Linear periods, C-4 at 4608, speed 6. The output must sound 4608 + the listed offset at each
    // tick. The effect's vibrato acts from the second tick of a row and keeps its position across
    // rows; an instrument's vibrato acts from the first tick and numbers its waveforms its own way.
    struct Case {
        const char* name;
        std::vector<XmNoteDesc> rows;
        uint8_t autoType, autoDepth, autoRate;
        std::vector<int> offsets;
    };
    const Case cases[] = {
        // Speed 8, depth 15: sine x 15 / 32 swings 119 down and 120 up in period.
        {"vibrato effect", {{49, 1, 0, 0x4, 0x8F}, {0, 0, 0, 0x4, 0x00}}, 0, 0, 0,
         {0, 0, 84, 119, 84, 0, 0, -85, -120, -85, 0, 84}},
        // Rate 32 moves eight of 64 positions a tick; depth 8 scales the waveform by 8 / 64.
        {"instrument sine", {{49, 1}}, 0, 8, 32, {0, 22, 31, 22}},
        {"instrument square", {{49, 1}}, 1, 8, 32, {31, 31, 31, 31}},
        {"instrument ramp down", {{49, 1}}, 2, 8, 32, {31, 23, 15, 7}},
        {"instrument ramp up", {{49, 1}}, 3, 8, 32, {-32, -24, -16, -8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XmSong song = emptySong(1, 1, 16);
        song.instruments[0].vibratoType = c.autoType;
        song.instruments[0].vibratoDepth = c.autoDepth;
        song.instruments[0].vibratoRate = c.autoRate;
        for (size_t r = 0; r < c.rows.size(); ++r)
            cell(song, 0, int(r), 0) = c.rows[r];
        output.channels.clear();
        ASSERT_EQ(load(song), XmOk);
        // On the linear table a larger period is a lower pitch, so a positive offset sounds below
        // C-4.
        for (size_t t = 0; t < c.offsets.size(); ++t) {
            ticks(1);
            EXPECT_EQ(output.channels[0].hz, player.Frequency(4608 + c.offsets[t])) << "tick " << t;
        }
    }
}

TEST_F(XmPlayer, GlissandoSlidesTonePortamentoInSemitones) {
    // Row 0 plays C-4 (switching glissando on or off), row 1 slides towards C-5. The period moves by
    // the same steps either way; with glissando the output sounds only the nearest note: C-4, then
    // C#4 once the slide is past the middle.
    struct Case {
        bool linear;
        uint8_t portaSpeed;
        int step;  // period units a tick
    };
    // Linear portamento moves 4 units per parameter step, so 0x05 is 20 a tick; Amiga moves one
    // unit per step, so 0x20 is 32.
    for (const Case& c : {Case{true, 0x05, 20}, Case{false, 0x20, 32}}) {
        for (bool glissando : {false, true}) {
            SCOPED_TRACE(std::string(c.linear ? "linear" : "amiga") + (glissando ? " glissando" : " smooth"));
            XmSong song = emptySong(1, 1, 16);
            song.linear = c.linear;
            cell(song, 0, 0, 0) = XmNoteDesc{49, 1, 0, 0xE, uint8_t(glissando ? 0x31 : 0x30)};
            cell(song, 0, 1, 0) = XmNoteDesc{61, 0, 0, 0x3, c.portaSpeed};
            output.channels.clear();
            ASSERT_EQ(load(song), XmOk);
            // Seven ticks play all six of row 0 and the first tick of row 1, on which the
            // portamento does not move yet.
            ticks(7);
            const int start = player.PeriodFor(49, 0);
            // On the linear table a semitone is 64 units. One 20-unit step is still nearest C-4,
            // and 40 units pass the midpoint to note 50.
            const int heardNotes[] = {49, 50, 50};
            for (int t = 0; t < 3; ++t) {
                ticks(1);
                // After t + 1 sliding ticks the period has dropped by that many steps from C-4.
                const int period = start - c.step * (t + 1);
                EXPECT_EQ(player.Channel(0).period, period) << "tick " << t;
                const int heard = glissando ? player.PeriodFor(heardNotes[t], 0) : period;
                EXPECT_EQ(output.channels[0].hz, player.Frequency(heard)) << "tick " << t;
            }
        }
    }
}
