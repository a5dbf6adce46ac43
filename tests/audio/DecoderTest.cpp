// Decoders over real files written by the tests: WAV by hand, Ogg through the content library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "AudioFixtures.h"
#include "engine/audio/OggLoader.h"
#include "engine/audio/SampleFormat.h"
#include "engine/audio/SoundLoader.h"
#include "engine/audio/WAVLoader.h"
#include "engine/platform/FileSystem.h"
#include "support/CaptureStdout.h"
#include "support/TempDir.h"

using namespace audiotest;
using namespace Kest3;

namespace {

// Writes the bytes to a temporary file and opens it with OpenSoundLoader. The decoder is picked
// from the file's content, which is why the choice test uses the extension .snd.
std::unique_ptr<SoundLoader> openFile(const qftest::TempDir& dir, const std::string& name, const std::string& bytes) {
    return OpenSoundLoader(GetFileSystem().Open(dir.write(name, bytes), "rb"));
}

std::string pcm16(std::initializer_list<int16_t> values) {
    std::string out;
    for (int16_t v : values)
        out += le16(uint16_t(v));
    return out;
}

} // namespace

TEST(WavDecoder, OpensValidLayoutsAndReportsTheirFormat) {
    struct Case {
        const char* name;
        std::string bytes;
        int format, channels, rate;
        int64_t length;
    };
    const std::string stereo16 = pcm16({1, -1, 2, -2, 3, -3});
    // length is in frames: six 16-bit values make 3 stereo frames or 6 mono frames, 4 bytes of
    // 8-bit stereo make 2 frames, and two bytes at 4 bits make 4 samples.
    const Case cases[] = {
        {"16-bit stereo after a LIST chunk", makeWav(2, 44100, 16, stereo16, 1, chunk("LIST", "INFOabcd")), SampleS16LE, 2, 44100, 3},
        {"16-bit mono", makeWav(1, 22050, 16, stereo16), SampleS16LE, 1, 22050, 6},
        {"8-bit mono", makeWav(1, 8000, 8, std::string("\x00\x80\xff", 3)), SampleU8, 1, 8000, 3},
        {"8-bit stereo", makeWav(2, 11025, 8, std::string("\x10\x20\x30\x40", 4)), SampleU8, 2, 11025, 2},
        {"odd-sized chunk before the data is padded", makeWav(1, 8000, 8, "\x01\x02", 1, chunk("junk", "abc")), SampleU8, 1, 8000, 2},
        {"4-bit non-PCM opens as nibble format", makeWav(1, 8000, 4, "\x12\x34", 2), SampleNibbleA, 1, 8000, 4},
        {"data size beyond the file is cut to what is there",
         [] {
             std::string w = makeWav(1, 8000, 16, pcm16({5, 6, 7, 8}));
             // Offset 40 is the data size field: 12 bytes of RIFF header, 8 of fmt chunk header
             // and 16 of fmt body make 36, then the 4-byte "data" tag.
             std::memcpy(w.data() + 40, le32(1000000).data(), 4);
             return w;
         }(),
         SampleS16LE, 1, 8000, 4},
    };
    qftest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto loader = openFile(dir, "a.wav", c.bytes);
        ASSERT_TRUE(loader);
        SoundFormatInfo info = loader->GetFormat();
        EXPECT_EQ(info.format, c.format);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.rate, c.rate);
        EXPECT_EQ(info.length, c.length);
    }
}

TEST(WavDecoder, RejectsBrokenFilesWithTheirMessage) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    std::string badTag = makeWav(1, 8000, 8, "ab");
    // Offset 8 is where makeWav puts "WAVE".
    std::memcpy(badTag.data() + 8, "WAVX", 4);
    // The data chunk comes before fmt, so the loader meets data without having seen a format.
    std::string dataFirst = "RIFF" + le32(100) + "WAVE" + chunk("data", "abcd") + chunk("fmt ", std::string(16, '\1'));
    const Case cases[] = {
        {"not WAVE", badTag, "Invalid wave header (46464952 58564157)\n"},
        {"data before fmt", dataFirst, "fmt chunk not found before data chunk\n"},
        {"fmt shorter than 16 bytes", "RIFF" + le32(20) + "WAVE" + chunk("fmt ", std::string(8, '\1')), "Short read on fmt subchunk\n"},
        {"no data chunk", "RIFF" + le32(4) + "WAVE", "Short read on subchunk\n"},
        {"zero channels", makeWav(0, 8000, 16, "abcd"), "Only uncompressed signed 8/16 bit PCM wav files supported\n"},
        {"zero rate", makeWav(1, 0, 16, "abcd"), "Only uncompressed signed 8/16 bit PCM wav files supported\n"},
        {"24-bit", makeWav(1, 8000, 24, "abcdef"), "Only uncompressed signed 8/16 bit PCM wav files supported\n"},
        {"compressed 16-bit", makeWav(1, 8000, 16, "abcd", 2), "Only uncompressed signed 8/16 bit PCM wav files supported\n"},
    };
    qftest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stdout is captured so each message, trailing newline included, is compared exactly.
        qftest::CaptureStdout capture;
        EXPECT_FALSE(openFile(dir, "bad.wav", c.bytes));
        EXPECT_EQ(capture.text(), c.message);
    }
}

TEST(WavDecoder, EightBitReadsAsSixteenBitScaledFromTheMiddle) {
    qftest::TempDir dir;
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    auto loader = openFile(dir, "ramp.wav", makeWav(1, 8000, 8, bytes));
    ASSERT_TRUE(loader);
    std::vector<int16_t> out(256);
    ASSERT_EQ(loader->ReadConverted(out.data(), 256, SampleS16LE), 256);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(out[size_t(b)], (b - 128) * 256) << b;
}

TEST(WavDecoder, StereoSplitsIntoChannelsAndSeeks) {
    qftest::TempDir dir;
    auto loader = openFile(dir, "s.wav", makeWav(2, 8000, 16, pcm16({1, -1, 2, -2, 3, -3, 4, -4})));
    ASSERT_TRUE(loader);
    int16_t left[4] = {}, right[4] = {};
    void* planes[] = {left, right};
    // Reads all 4 frames: left gets 1 to 4 and right -1 to -4, and the second read returns 0 at
    // the end.
    ASSERT_EQ(loader->ReadPlanar(planes, 4), 4);
    EXPECT_EQ(left[3], 4);
    EXPECT_EQ(right[2], -3);
    EXPECT_EQ(loader->ReadPlanar(planes, 4), 0);
    EXPECT_EQ(loader->SeekSample(1), 1);
    // The clone starts at frame 1, so its first frame's left value is 2, while reading from it
    // leaves the original at frame 1.
    auto copy = loader->Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->TellSample(), 1);
    int16_t frame[2];
    ASSERT_EQ(copy->ReadInterleaved(frame, 1), 1);
    EXPECT_EQ(frame[0], 2);
    EXPECT_EQ(loader->TellSample(), 1);  // the clone reads on its own handle
}

TEST(DecoderChoice, ByTheFirstFourBytes) {
    qftest::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
    };
    // RIFF and OggS open; ID3, MThd, fewer than four bytes and an empty file do not.
    const Case cases[] = {
        {"RIFF", makeWav(1, 8000, 8, "ab"), true},
        {"OggS", encodeOgg(sine(440, 0.1, 1, 8000), 1, 8000), true},
        {"MP3 with ID3", "ID3\x03" + std::string(100, '\0'), false},
        {"MIDI", "MThd" + std::string(100, '\0'), false},
        {"three bytes", "RIF", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bool(openFile(dir, "x.snd", c.bytes)), c.opens);
    }
}

// Every pair of the six convertible formats, interleaved and planar.
TEST(SampleConversion, EveryPairFollowsTheRules) {
    struct Value {
        int format;
        std::vector<uint8_t> bytes;  // one value in that format
    };
    auto f32 = [](float f, bool big) {
        uint8_t b[4];
        std::memcpy(b, &f, 4);
        return big ? std::vector<uint8_t>{b[3], b[2], b[1], b[0]} : std::vector<uint8_t>{b[0], b[1], b[2], b[3]};
    };
    // Rows: the same sound value expressed in every format; converting any column to another must give
    // that column's bytes (float columns hold exactly representable values).
    struct Row {
        const char* name;
        Value values[6];
    };
    // Formats 1 to 6 are unsigned 8-bit, signed 8-bit, 16-bit little- and big-endian, and float
    // little- and big-endian. Full positive 8-bit is 127/128, which is 0x7F00 in 16 bits and 255
    // unsigned.
    const Row rows[] = {
        {"full positive 8-bit", {{1, {255}}, {2, {127}}, {3, {0x00, 0x7F}}, {4, {0x7F, 0x00}}, {5, f32(127.0f / 128, false)}, {6, f32(127.0f / 128, true)}}},
        {"full negative", {{1, {0}}, {2, {0x80}}, {3, {0x00, 0x80}}, {4, {0x80, 0x00}}, {5, f32(-1.0f, false)}, {6, f32(-1.0f, true)}}},
        {"silence", {{1, {128}}, {2, {0}}, {3, {0, 0}}, {4, {0, 0}}, {5, f32(0, false)}, {6, f32(0, true)}}},
    };
    for (const Row& row : rows)
        for (const Value& from : row.values)
            for (const Value& to : row.values) {
                SCOPED_TRACE(std::string(row.name) + " " + std::to_string(from.format) + "->" + std::to_string(to.format));
                // Float sources that are not exact 16-bit values are covered by the table below.
                if ((from.format >= 5) && (to.format == 3 || to.format == 4 || to.format <= 2) && std::string(row.name) != "silence")
                    continue;
                std::vector<uint8_t> out(to.bytes.size());
                ConvertSamples(from.format, to.format, from.bytes.data(), out.data(), 1);
                EXPECT_EQ(out, to.bytes);
            }

    struct FloatCase {
        float value;
        int16_t s16;
        uint8_t u8;
        int8_t s8;
    };
    // The expected values scale by 32767 and clamp: 0.5 gives 16383 (from 16383.5), 2.0 gives
    // 32767 and -3.0 gives -32768. The 8-bit columns are the top byte of that result, so 16383
    // gives 63 signed and 63+128 = 191 unsigned.
    const FloatCase floats[] = {
        {1.0f, 32767, 255, 127}, {-1.0f, -32767, 0, -128}, {2.0f, 32767, 255, 127}, {-3.0f, -32768, 0, -128},
        {0.5f, 16383, 191, 63},  {-0.00001f, 0, 128, 0},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(c.value);
        for (int source : {5, 6}) {
            auto in = f32(c.value, source == 6);
            int16_t s16 = 0;
            uint8_t be[2], u8 = 0;
            int8_t s8 = 0;
            ConvertSamples(source, 3, in.data(), &s16, 1);
            ConvertSamples(source, 4, in.data(), be, 1);
            ConvertSamples(source, 1, in.data(), &u8, 1);
            ConvertSamples(source, 2, in.data(), &s8, 1);
            EXPECT_EQ(s16, c.s16);
            // The big-endian bytes are put back together high byte first to compare with the same
            // 16-bit value.
            EXPECT_EQ(int16_t(be[0] << 8 | be[1]), c.s16);
            EXPECT_EQ(u8, c.u8);
            EXPECT_EQ(s8, c.s8);
        }
    }
}

TEST(SampleConversion, PlanarAndInterleavedReadsAgree) {
    // A stereo 16-bit WAV read as every format both ways gives the same values.
    qftest::TempDir dir;
    std::string data;
    for (int i = 0; i < 3000; ++i)
        data += le16(uint16_t(int16_t(i * 21 - 30000))) + le16(uint16_t(int16_t(30000 - i * 19)));
    const std::string path = dir.write("big.wav", makeWav(2, 8000, 16, data));
    for (int format = 1; format <= 6; ++format) {
        SCOPED_TRACE(format);
        const int bytes = BitsPerSample(format) / 8;
        auto a = OpenSoundLoader(GetFileSystem().Open(path, "rb"));
        auto b = OpenSoundLoader(GetFileSystem().Open(path, "rb"));
        std::vector<uint8_t> inter(size_t(3000 * 2 * bytes)), left(size_t(3000 * bytes)), right(size_t(3000 * bytes));
        void* planes[] = {left.data(), right.data()};
        ASSERT_EQ(a->ReadConverted(inter.data(), 3000, format), 3000);
        ASSERT_EQ(b->ReadPlanarConverted(planes, 3000, format), 3000);
        // Every seventh frame is checked, on both channels.
        for (int i = 0; i < 3000; i += 7) {
            EXPECT_EQ(0, std::memcmp(&inter[size_t(i * 2 * bytes)], &left[size_t(i * bytes)], size_t(bytes)));
            EXPECT_EQ(0, std::memcmp(&inter[size_t((i * 2 + 1) * bytes)], &right[size_t(i * bytes)], size_t(bytes)));
        }
    }
    auto loader = OpenSoundLoader(GetFileSystem().Open(path, "rb"));
    std::vector<uint8_t> sink(64);
    // Format 7 is a nibble format, and the conversion returns 0 frames.
    EXPECT_EQ(loader->ReadConverted(sink.data(), 4, 7), 0);  // nibble formats never convert
}

TEST(OggDecoder, DecodesLengthValuesSeeksAndClones) {
    qftest::TempDir dir;
    const int rate = 22050;
    const auto source = sine(441, 1.0, 2, rate, 0.5f);
    auto loader = openFile(dir, "tone.ogg", encodeOgg(source, 2, rate));
    ASSERT_TRUE(loader);
    SoundFormatInfo info = loader->GetFormat();
    EXPECT_EQ(info.format, SampleF32LE);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.rate, rate);
    // One second of sound at 22050 Hz is 22050 frames.
    EXPECT_EQ(info.length, rate);

    std::vector<int16_t> all(size_t(rate) * 2 + 64);
    // Asks for 32 frames more than the stream holds, and only the 22050 that exist come back.
    ASSERT_EQ(loader->ReadConverted(all.data(), rate + 32, SampleS16LE), rate);
    // Lossy, but close: compare the middle of the sound with the source.
    double error = 0;
    for (int i = 2000; i < 3000; ++i)
        error = std::max(error, std::fabs(all[size_t(i) * 2] / 32767.0 - source[size_t(i) * 2]));
    EXPECT_LT(error, 0.05);
    EXPECT_EQ(loader->ReadConverted(all.data(), 10, SampleS16LE), 0);

    // Back to the start after the end: the same opening values again.
    EXPECT_EQ(loader->SeekSample(0), 0);
    std::vector<int16_t> again(200);
    ASSERT_EQ(loader->ReadConverted(again.data(), 100, SampleS16LE), 100);
    EXPECT_EQ(0, std::memcmp(again.data(), all.data(), 200 * sizeof(int16_t)));

    auto clone = loader->Clone();
    ASSERT_TRUE(clone);
    // The clone keeps the position of 100 reached by the 100-frame read after the seek.
    EXPECT_EQ(clone->TellSample(), 100);
    std::vector<int16_t> fromClone(200), fromOriginal(200);
    clone->ReadConverted(fromClone.data(), 100, SampleS16LE);
    loader->ReadConverted(fromOriginal.data(), 100, SampleS16LE);
    EXPECT_EQ(fromClone, fromOriginal);
}

TEST(OggDecoder, CorruptAndTruncatedStreamsFailCleanly) {
    qftest::TempDir dir;
    const std::string good = encodeOgg(sine(300, 0.5, 1, 11025), 1, 11025);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string flipped = good;
    // Every 37th byte from offset 200 onward is flipped, leaving the first 200 bytes as they were.
    for (size_t i = 200; i < flipped.size(); i += 37)
        flipped[i] = char(flipped[i] ^ 0x5A);
    const Case cases[] = {
        {"magic only", "OggS"},
        {"headers cut", good.substr(0, 60)},
        {"half the file", good.substr(0, good.size() / 2)},
        {"bytes flipped", flipped},
        {"garbage after magic", "OggS" + std::string(5000, '\x7f')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto loader = openFile(dir, "bad.ogg", c.bytes);
        // A case that fails to open passes. One that opens must stop reading within 1000 calls,
        // give no more than 11025 frames (the source has 5512), and then accept a seek.
        if (!loader)
            continue;
        std::vector<int16_t> out(4096);
        int64_t total = 0;
        for (int guard = 0; guard < 1000; ++guard) {
            int64_t n = loader->ReadConverted(out.data(), 4096, SampleS16LE);
            if (n <= 0)
                break;
            total += n;
        }
        EXPECT_LE(total, 11025);
        loader->SeekSample(0);
    }
}

TEST(OggDecoder, AChainedLinkWithMoreChannelsEndsTheStream) {
    // A mono link followed by a stereo one: the caller's arrays were sized for one channel.
    qftest::TempDir dir;
    // Two links with serials 1 and 2, each 0.2 s at 11025 Hz, so 2205 frames.
    const std::string chained = encodeOgg(sine(300, 0.2, 1, 11025), 1, 11025, 1) +
                                encodeOgg(sine(500, 0.2, 2, 11025), 2, 11025, 2);
    auto loader = openFile(dir, "chained.ogg", chained);
    ASSERT_TRUE(loader);
    EXPECT_EQ(loader->GetFormat().channels, 1);
    std::vector<float> mono(11025);
    void* planes[] = {mono.data()};
    // Only the mono link's 2205 frames arrive, and the stereo link ends the stream instead of
    // being read into the single plane, for planar and converted reads alike.
    EXPECT_EQ(loader->ReadPlanar(planes, 11025), 2205);
    EXPECT_EQ(loader->ReadPlanar(planes, 11025), 0);
    std::vector<int16_t> converted(11025);
    EXPECT_EQ(loader->ReadConverted(converted.data(), 11025, SampleS16LE), 0);
}
