/*
 * Encodes an Image as PNG in a chosen storage layout. shapeOf maps each layout to a libpng colour
 * type, bit depth and sample count. encodePngAs builds a palette when needed and packs every row
 * itself, then writeRows passes the finished rows to libpng in one png_write_png call. An empty
 * picture, too many palette colours or a libpng error gives an empty string.
 */
#include "content/PngLayouts.h"

#include <png.h>

#include <map>
#include <vector>

#include "content/PngStringOutput.h"

namespace qfcontent {
namespace {

struct Shape {
    int colourType;
    int bitDepth;
    int channels; // samples per pixel as stored
};

Shape shapeOf(PngLayout layout) {
    switch (layout) {
    case PngLayout::Rgba8: return {PNG_COLOR_TYPE_RGBA, 8, 4};
    case PngLayout::Rgb8: return {PNG_COLOR_TYPE_RGB, 8, 3};
    case PngLayout::Palette8:
    case PngLayout::PaletteWithAlpha: return {PNG_COLOR_TYPE_PALETTE, 8, 1};
    case PngLayout::Palette4: return {PNG_COLOR_TYPE_PALETTE, 4, 1};
    case PngLayout::Grey8: return {PNG_COLOR_TYPE_GRAY, 8, 1};
    case PngLayout::GreyAlpha8: return {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2};
    case PngLayout::Grey2: return {PNG_COLOR_TYPE_GRAY, 2, 1};
    case PngLayout::Rgba16: return {PNG_COLOR_TYPE_RGBA, 16, 4};
    case PngLayout::Rgb16: return {PNG_COLOR_TYPE_RGB, 16, 3};
    case PngLayout::Grey16: return {PNG_COLOR_TYPE_GRAY, 16, 1};
    }
    // Reached only for a value outside the enumerators, and falls back to 8-bit RGBA.
    return {PNG_COLOR_TYPE_RGBA, 8, 4};
}

// The samples of one pixel in the layout's order: RGBA, RGB, grey+alpha or grey.
std::vector<int> samplesOf(Argb colour, const Shape& shape) {
    switch (shape.channels) {
    case 4: return {redOf(colour), greenOf(colour), blueOf(colour), alphaOf(colour)};
    case 3: return {redOf(colour), greenOf(colour), blueOf(colour)};
    // Grey layouts take the red channel as the level.
    case 2: return {redOf(colour), alphaOf(colour)};
    default: return {redOf(colour)};
    }
}

// Packs one row of palette indexes or grey levels of fewer than 8 bits, first pixel in the high bits.
void packLowDepth(std::vector<uint8_t>& row, const std::vector<int>& values, int bitDepth) {
    // Shifts put the first pixel highest. Depth 4 packs two values per byte at shifts 4 and 0, and
    // depth 2 packs four at 6, 4, 2 and 0. Values are ORed in, so the row must start zeroed.
    const int perByte = 8 / bitDepth;
    for (size_t i = 0; i < values.size(); ++i)
        row[i / size_t(perByte)] |= uint8_t(values[i] << (8 - bitDepth * (int(i % size_t(perByte)) + 1)));
}

// Kept apart from the preparation so that no local is live across the codec's longjmp.
std::string writeRows(int width, int height, const Shape& shape, bool interlaced, double gamma, bool paletteAlpha,
                      const std::vector<png_color>& colours, const std::vector<png_byte>& alphas,
                      std::vector<std::vector<uint8_t>>& rows) {
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows) rowPointers.push_back(row.data());
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error; the structs are freed and an empty string returned.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    writePngInto(png, out);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), shape.bitDepth, shape.colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (gamma > 0) png_set_gAMA(png, info, gamma);
    if (!colours.empty()) {
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
        // Palette entries get alpha through a tRNS chunk only for PaletteWithAlpha.
        if (paletteAlpha) png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    }
    png_set_rows(png, info, rowPointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

std::string encodePngAs(const Image& image, PngLayout layout, bool interlaced, double gamma) {
    if (image.empty()) return {};
    const Shape shape = shapeOf(layout);
    const bool palette = shape.colourType == PNG_COLOR_TYPE_PALETTE;
    std::map<Argb, int> indexes;
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    if (palette) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Palette8 and Palette4 force every colour opaque, so pixels that differ only in
                // alpha share an entry. Indexes follow first-seen order, row by row.
                const Argb c = layout == PngLayout::PaletteWithAlpha ? image.at(x, y) : (image.at(x, y) | 0xFF000000u);
                if (indexes.emplace(c, int(colours.size())).second) {
                    colours.push_back({png_byte(redOf(c)), png_byte(greenOf(c)), png_byte(blueOf(c))});
                    alphas.push_back(png_byte(alphaOf(c)));
                }
            }
        // Palette4 allows 16 entries and the 8-bit palettes 256; more colours give an empty
        // string.
        if (colours.size() > (size_t(1) << shape.bitDepth)) return {};
    }

    std::vector<std::vector<uint8_t>> rows(size_t(image.height()));
    // Rounded up to whole bytes: width 5 at 4 bits with one sample is (20 + 7) / 8 = 3 bytes, and
    // 16-bit RGBA takes 8 bytes per pixel.
    const size_t rowBytes = (size_t(image.width()) * size_t(shape.channels) * size_t(shape.bitDepth) + 7) / 8;
    for (int y = 0; y < image.height(); ++y) {
        std::vector<uint8_t>& row = rows[size_t(y)];
        row.assign(rowBytes, 0);
        std::vector<int> lowDepth;
        for (int x = 0; x < image.width(); ++x) {
            const Argb c = image.at(x, y);
            if (palette) {
                // Uses the same opacity rule as the palette pass, so the lookup finds every
                // pixel's entry.
                lowDepth.push_back(indexes.at(layout == PngLayout::PaletteWithAlpha ? c : (c | 0xFF000000u)));
                continue;
            }
            if (shape.bitDepth < 8) {
                // Keeps the top bits of red: at 2 bits, 200 >> 6 = 3.
                lowDepth.push_back(redOf(c) >> (8 - shape.bitDepth));
                continue;
            }
            const std::vector<int> samples = samplesOf(c, shape);
            for (size_t s = 0; s < samples.size(); ++s) {
                const size_t at = size_t(x) * size_t(shape.channels) + s;
                if (shape.bitDepth == 8) {
                    row[at] = uint8_t(samples[s]);
                } else {
                    row[at * 2] = uint8_t(samples[s]);
                    // A 16-bit sample holds the 8-bit value in its high byte. The low byte is
                    // computed from the sample, column and channel and wrapped to 8 bits: red 200
                    // at column 1 gives 1400 + 31 = 1431, stored as 151.
                    row[at * 2 + 1] = uint8_t(samples[s] * 7 + x * 31 + int(s) * 13);
                }
            }
        }
        if (!lowDepth.empty()) packLowDepth(row, lowDepth, shape.bitDepth);
    }

    return writeRows(image.width(), image.height(), shape, interlaced, gamma, layout == PngLayout::PaletteWithAlpha,
                     colours, alphas, rows);
}

} // namespace qfcontent
