#pragma once
// Decoding picture bytes: PNG and JPEG through their own codecs where those give the image library's
// bytes, everything else through the image library, whose every call runs under one process-wide lock
// (it is not thread-safe). No OpenGL here: the device uploads the result.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Kest3 {

// RGBA bytes, rows from the top of the picture.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Largest side and pixel count accepted before any decoding (absurd headers are refused up front).
constexpr int MaxImageSide = 16384;
constexpr int64_t MaxImagePixels = int64_t(64) * 1024 * 1024;

void StartImageLibrary();
// PNG or JPEG bytes (the magic decides). False for anything else or anything undecodable. DDS files
// never reach the library: its reader allocates whatever sizes a header claims; the device reads them.
bool DecodeImage(const uint8_t* bytes, size_t size, DecodedImage& out);
// The image library alone, without the codecs' own faster paths that DecodeImage tries first: what
// those are held against. `channels` is 4 for RGBA or 1 for luminance.
bool DecodeWithImageLibrary(const uint8_t* bytes, size_t size, int channels, DecodedImage& out);
// The "jpga" container: the colour part, with the alpha part's luminance as alpha when it decodes to
// the same size. False when the container or its colour part is unusable.
bool DecodeJpga(const uint8_t* bytes, size_t size, DecodedImage& out);
// The image library's bilinear scaling.
bool ScaleImage(DecodedImage& image, int width, int height);
// Enlarges the canvas with the picture at the upper left and transparent black elsewhere.
void PadImage(DecodedImage& image, int width, int height);
// Reads the pixel size from a PNG or JPEG header without decoding; false when none is found.
bool PeekImageSize(const uint8_t* bytes, size_t size, int& width, int& height);

} // namespace Kest3
