// The content writers byte for byte: what other tests build their fixtures with must be the exact formats.
#include <gtest/gtest.h>

#include <png.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>

#include "content/ArtFolder.h"
#include "content/BitmapFontWriter.h"
#include "content/OggWriter.h"
#include "content/PngWriter.h"
#include "content/Synth.h"
#include "content/Utf16Text.h"
#include "content/WavWriter.h"
#include "support/TempDir.h"

namespace {

using namespace qfcontent;

// The first four cases follow standard UTF-8 to UTF-16 conversion, the fourth needing a surrogate
// pair because its code point lies above U+FFFF; the last two expect a byte that cannot start a
// sequence, and a sequence cut off by the end of input, each to become one U+FFFD while the rest
// of the text still converts.
TEST(ContentWriters, Utf16FromUtf8) {
    struct Case {
        const char* utf8;
        std::u16string want;
    };
    const Case cases[] = {
        {"A", u"A"},
        {"\xC4\x85", u"\u0105"},                       // ą
        {"\xE2\x82\xAC", u"\u20AC"},                   // euro sign
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},         // above U+FFFF: a surrogate pair
        {"\xFF" "A", u"\uFFFD" "A"},                   // not a lead byte
        {"\xC4", u"\uFFFD"},                           // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(utf16FromUtf8(c.utf8), c.want) << c.utf8;
    // The encoder writes the FF FE byte-order mark and then each unit low byte first, so 'A' gives
    // 41 00 and U+0105 gives 05 01, six bytes in all; the expected string is built with an
    // explicit length because its embedded zero byte would otherwise end it.
    EXPECT_EQ(encodeUtf16Le(u"A\u0105"), std::string("\xFF\xFE" "A\0\x05\x01", 6));
}

TEST(ContentWriters, LayerListLinesAndRefusals) {
    ArtFolder folder(1024, 768, 12);
    folder.beginGroup("<button name=ok>");
    // Each layer line carries the quoted file and name, the x and y given here, the width and
    // height taken from the Image, three zeros, the blend mode and a trailing flag; this layer
    // takes the defaults, BlendMode.NORMAL and 1, while the next one passes false and gets 0.
    folder.addLayer("ok.png", "<normal>", 10, -20, Image(30, 40));
    folder.endGroup();
    folder.addLayer("bg.png", "back ground", 0, 0, Image(2, 3), false, "BlendMode.SCREEN");
    // Group names and layer names are wrapped in backquotes, so a name with spaces or angle
    // brackets stays one field.
    EXPECT_EQ(folder.layerListText(),
              "1024 768 2\n"
              "groupBegin `<button name=ok>`\n"
              "layer `ok.png` `<normal>` 10 -20 30 40 0 0 0 BlendMode.NORMAL 1\n"
              "groupEnd\n"
              "layer `bg.png` `back ground` 0 0 2 3 0 0 0 BlendMode.SCREEN 0\n");
    qftest::TempDir dir;
    ASSERT_TRUE(folder.write(dir.path()));
    // No paths were added, so paths.txt holds only a count of zero.
    EXPECT_EQ(qftest::readFile(dir.path() / "paths.txt"), "0\n");

    // Each refusal writes to its own subfolder: a backquote inside a name, which the backquoted
    // fields cannot carry; two layers sharing one file name; and a group that was opened but never
    // closed.
    ArtFolder backquote(8, 8);
    backquote.addLayer("a.png", "it`s", 0, 0, Image(1, 1));
    EXPECT_FALSE(backquote.write(dir.path() / "q"));
    ArtFolder twice(8, 8);
    twice.addLayer("a.png", "one", 0, 0, Image(1, 1));
    twice.addLayer("a.png", "two", 0, 0, Image(1, 1));
    EXPECT_FALSE(twice.write(dir.path() / "t"));
    ArtFolder open(8, 8);
    open.beginGroup("g");
    EXPECT_FALSE(open.write(dir.path() / "o"));
}

TEST(ContentWriters, PathListWithSegmentLengths) {
    // The triangle is one closed subpath of three corners; the line below is one open subpath of
    // two.
    ArtPath triangle{"two words", {{true, {ArtPathPoint::corner(0, 0), ArtPathPoint::corner(3, 4), ArtPathPoint::corner(3, 0)}}}};
    ArtPath line{"line", {{false, {ArtPathPoint::corner(0, 0), ArtPathPoint::corner(0, 10)}}}};
    // Per path: name, subpath count, then the closed flag and point count, then one row per point
    // with its coordinates three times and the length to the next point; the closed triangle runs
    // (0,0)→(3,4) = 5, (3,4)→(3,0) = 4 and back (3,0)→(0,0) = 3, while the open line's last point
    // has 0.
    EXPECT_EQ(pathListText({triangle, line}),
              "2\n"
              "two words\n1\n1 3\n"
              "0.000 0.000 0.000 0.000 0.000 0.000 5.000\n"
              "3.000 4.000 3.000 4.000 3.000 4.000 4.000\n"
              "3.000 0.000 3.000 0.000 3.000 0.000 3.000\n"
              "line\n1\n0 2\n"
              "0.000 0.000 0.000 0.000 0.000 0.000 10.000\n"
              "0.000 10.000 0.000 10.000 0.000 10.000 0.000\n");
}

TEST(ContentWriters, FontDataAlwaysReadsAsTextForm) {
    BitmapFontPicture font;
    font.lineHeight = 20;
    font.glyphs = {{65, 2, 2, 11}};
    // Two lines of records would read as the code-list form: blank lines make up the four line feeds.
    EXPECT_EQ(fontDataText(font), "20 1\n65 2 2 11\n\n\n");
    FontFace face;
    // The test needs DejaVu Sans at this system path, and the assertion stops it there when the
    // font cannot be opened.
    ASSERT_TRUE(face.open("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24));
    // "BA Ał" holds five characters but only four distinct ones; the expectations below need the
    // repeated A dropped and the glyphs sorted by code: space, A, B, ł, so glyphs[1] is A.
    BitmapFontPicture real = buildBitmapFont(face, u"BA A\u0142");
    ASSERT_EQ(real.glyphs.size(), 4u) << "each character once";
    EXPECT_EQ(real.glyphs[0].code, u' ');
    EXPECT_EQ(real.glyphs[3].code, u'\u0142');
    for (const FontGlyphRect& g : real.glyphs)
        EXPECT_LE(g.x + g.width, real.picture.width());
    // Counts pixels with alpha above 128 inside A's cell, which is the glyph's width across and
    // the full line height down.
    int ink = 0;
    const FontGlyphRect& a = real.glyphs[1];
    for (int y = a.y; y < a.y + real.lineHeight; ++y)
        for (int x = a.x; x < a.x + a.width; ++x) ink += alphaOf(real.picture.at(x, y)) > 128;
    EXPECT_GT(ink, 30) << "the A cell holds the letter";
}

TEST(ContentWriters, WavHeaderAndClampedSamples) {
    // Two channels and four samples make two frames, so the data is 8 bytes after a 44-byte
    // header.
    Pcm pcm;
    pcm.channels = 2;
    pcm.rate = 8000;
    pcm.samples = {1.5f, -1.0f, 0.0f, 0.5f};
    std::string wav = encodeWav16(pcm);
    ASSERT_EQ(wav.size(), 44u + 8u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    // Both helpers read little-endian; le32 casts each half through uint16_t so that a negative
    // low half does not sign-extend into the high bits.
    auto le16 = [&](size_t at) { return int16_t(uint8_t(wav[at]) | (uint8_t(wav[at + 1]) << 8)); };
    auto le32 = [&](size_t at) { return uint32_t(uint16_t(le16(at))) | (uint32_t(uint16_t(le16(at + 2))) << 16); };
    // The RIFF size counts everything after its own 8 bytes: 52 − 8 = 44.
    EXPECT_EQ(le32(4), 44u);
    EXPECT_EQ(le16(20), 1);
    EXPECT_EQ(le16(22), 2);
    EXPECT_EQ(le32(24), 8000u);
    // The byte rate is 8000 frames × 2 channels × 2 bytes = 32000, and the block align, checked
    // next, is 2 × 2 = 4.
    EXPECT_EQ(le32(28), 32000u);
    EXPECT_EQ(le16(32), 4);
    EXPECT_EQ(le16(34), 16);
    EXPECT_EQ(le32(40), 8u);
    // 1.5 is clamped to 1.0 and scaled by 32767, and −1.0 gives −32767, not −32768; 0.5 × 32767 =
    // 16383.5 is expected to round to 16384.
    EXPECT_EQ(le16(44), 32767);
    EXPECT_EQ(le16(46), -32767);
    EXPECT_EQ(le16(48), 0);
    EXPECT_EQ(le16(50), 16384);
}

TEST(ContentWriters, PngDecodesToTheSamePixels) {
    Image picture(3, 2);
    picture.set(0, 0, argb(255, 255, 0, 0));
    picture.set(2, 1, argb(128, 0, 0, 255));
    std::string bytes = encodePng(picture);
    // This is libpng's simplified read API, which needs a zeroed struct with its version set
    // before it reads the header from memory and decodes into the RGBA layout asked for.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 in the finish call below means tightly packed rows, matching the buffer
    // size computed here.
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(rgba, picture.rgba());
    // A second encode must give identical bytes, which is what lets the demo build be compared
    // file by file between runs.
    EXPECT_EQ(encodePng(picture), bytes) << "no time stamp or other varying data";
}

// Reads Ogg Vorbis from memory through libvorbisfile, the library the game decodes with.
struct MemoryReader {
    // The reader does not own the bytes, so the string must outlive it.
    const std::string* bytes;
    size_t at = 0;
    // An fread-style callback: it copies no more than what is left, so at never passes the end,
    // and returns whole items; at the end it returns 0, and ov_read_float below treats that as the
    // end of the stream.
    static size_t read(void* out, size_t size, size_t count, void* self) {
        auto* r = static_cast<MemoryReader*>(self);
        size_t n = std::min(size * count, r->bytes->size() - r->at);
        std::memcpy(out, r->bytes->data() + r->at, n);
        r->at += n;
        return size ? n / size : 0;
    }
};

TEST(ContentWriters, OggVorbisDecodesToTheTone) {
    // One second of silence at 22050 Hz mono, then a 440 Hz tone at 0.8 over all of it with an
    // all-zero envelope.
    Pcm tone = silence(1.0f, 22050, 1);
    addTone(tone, 0, 1.0f, 440, 0.8f, Envelope{0.0f, 0.0f, 0.0f});
    std::string bytes = encodeOggVorbis(tone);
    ASSERT_EQ(bytes.substr(0, 4), "OggS");
    MemoryReader reader{&bytes};
    OggVorbis_File file;
    // With no seek, close or tell callbacks the stream is read straight through as unseekable.
    ov_callbacks callbacks{MemoryReader::read, nullptr, nullptr, nullptr};
    ASSERT_EQ(ov_open_callbacks(&reader, &file, nullptr, 0, callbacks), 0);
    vorbis_info* info = ov_info(&file, -1);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->rate, 22050);
    std::vector<float> samples;
    for (;;) {
        float** pcm = nullptr;
        int bitstream = 0;
        // ov_read_float returns the frames decoded into per-channel arrays, 0 at the end of the
        // stream and a negative value on error, and both stop the loop.
        long n = ov_read_float(&file, &pcm, 4096, &bitstream);
        if (n <= 0) break;
        samples.insert(samples.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&file);
    EXPECT_EQ(samples.size(), 22050u);
    int crossings = 0;
    // Counts sign changes between neighbouring samples: 440 periods × 2 = 880, with 10 of slack
    // for the tone's edges and codec error.
    for (size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    EXPECT_NEAR(crossings, 880, 10) << "a 440 Hz tone crosses zero twice a period";
}

} // namespace
