/*
 * Checks media files by running them through the engine's own decoders and loaders. Pictures are
 * decoded whole, sounds are decoded to their last frame and then their container is checked for a
 * cut, and ".xm" music is loaded through the module reader with SampleCounter standing in for the
 * sound device. Verdicts are remembered under prefixed keys in the context's visited set, so a
 * file used from many places is decoded and reported once, and later calls only replay the
 * verdict. Fonts join a picture check with a description parse and are cached in the context's
 * font map. The save file check compares raw stored fields with what the game's save decoder
 * keeps.
 */
#include "check/Media.h"

#include <cstring>
#include <vector>

#include "check/Context.h"
#include "engine/audio/ModuleOutput.h"
#include "engine/audio/SoundLoader.h"
#include "engine/audio/XmLoader.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/ImageDecode.h"
#include "game/SaveFile.h"
#include "text/BitmapFont.h"

namespace QuenfoldCheck {
namespace {

// Lower-cases only ASCII A to Z in the text after the last dot. "Pic.JPGA" yields "jpga", and a
// path with no dot, such as "readme", yields an empty extension.
std::string lowerExtension(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

// The whole picture through the engine's decoder, as the loader would; the size when it decodes.
bool decodePicture(Context& context, const std::string& real, Kest3::DecodedImage& image) {
    // An unreadable file is simply not usable; no separate finding is made here, and the caller
    // reports that the picture does not decode.
    std::optional<std::string> bytes = context.readFile(real);
    if (!bytes) return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    const std::string extension = lowerExtension(real);
    // The extension picks the decoder: "jpga" has its own, "dds" is only sniffed, and every other
    // extension goes to the generic decoder.
    if (extension == "jpga") return Kest3::DecodeJpga(data, bytes->size(), image);
    if (extension == "dds") {
        // The device reads these itself; only the magic is checked here.
        return bytes->size() > 128 && std::memcmp(bytes->data(), "DDS ", 4) == 0;
    }
    return Kest3::DecodeImage(data, bytes->size(), image);
}

// Decoders play a file cut short up to the cut without complaint; its container tells the cut.
// Ogg: the last page carries the end-of-stream flag. RIFF: the stated size fits the file.
bool containerComplete(const std::string& bytes) {
    // For Ogg, the last "OggS" found by rfind is taken as the final page. Byte 5 of a page header
    // holds its flags, and bit 0x04 marks the end of the stream, so a file cut mid-stream lacks
    // it. The bounds test keeps a trailing "OggS" without six bytes after it from being read past
    // the end.
    if (bytes.compare(0, 4, "OggS") == 0) {
        const std::size_t last = bytes.rfind("OggS");
        return last + 5 < bytes.size() && (static_cast<uint8_t>(bytes[last + 5]) & 0x04) != 0;
    }
    // The RIFF size counts the bytes after the 8-byte header, so a stated size of 1000 needs a
    // file of at least 1008 bytes. Widening to 64 bits keeps a stated size near 4 GiB from
    // wrapping.
    if (bytes.compare(0, 4, "RIFF") == 0 && bytes.size() >= 8) {
        uint32_t stated = 0;
        std::memcpy(&stated, bytes.data() + 4, 4);
        return uint64_t(stated) + 8 <= bytes.size();
    }
    // Any other container, or a RIFF file shorter than 8 bytes, is not judged here and passes.
    return true;
}

// Takes the module's samples without a sound device; each is decoded as the device's buffer would be.
class SampleCounter final : public Kest3::IModuleOutput {
public:
    // Playback calls do nothing, and no channel ever reports active, because the check only loads
    // the module.
    void PlaySample(int, int, uint32_t) override {}
    void Stop(int) override {}
    void SetVolume(int, int) override {}
    void SetPan(int, int) override {}
    bool IsActive(int) override { return false; }
    void SetFrequency(int, int) override {}
    int CreateSample(Kest3::BasicSoundLoader& decoder, uint32_t, bool) override {
        // Samples are numbered 0, 1, 2 and so on in creation order. Once kModuleSamples have been
        // handed out, further requests get -1 and the counter stops growing.
        if (samples_ >= Kest3::kModuleSamples) return -1;
        // Each sample is read to its end through a 16 KiB scratch buffer, asking each time for
        // half its byte count, as for two-byte values. The loader thus reads the sample's whole
        // data, and the PCM is then discarded.
        std::vector<uint8_t> pcm(1 << 14);
        while (decoder.ReadConverted(pcm.data(), int64_t(pcm.size()) / 2, Kest3::SampleS16LE) > 0) {
        }
        return samples_++;
    }
    void FreeSample(int) override {}
    void StopAll() override {}
    // The tick period is kept only so that TickPeriod returns what the loader last set; it starts
    // at 0.
    void SetTickPeriod(uint32_t micros) override { period_ = micros; }
    uint32_t TickPeriod() override { return period_; }

private:
    int samples_ = 0;
    uint32_t period_ = 0;
};

// Mirrors the game's music: only the exact lower-case ending goes to the module player.
bool isModule(const std::string& path) {
    // The test is case-sensitive and needs at least one character before the ending. "song.xm" is
    // a module, while "song.XM" and ".xm" go to the sound decoders.
    return path.size() > 3 && path.compare(path.size() - 3, 3, ".xm") == 0;
}

bool checkModule(Context& context, const std::string& path, const Where& where) {
    std::optional<std::string> real = context.need(path, where, "music");
    if (!real) return false;
    // On a repeat visit the module is not reloaded. The answer comes from whether the first visit
    // left the "module damaged:" key, which is added only on failure.
    if (!context.firstVisit("module:" + *real)) return !context.visited.count("module damaged:" + *real);
    context.report.checked(*real);
    Kest3::ModuleReader reader;
    SampleCounter output;
    auto module = std::make_unique<Kest3::XmModule>();
    // Usable needs all three: Open returns 0, LoadXmModule returns XmOk, and the reader did not
    // run past the end of its data, so a load that reached beyond the file's bytes also fails.
    const bool opened = reader.Open(context.lookup.absolute(*real)) == 0;
    const bool usable = opened && Kest3::LoadXmModule(reader, *module, &output) == Kest3::XmOk && !reader.RanPastEnd();
    if (!usable) {
        // firstVisit is called here only to record the damage key that repeat visits look up.
        context.firstVisit("module damaged:" + *real);
        context.report.problem("media", *real, "", "the module does not load");
    }
    return usable;
}

} // namespace

bool CheckMusic(Context& context, const std::string& path, const Where& where) {
    return isModule(path) ? checkModule(context, path, where) : CheckSound(context, path, where);
}

bool CheckPicture(Context& context, const std::string& path, const Where& where) {
    std::optional<std::string> real = context.need(path, where, "picture");
    if (!real) return false;
    // Verdicts are kept as "picture ok:" or "picture damaged:" plus the resolved name, so each
    // picture is decoded once however many places use it.
    static const std::string kUsable = "picture ok:", kDamaged = "picture damaged:";
    if (context.visited.count(kUsable + *real)) return true;
    if (context.visited.count(kDamaged + *real)) return false;
    Kest3::DecodedImage image;
    const bool usable = decodePicture(context, *real, image);
    // The verdict is stored before reporting, so a damaged picture gets one finding and later
    // calls just return false.
    context.firstVisit((usable ? kUsable : kDamaged) + *real);
    if (!usable) context.report.problem("media", *real, "", "the picture does not decode");
    return usable;
}

bool CheckSound(Context& context, const std::string& path, const Where& where) {
    std::optional<std::string> real = context.need(path, where, "sound");
    if (!real) return false;
    static const std::string kUsable = "sound ok:", kDamaged = "sound damaged:";
    if (context.visited.count(kUsable + *real)) return true;
    if (context.visited.count(kDamaged + *real)) return false;
    context.report.checked(*real);
    bool usable = false;
    std::unique_ptr<Kest3::SoundLoader> loader =
        Kest3::OpenSoundLoader(Kest3::GetFileSystem().Open(context.lookup.absolute(*real), "rb"));
    if (loader) {
        // Decoded to the end: a file cut short or damaged inside shows only there.
        const Kest3::SoundFormatInfo format = loader->GetFormat();
        std::vector<uint8_t> buffer(1 << 16);
        const int64_t frameBytes = int64_t(2) * format.channels;
        int64_t decoded = 0;
        // The buffer is cut into whole 16-bit frames: a stereo file has 4-byte frames, so each
        // read asks for 65536 / 4 = 16384 frames. A format with no channels or more than eight is
        // not read, decodes 0 frames and fails.
        if (frameBytes > 0 && format.channels <= 8) {
            const int64_t chunk = static_cast<int64_t>(buffer.size()) / frameBytes;
            for (int64_t got; (got = loader->ReadConverted(buffer.data(), chunk, Kest3::SampleS16LE)) > 0;)
                decoded += got;
        }
        // A known length (non-negative) must equal the decoded total exactly; an unknown length
        // (negative) only needs some frames decoded.
        usable = decoded > 0 && (format.length < 0 || decoded == format.length);
    }
    // Only a sound that decoded is also checked for a cut-short container, which reads its raw
    // bytes a second time.
    if (usable) {
        const std::optional<std::string> bytes = context.readFile(*real);
        usable = bytes && containerComplete(*bytes);
    }
    context.firstVisit((usable ? kUsable : kDamaged) + *real);
    if (!usable) context.report.problem("media", *real, "", "the sound does not decode");
    return usable;
}

std::shared_ptr<BitmapFont> CheckFontFiles(Context& context, const std::string& picture, const std::string& data,
                                           const Where& where) {
    // The cache key joins both paths, so the same picture with another description is a different
    // font.
    const std::string cacheKey = picture + "|" + data;
    if (!context.firstVisit("font:" + cacheKey)) {
        // A repeat call returns the stored font, or null when the first call failed, since only a
        // built font is stored in context.fonts.
        auto cached = context.fonts.find(cacheKey);
        return cached == context.fonts.end() ? nullptr : cached->second;
    }
    std::optional<std::string> dataPath = context.need(data, where, "font description");
    // The picture is checked before a missing description ends the call, so both findings are made
    // on the first visit.
    const bool pictureUsable = CheckPicture(context, picture, where);
    if (!dataPath) return nullptr;
    std::optional<std::string> bytes = context.readFile(*dataPath);
    std::vector<FontGlyph> glyphs;
    int lineHeight = 0;
    // The text form carries its own glyphs and line height. A failed parse clears the glyphs so
    // that the "does not read" finding below is made.
    if (bytes && !bytes->empty() && isTextFontData(*bytes)) {
        if (!parseTextFontData(*bytes, glyphs, lineHeight)) glyphs.clear();
    } else if (bytes && !bytes->empty()) {
        // The code-list form marks its glyphs in the picture itself.
        const std::vector<char16_t> codes = parseFontCodeList(*bytes);
        // The picture is decoded again, and only when CheckPicture passed, because the code-list
        // form needs its pixels.
        const std::optional<std::string> picturePath = pictureUsable ? context.ifPresent(picture, where) : std::nullopt;
        const std::optional<std::string> pictureBytes = picturePath ? context.readFile(*picturePath) : std::nullopt;
        Kest3::DecodedImage image;
        if (!codes.empty() && pictureBytes &&
            Kest3::DecodeImage(reinterpret_cast<const uint8_t*>(pictureBytes->data()), pictureBytes->size(), image)) {
            glyphs = findMarkedGlyphs(codes, image.width, image.height, [&](int x, int y) {
                // Pixels are RGBA bytes, four per pixel, in rows of image.width. They are repacked
                // as 0xAARRGGBB for findMarkedGlyphs, so bytes 10 20 30 FF become 0xFF102030.
                const uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
                return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            });
            // In the code-list form the line height is the picture's full height.
            lineHeight = image.height;
        } else if (!codes.empty()) {
            return nullptr;  // the picture's own finding tells why
        }
    }
    // An unreadable or empty description, an empty code list, no glyphs found, or a non-positive
    // line height all end here with one finding against the description.
    if (glyphs.empty() || lineHeight <= 0) {
        context.report.problem("media", *dataPath, "", "the font description does not read");
        return nullptr;
    }
    // A good description with an unusable picture gives no font; the picture's own finding already
    // stands.
    if (!pictureUsable) return nullptr;
    auto font = std::make_shared<BitmapFont>();
    font->setGlyphs(std::move(glyphs), lineHeight);
    // Only fonts that were built enter the cache.
    context.fonts[cacheKey] = font;
    return font;
}

std::shared_ptr<BitmapFont> CheckFont(Context& context, const std::string& folder, const Where& where) {
    return CheckFontFiles(context, folder + "/font.png", folder + "/font.data", where);
}

void CheckSaveFile(Context& context) {
    // ifPresent makes a missing save file no finding at all.
    std::optional<std::string> real = context.ifPresent(RUV::kSaveFileName, {"media", "", ""});
    if (!real) return;
    std::optional<std::string> bytes = context.readFile(*real);
    if (!bytes) return;
    // Any size other than exactly kSaveFileSize is reported and decoding is skipped.
    if (bytes->size() != static_cast<std::size_t>(RUV::kSaveFileSize)) {
        context.report.problem("media", *real, "",
                               "is " + std::to_string(bytes->size()) + " bytes; the game reads " +
                                   std::to_string(RUV::kSaveFileSize) + " and starts without it");
        return;
    }
    RUV::SaveImage image{};
    std::memcpy(image.data(), bytes->data(), image.size());
    RUV::ProfileTable slots;
    RUV::OptionsRecord options;
    RUV::DecodeSave(image, slots, options);
    int32_t storedMode = 0, storedProfile = 0;
    // Two raw 32-bit fields are read straight from the file bytes at fixed offsets and compared
    // with what DecodeSave left in options. A difference is reported as the stored value lying
    // outside the range the message names.
    std::memcpy(&storedMode, bytes->data() + 72 + 4, 4);
    std::memcpy(&storedProfile, bytes->data() + 72 + 16, 4);
    if (storedMode != options.displayMode)
        context.report.problem("media", *real, "", "display mode " + std::to_string(storedMode) + " is not 0 to 3");
    if (storedProfile != options.currentProfile)
        context.report.problem("media", *real, "",
                               "current profile " + std::to_string(storedProfile) + " is not -1 to 2");
}

} // namespace QuenfoldCheck
