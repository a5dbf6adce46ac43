/*
 * Compresses an Image to an in-memory JPEG with libjpeg. Each scanline takes the first one or
 * three bytes of every RGBA pixel, so alpha is dropped and grey output uses red. An empty picture
 * gives an empty string.
 */
#include "content/JpegWriter.h"

// The codec's header needs FILE declared first.
#include <cstdio>

#include <jpeglib.h>

#include <cstdlib>
#include <vector>

namespace qfcontent {

std::string encodeJpeg(const Image& image, const JpegOptions& options) {
    if (image.empty()) return {};
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = options.grey ? 1 : 3;
    info.in_color_space = options.grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults are chosen from in_color_space, so this call must follow it and come before the
    // quality, progression and sampling overrides.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.progressive) jpeg_simple_progression(&info);
    // The defaults sample luma at 2x2 against 1x1 chroma; setting luma to 1x1 as well gives 4:4:4.
    if (options.fullChroma && !options.grey) {
        info.comp_info[0].h_samp_factor = 1;
        info.comp_info[0].v_samp_factor = 1;
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(image.width()) * size_t(info.input_components));
    while (info.next_scanline < info.image_height) {
        const uint8_t* rgba = image.rgba().data() + size_t(info.next_scanline) * size_t(image.width()) * 4;
        for (int x = 0; x < image.width(); ++x)
            for (int c = 0; c < info.input_components; ++c) row[size_t(x * info.input_components + c)] = rgba[x * 4 + c];
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The library's output buffer is copied into the result and then released with free.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

} // namespace qfcontent
