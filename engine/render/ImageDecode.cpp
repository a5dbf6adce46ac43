/*
 * Turns PNG and JPEG bytes into buffers with rows from the top, and scales or pads RGBA buffers.
 * Every decode first screens the magic and the header's pixel size against MaxImageSide and
 * MaxImagePixels, then tries the format's own codec. It falls back to the image library only when
 * that codec's verdict leaves the work to it. All image-library work holds one recursive
 * process-wide mutex and starts the library once under it. It uses a freshly generated image that
 * is deleted, with the library's error queue drained, before the lock is released. DecodeJpga
 * decodes a colour and an alpha part and merges them.
 */
#include "engine/render/ImageDecode.h"

#include <IL/il.h>
#include <IL/ilu.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

#include "engine/render/CodecDecode.h"
#include "engine/render/Jpga.h"

namespace Kest3 {

namespace {

// The image library keeps one current image per process: every call goes through this lock.
std::recursive_timed_mutex& imageLibraryMutex() {
    // A function-local static, built on first use. It is recursive, so a thread holding it can
    // take it again, and timed, for the bounded wait at exit.
    static std::recursive_timed_mutex mutex;
    return mutex;
}

void startLocked() {
    // Read and written only while the mutex is held, so the library starts once.
    static bool started = false;
    if (started) return;
    ilInit();
    iluInit();
    // The bilinear filter is what ScaleImage's iluScale uses.
    iluImageParameter(ILU_FILTER, ILU_BILINEAR);
    // The library registers its own clean-up at exit, which frees its images while a loader thread may
    // be decoding one. Exit handlers run in reverse order, so this one runs first: it takes the lock for
    // good, waiting for a decode under way and keeping any other from starting. The wait is bounded: in
    // a forked child the thread that held the lock no longer exists.
    std::atexit([] { (void)imageLibraryMutex().try_lock_for(std::chrono::seconds(2)); });
    started = true;
}

uint32_t readBE32(const uint8_t* p) {
    // Big-endian: bytes 00 00 01 00 give 256.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The eight-byte PNG signature; a JPEG starts with the FF D8 start-of-image marker followed by the
// FF of the next marker.
bool isPng(const uint8_t* b, size_t n) { return n >= 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0; }
bool isJpeg(const uint8_t* b, size_t n) { return n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// Walks the marker segments from offset 2, after start-of-image. Fill bytes FF are skipped one at
// a time. Markers 01 and D0–D8 stand alone and take two bytes. Each other segment's big-endian
// length counts itself but not the marker, so FF E0 00 10 at i = 2 moves i to 20.
bool jpegSize(const uint8_t* b, size_t n, int& width, int& height) {
    size_t i = 2;
    while (i + 4 <= n) {
        if (b[i] != 0xFF) return false;
        const uint8_t marker = b[i + 1];
        if (marker == 0xFF) { ++i; continue; }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { i += 2; continue; }
        const size_t length = size_t(b[i + 2]) << 8 | b[i + 3];
        if (length < 2) return false;
        // C0–CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // conditioning).
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // A frame header holds precision at i+4, then height and width as big-endian pairs, so
            // i+8 must lie inside the buffer.
            if (i + 9 > n || length < 7) return false;
            height = int(b[i + 5]) << 8 | b[i + 6];
            width = int(b[i + 7]) << 8 | b[i + 8];
            return true;
        }
        // Past start-of-scan (DA) or end-of-image (D9), no frame header can follow.
        if (marker == 0xDA || marker == 0xD9) return false;
        i += 2 + length;
    }
    return false;
}

bool sizeAcceptable(int64_t width, int64_t height) {
    // The product is taken in 64 bits; 16384 × 16384 passes each side test but is 256M pixels,
    // over the 64M limit.
    return width >= 1 && height >= 1 && width <= MaxImageSide && height <= MaxImageSide &&
           width * height <= MaxImagePixels;
}

void flipRows(std::vector<uint8_t>& pixels, int width, int height, int channels) {
    // Swaps rows in place from both ends; the middle row of an odd height stays put.
    const size_t pitch = size_t(width) * size_t(channels);
    std::vector<uint8_t> row(pitch);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), &pixels[pitch * top], pitch);
        std::memcpy(&pixels[pitch * top], &pixels[pitch * bottom], pitch);
        std::memcpy(&pixels[pitch * bottom], row.data(), pitch);
    }
}

enum class Codec { None, Png, Jpeg };

// The codec the magic names, when the header's pixel size is one worth decoding.
Codec acceptedCodec(const uint8_t* bytes, size_t size) {
    int width = 0, height = 0;
    Codec codec = Codec::None;
    if (isPng(bytes, size)) {
        if (size < 24) return Codec::None;
        codec = Codec::Png;
        // The IHDR width and height sit at offsets 16 and 20. They are clamped to one past the
        // limit before the int cast, so 0xFFFFFFFF becomes 16385 and is refused rather than
        // wrapping negative.
        width = int(std::min<uint32_t>(readBE32(bytes + 16), uint32_t(MaxImageSide) + 1));
        height = int(std::min<uint32_t>(readBE32(bytes + 20), uint32_t(MaxImageSide) + 1));
    } else if (isJpeg(bytes, size)) {
        codec = Codec::Jpeg;
        if (!jpegSize(bytes, size, width, height)) return Codec::None;
    }
    // ilLoadL takes an ILuint size, so larger buffers are refused up front.
    if (codec == Codec::None || !sizeAcceptable(width, height) || size > std::numeric_limits<ILuint>::max())
        return Codec::None;
    return codec;
}

// Decodes into `channels` bytes per pixel (4: RGBA, 1: luminance), rows from the top.
bool decodeWithImageLibrary(Codec codec, const uint8_t* bytes, size_t size, int channels, DecodedImage& out) {
    const ILenum type = codec == Codec::Png ? IL_PNG : IL_JPG;
    const ILenum format = channels == 1 ? IL_LUMINANCE : IL_RGBA;
    int width = 0, height = 0;
    // The image library's JPEG source spins forever when the decoder asks for bytes past the end of a
    // cut-off file. Behind the real bytes we put what a well-behaved source hands out at the end of
    // data: end-of-image markers, enough of them to outlast the longest segment a header can skip.
    std::vector<uint8_t> padded;
    if (type == IL_JPG) {
        constexpr size_t kEndPadding = 2 * 65536 + 4;
        padded.reserve(size + kEndPadding);
        padded.assign(bytes, bytes + size);
        for (size_t i = 0; i < kEndPadding; i += 2) {
            padded.push_back(0xFF);
            padded.push_back(0xD9);
        }
        bytes = padded.data();
        size = padded.size();
        // The padding adds 131076 bytes, which can push a size that fitted past the ILuint range.
        if (size > std::numeric_limits<ILuint>::max()) return false;
    }

    std::lock_guard<std::recursive_timed_mutex> lock(imageLibraryMutex());
    startLocked();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    // A freshly bound image keeps this load and conversion apart from any other image the library
    // holds.
    bool ok = ilLoadL(type, bytes, ILuint(size)) == IL_TRUE;
    if (ok) {
        width = ilGetInteger(IL_IMAGE_WIDTH);
        height = ilGetInteger(IL_IMAGE_HEIGHT);
        // The decoded size is checked again, since the library's result need not match the
        // screened header; depth 1 refuses volume images.
        ok = sizeAcceptable(width, height) && ilGetInteger(IL_IMAGE_DEPTH) == 1 &&
             ilConvertImage(format, IL_UNSIGNED_BYTE) == IL_TRUE;
    }
    if (ok) {
        const ILubyte* data = ilGetData();
        const size_t bytesNeeded = size_t(width) * size_t(height) * size_t(channels);
        // The library's data must cover width × height × channels before that many bytes are
        // copied.
        ok = data != nullptr && size_t(ilGetInteger(IL_IMAGE_SIZE_OF_DATA)) >= bytesNeeded;
        if (ok) {
            out.width = width;
            out.height = height;
            out.rgba.assign(data, data + bytesNeeded);
            // A lower-left origin means the rows come bottom-first; flipping gives the top-first
            // order DecodedImage promises.
            if (ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT) flipRows(out.rgba, width, height, channels);
        }
    }
    ilDeleteImages(1, &id);
    // Errors left by this call are drained so the next caller under the lock starts clean.
    while (ilGetError() != IL_NO_ERROR) {}
    return ok;
}

// The codec answers Decoded, refused, or LeftToImageLibrary; only the last tries the image
// library.
bool decode(const uint8_t* bytes, size_t size, int channels, DecodedImage& out) {
    const Codec codec = acceptedCodec(bytes, size);
    if (codec == Codec::None) return false;
    const CodecVerdict verdict = codec == Codec::Png ? DecodePngWithLibpng(bytes, size, channels, out)
                                                     : DecodeJpegWithLibjpeg(bytes, size, channels, out);
    if (verdict == CodecVerdict::LeftToImageLibrary) return decodeWithImageLibrary(codec, bytes, size, channels, out);
    return verdict == CodecVerdict::Decoded;
}

} // namespace

// Unlike decode, this checks channels itself, since callers choose it.
bool DecodeWithImageLibrary(const uint8_t* bytes, size_t size, int channels, DecodedImage& out) {
    const Codec codec = acceptedCodec(bytes, size);
    return codec != Codec::None && (channels == 4 || channels == 1) &&
           decodeWithImageLibrary(codec, bytes, size, channels, out);
}

void StartImageLibrary() {
    std::lock_guard<std::recursive_timed_mutex> lock(imageLibraryMutex());
    startLocked();
}

// No size limit here: values are only clamped to the int range, so callers get the header's claim
// even when decoding would refuse it.
bool PeekImageSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    if (isPng(bytes, size)) {
        if (size < 24) return false;
        width = int(std::min<uint32_t>(readBE32(bytes + 16), 0x7FFFFFFF));
        height = int(std::min<uint32_t>(readBE32(bytes + 20), 0x7FFFFFFF));
        return true;
    }
    if (isJpeg(bytes, size)) return jpegSize(bytes, size, width, height);
    return false;
}

bool DecodeImage(const uint8_t* bytes, size_t size, DecodedImage& out) {
    return decode(bytes, size, 4, out);
}

bool DecodeJpga(const uint8_t* bytes, size_t size, DecodedImage& out) {
    JpgaParts parts;
    if (!SplitJpga(bytes, size, parts)) return false;
    if (!decode(parts.colour, parts.colourSize, 4, out)) return false;
    DecodedImage alpha;
    // The alpha part is optional. When it is missing, fails, or differs in size, out keeps the
    // colour part's own alpha and the result is still true.
    if (parts.alpha && decode(parts.alpha, parts.alphaSize, 1, alpha) &&
        alpha.width == out.width && alpha.height == out.height) {
        const size_t pixels = size_t(out.width) * size_t(out.height);
        // alpha.rgba holds one luminance byte per pixel, written into byte 3 of each RGBA pixel.
        for (size_t i = 0; i < pixels; ++i) out.rgba[i * 4 + 3] = alpha.rgba[i];
    }
    return true;
}

// Refuses target sizes outside the limits. It loads the current RGBA pixels into a library image
// and scales them, and replaces image only when the result has exactly the asked size; otherwise
// image is left as it was.
bool ScaleImage(DecodedImage& image, int width, int height) {
    if (!sizeAcceptable(width, height)) return false;
    std::lock_guard<std::recursive_timed_mutex> lock(imageLibraryMutex());
    startLocked();
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    bool ok = ilTexImage(ILuint(image.width), ILuint(image.height), 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, image.rgba.data()) == IL_TRUE &&
              iluScale(ILuint(width), ILuint(height), 1) == IL_TRUE;
    if (ok) {
        const ILubyte* data = ilGetData();
        const size_t bytesNeeded = size_t(width) * size_t(height) * 4;
        ok = data != nullptr && ilGetInteger(IL_IMAGE_WIDTH) == width && ilGetInteger(IL_IMAGE_HEIGHT) == height &&
             size_t(ilGetInteger(IL_IMAGE_SIZE_OF_DATA)) >= bytesNeeded;
        if (ok) {
            image.rgba.assign(data, data + bytesNeeded);
            image.width = width;
            image.height = height;
        }
    }
    ilDeleteImages(1, &id);
    while (ilGetError() != IL_NO_ERROR) {}
    return ok;
}

// Needs width ≥ image.width and height ≥ image.height. For example, 3×2 into 4×4 copies 12-byte
// rows to offsets 0 and 16 and leaves the rest zero.
void PadImage(DecodedImage& image, int width, int height) {
    std::vector<uint8_t> padded(size_t(width) * size_t(height) * 4, 0);
    const size_t rowBytes = size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&padded[size_t(y) * size_t(width) * 4], &image.rgba[size_t(y) * rowBytes], rowBytes);
    image.rgba = std::move(padded);
    image.width = width;
    image.height = height;
}

} // namespace Kest3
