/*
 * Encodes an Image as an 8-bit RGBA PNG held in a std::string, and writePng saves those bytes to a
 * file. writePngInto routes libpng's output through appendToString, so every chunk libpng emits is
 * appended to the caller's string. libpng reports errors by long-jumping back to the setjmp, where
 * both structures are freed and an empty string is returned. An empty result therefore means
 * failure, and writePng checks for it.
 */
#include "content/PngWriter.h"

#include <png.h>

#include <vector>

#include "content/Files.h"
#include "content/PngStringOutput.h"

namespace qfcontent {
namespace {

void appendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// The output lives in memory, so there is nothing to flush.
void flushNothing(png_structp) {}

} // namespace

void writePngInto(png_structp png, std::string& out) { png_set_write_fn(png, &out, appendToString, flushNothing); }

std::string encodePng(const Image& image) {
    std::string out;
    // An empty image gives an empty string, which writePng reports as a failed write.
    if (image.empty()) return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    // setjmp returns non-zero when libpng jumps back after an error; a partly written `out` is
    // discarded by returning {} instead.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    writePngInto(png, out);
    // Level 6 of zlib: the builder runs on every build, and the best levels cost several times more.
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Each row pointer points into the image's own RGBA buffer at 4 bytes per pixel, so for width
    // 3, row 2 starts 24 bytes in.
    std::vector<png_bytep> rows(size_t(image.height()));
    for (int y = 0; y < image.height(); ++y)
        rows[size_t(y)] = const_cast<png_bytep>(image.rgba().data() + size_t(y) * size_t(image.width()) * 4);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool writePng(const std::filesystem::path& path, const Image& image) {
    std::string bytes = encodePng(image);
    return !bytes.empty() && writeFile(path, bytes);
}

} // namespace qfcontent
