// The codec's header needs FILE declared first.
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <vector>

#include "engine/render/CodecDecode.h"
#include "engine/render/ImageDecode.h"

namespace Kest3 {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void failOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

// Warnings (corrupt data, a premature end) are counted by the codec; the count refuses the result.
void printNothing(j_common_ptr) {}

struct JpegReader {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    bool created = false;
    ~JpegReader() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

// Runs between setjmp and the codec's longjmp: only plain values live here, so nothing is skipped.
CodecVerdict decodeRows(JpegReader& reader, const uint8_t* bytes, size_t size, int channels,
                        std::vector<uint8_t>& pixels, JDIMENSION& width, JDIMENSION& height) {
    jpeg_decompress_struct& info = reader.info;
    if (setjmp(reader.errors.jump)) return CodecVerdict::Broken;
    jpeg_create_decompress(&info);
    reader.created = true;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return CodecVerdict::Broken;
    // The image library turns colour into luminance by weights of its own, and CMYK by its own rules.
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const bool colour = info.jpeg_color_space == JCS_YCbCr || info.jpeg_color_space == JCS_RGB;
    if (!(grey || (colour && channels == 4))) return CodecVerdict::LeftToImageLibrary;
    info.out_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = info.output_width;
    height = info.output_height;
    if (width < 1 || height < 1 || width > JDIMENSION(MaxImageSide) || height > JDIMENSION(MaxImageSide) ||
        int64_t(width) * int64_t(height) > MaxImagePixels)
        return CodecVerdict::Broken;
    if (info.output_components != channels) return CodecVerdict::LeftToImageLibrary;
    const size_t pitch = size_t(width) * size_t(channels);
    pixels.resize(pitch * height);
    while (info.output_scanline < height) {
        JSAMPROW row = pixels.data() + pitch * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) return CodecVerdict::LeftToImageLibrary;
    }
    jpeg_finish_decompress(&info);
    return info.err->num_warnings == 0 ? CodecVerdict::Decoded : CodecVerdict::LeftToImageLibrary;
}

} // namespace

CodecVerdict DecodeJpegWithLibjpeg(const uint8_t* bytes, size_t size, int channels, DecodedImage& out) {
    if ((channels != 4 && channels != 1) || size == 0) return CodecVerdict::LeftToImageLibrary;
    JpegReader reader;
    reader.info.err = jpeg_std_error(&reader.errors.manager);
    reader.errors.manager.error_exit = failOnError;
    reader.errors.manager.output_message = printNothing;
    std::vector<uint8_t> pixels;
    JDIMENSION width = 0, height = 0;
    const CodecVerdict verdict = decodeRows(reader, bytes, size, channels, pixels, width, height);
    if (verdict != CodecVerdict::Decoded) return verdict;
    out.width = int(width);
    out.height = int(height);
    out.rgba = std::move(pixels);
    return CodecVerdict::Decoded;
}

} // namespace Kest3
