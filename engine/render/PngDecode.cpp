/*
 * Decodes a PNG held in memory with libpng into 8-bit rows of one channel (grey) or four (RGBA).
 * DecodePngWithLibpng builds the reader with callbacks that longjmp on errors and note warnings in
 * the same PngSource that feeds the bytes; decodeRows then reads the header, checks the size,
 * picks transformations and reads every row. Broken marks data that cannot be a valid image;
 * LeftToImageLibrary hands the file back for layouts or warnings this path does not handle.
 */
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "engine/render/CodecDecode.h"
#include "engine/render/ImageDecode.h"

namespace Kest3 {

namespace {

struct PngSource {
    const uint8_t* bytes;
    size_t size;
    size_t offset;
    bool warned;
};

void readFromMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // offset never passes size, so the subtraction cannot wrap: with size 100, offset 96 and
    // length 8, 8 > 4 and the read fails, ending the decode as Broken; an empty buffer fails its
    // first read the same way.
    if (length > source->size - source->offset) png_error(png, "read past the end");
    std::memcpy(data, source->bytes + source->offset, length);
    source->offset += length;
}

void failOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void noteWarning(png_structp png, png_const_charp) {
    static_cast<PngSource*>(png_get_error_ptr(png))->warned = true;
}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // info is handed over only once created, so a reader whose png_create_info_struct failed is
    // still cleaned up.
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Chooses the transformations that give the image library's bytes; false for the layouts it
// converts by rules of its own (grey from colour, alpha dropped into luminance).
bool chooseTransforms(png_structp png, png_infop info, int channels) {
    const int colourType = png_get_color_type(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (channels == 1) {
        if (colourType != PNG_COLOR_TYPE_GRAY || transparency) return false;
    } else {
        // Palettes and tRNS expand to full colour with alpha, grey is widened to RGB, and an
        // opaque 0xFF alpha is appended where the file has none, so every pixel ends as four
        // bytes.
        png_set_expand(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Lets png_read_image return interlaced images already assembled.
    png_set_interlace_handling(png);
    return true;
}

// Runs between setjmp and the codec's longjmp: only plain values live here, so nothing is skipped.
CodecVerdict decodeRows(PngReader& reader, PngSource& source, int channels, std::vector<uint8_t>& pixels,
                        std::vector<png_bytep>& rows, png_uint_32& width, png_uint_32& height) {
    png_structp png = reader.png;
    png_infop info = reader.info;
    if (setjmp(png_jmpbuf(png))) return CodecVerdict::Broken;
    png_set_read_fn(png, &source, readFromMemory);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (width < 1 || height < 1 || width > png_uint_32(MaxImageSide) || height > png_uint_32(MaxImageSide) ||
        int64_t(width) * int64_t(height) > MaxImagePixels)
        return CodecVerdict::Broken;
    if (!chooseTransforms(png, info, channels)) return CodecVerdict::LeftToImageLibrary;
    // Recomputes row bytes and depth after the transformations for the check below: width 10 with
    // four channels must give 40 bytes per row.
    png_read_update_info(png, info);
    const size_t pitch = size_t(width) * size_t(channels);
    if (png_get_rowbytes(png, info) != pitch || png_get_bit_depth(png, info) != 8) return CodecVerdict::LeftToImageLibrary;
    pixels.resize(pitch * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.data() + pitch * y;
    // The chunks after the picture are not read: the image library takes a file whose end is cut off
    // once the picture itself is whole.
    png_read_image(png, rows.data());
    return source.warned ? CodecVerdict::LeftToImageLibrary : CodecVerdict::Decoded;
}

} // namespace

CodecVerdict DecodePngWithLibpng(const uint8_t* bytes, size_t size, int channels, DecodedImage& out) {
    if (channels != 4 && channels != 1) return CodecVerdict::LeftToImageLibrary;
    PngSource source{bytes, size, 0, false};
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, failOnError, noteWarning);
    if (!reader.png) return CodecVerdict::LeftToImageLibrary;
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info) return CodecVerdict::LeftToImageLibrary;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0, height = 0;
    const CodecVerdict verdict = decodeRows(reader, source, channels, pixels, rows, width, height);
    if (verdict != CodecVerdict::Decoded) return verdict;
    out.width = int(width);
    out.height = int(height);
    out.rgba = std::move(pixels);
    return CodecVerdict::Decoded;
}

} // namespace Kest3
