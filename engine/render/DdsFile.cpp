/*
 * Reads DirectDraw Surface data. ParseDds checks the 128-byte header, picks one of the DXT1/3/5 or
 * BGRA/BGRX/BGR layouts, and records where each mip level of each face lies, checking every level
 * against the file size. FlipDdsLevel turns a located level upside down in place, by rows, or for
 * block data by block rows plus the rows inside each block; DdsLevelsTurnByBlocks tells beforehand
 * whether that is exact. DecodeDdsLevel expands a level to RGBA bytes by the DXT palette and index
 * rules, rows from the top.
 */
#include "engine/render/DdsFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Kest3 {

namespace {

uint32_t readU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr uint32_t FlagMipMapCount = 0x20000;
constexpr uint32_t PixelAlpha = 0x1;
constexpr uint32_t PixelFourCC = 0x4;
constexpr uint32_t PixelRgb = 0x40;
constexpr uint32_t Caps2CubeMap = 0x200;
constexpr size_t HeaderBytes = 128;

// Packs the letters as the file stores them, so "DXT1" compares equal to the little-endian code
// read at pf+8.
uint32_t fourCC(const char* code) { return readU32(reinterpret_cast<const uint8_t*>(code)); }

bool choosePixelFormat(const uint8_t* pf, DdsFile& out) {
    const uint32_t flags = readU32(pf + 4);
    const uint32_t bits = readU32(pf + 12);
    // DXT1 stores a 4×4 block in 8 bytes; DXT3 and DXT5 add 8 bytes of alpha for 16.
    if (flags & PixelFourCC) {
        const uint32_t code = readU32(pf + 8);
        out.compressed = true;
        if (code == fourCC("DXT1")) { out.format = DdsFile::Dxt1; out.blockBytes = 8; return true; }
        if (code == fourCC("DXT3")) { out.format = DdsFile::Dxt3; out.blockBytes = 16; return true; }
        if (code == fourCC("DXT5")) { out.format = DdsFile::Dxt5; out.blockBytes = 16; return true; }
        return false;
    }
    // Uncompressed data is taken only as 32-bit, with or without alpha, or 24-bit without alpha;
    // anything else is Unsupported.
    if (!(flags & PixelRgb)) return false;
    out.compressed = false;
    if (bits == 32) {
        out.format = (flags & PixelAlpha) ? DdsFile::Bgra32 : DdsFile::Bgrx32;
        out.bytesPerPixel = 4;
        return true;
    }
    if (bits == 24 && !(flags & PixelAlpha)) {
        out.format = DdsFile::Bgr24;
        out.bytesPerPixel = 3;
        return true;
    }
    return false;
}

uint64_t levelBytes(const DdsFile& file, uint64_t w, uint64_t h) {
    // Partial blocks count whole: a 10 by 6 DXT1 level is 3 by 2 blocks, 48 bytes, while a 10 by 6
    // Bgr24 level is 180 bytes.
    if (file.compressed) return ((w + 3) / 4) * ((h + 3) / 4) * uint64_t(file.blockBytes);
    return w * h * uint64_t(file.bytesPerPixel);
}

// Swaps two rows of 4 pixels inside a block's index data: each row is `rowBits` wide starting at `base`.
void flipBlockRows(uint8_t* indices, int rowBits, int rows) {
    // Index data is at most 48 bits; work on it as one little-endian integer.
    const int bytes = rowBits * 4 / 8;
    uint64_t all = 0;
    // bytes is half of rowBits: rows of 8 bits give 4 bytes, 12 bits give 6 and 16 bits give 8,
    // read as one integer so rows move by shifting.
    for (int i = 0; i < bytes; ++i) all |= uint64_t(indices[i]) << (8 * i);
    const uint64_t mask = (uint64_t(1) << rowBits) - 1;
    uint64_t flipped = all;
    // Row r moves to rows-1-r and rows past `rows` keep their place. With rowBits 8 and rows 4,
    // bytes a b c d become d c b a; with rows 2 only the first two swap.
    for (int r = 0; r < rows; ++r) {
        const uint64_t row = (all >> (rowBits * r)) & mask;
        const int to = rows - 1 - r;
        flipped &= ~(mask << (rowBits * to));
        flipped |= row << (rowBits * to);
    }
    for (int i = 0; i < bytes; ++i) indices[i] = uint8_t(flipped >> (8 * i));
}

void flipBlock(DdsFile::Format format, uint8_t* block, int rows) {
    switch (format) {
    case DdsFile::Dxt1:
        // DXT1 colour indices fill bytes 4 to 7, 2 bits a pixel and 8 bits a row; the endpoint
        // colours stay.
        flipBlockRows(block + 4, 8, rows);
        break;
    case DdsFile::Dxt3:
        // DXT3 explicit alpha fills bytes 0 to 7 at 16 bits a row; the colour indices sit at bytes
        // 12 to 15.
        flipBlockRows(block, 16, rows);
        flipBlockRows(block + 12, 8, rows);
        break;
    case DdsFile::Dxt5:
        // The DXT5 alpha endpoints at bytes 0 and 1 stay; the 3-bit alpha indices fill bytes 2 to
        // 7 at 12 bits a row.
        flipBlockRows(block + 2, 12, rows);
        flipBlockRows(block + 12, 8, rows);
        break;
    default:
        break;
    }
}

void colour565(uint16_t c, uint8_t out[3]) {
    const int r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
    // Widens by repeating the top bits: 5-bit 31 becomes 255 and 16 becomes 132; 6-bit 63 becomes
    // 255.
    out[0] = uint8_t(r << 3 | r >> 2);
    out[1] = uint8_t(g << 2 | g >> 4);
    out[2] = uint8_t(b << 3 | b >> 2);
}

// The four colours of a DXT colour block; the three-colour mode (c0 <= c1) only exists in DXT1.
void blockPalette(const uint8_t* block, bool allowThreeColour, uint8_t palette[4][4]) {
    const uint16_t c0 = uint16_t(block[0] | block[1] << 8), c1 = uint16_t(block[2] | block[3] << 8);
    colour565(c0, palette[0]);
    colour565(c1, palette[1]);
    palette[0][3] = palette[1][3] = 255;
    const bool fourColours = c0 > c1 || !allowThreeColour;
    for (int k = 0; k < 3; ++k) {
        if (fourColours) {
            // Thirds between the endpoints: red channels 255 and 0 give 170 and 85.
            palette[2][k] = uint8_t((2 * palette[0][k] + palette[1][k]) / 3);
            palette[3][k] = uint8_t((palette[0][k] + 2 * palette[1][k]) / 3);
        } else {
            palette[2][k] = uint8_t((palette[0][k] + palette[1][k]) / 2);
            // Three-colour mode, reached only in DXT1 when c0 <= c1: index 2 is the midpoint and
            // index 3 is transparent black.
            palette[3][k] = 0;
        }
    }
    palette[2][3] = 255;
    palette[3][3] = fourColours ? 255 : 0;
}

void alphaPalette(uint8_t a0, uint8_t a1, uint8_t alphas[8]) {
    alphas[0] = a0;
    alphas[1] = a1;
    // Eight-value mode interpolates in sevenths: a0 70 and a1 0 give 60, 50, 40, 30, 20 and 10.
    if (a0 > a1) {
        for (int i = 1; i < 7; ++i) alphas[i + 1] = uint8_t(((7 - i) * a0 + i * a1) / 7);
    } else {
        // Six-value mode interpolates in fifths and adds fixed 0 and 255 as indices 6 and 7.
        for (int i = 1; i < 5; ++i) alphas[i + 1] = uint8_t(((5 - i) * a0 + i * a1) / 5);
        alphas[6] = 0;
        alphas[7] = 255;
    }
}

} // namespace

void DecodeDdsLevel(const DdsFile& file, int width, int height, const uint8_t* data, std::vector<uint8_t>& rgba) {
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
    if (!file.compressed) {
        const int bpp = file.bytesPerPixel;
        for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
            const uint8_t* p = data + i * size_t(bpp);
            // Blue is stored first, so bytes 2, 1 and 0 become red, green and blue.
            rgba[i * 4] = p[2];
            rgba[i * 4 + 1] = p[1];
            rgba[i * 4 + 2] = p[0];
            rgba[i * 4 + 3] = file.format == DdsFile::Bgra32 ? p[3] : 255;
        }
        return;
    }
    const int blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
    for (int by = 0; by < blocksHigh; ++by)
        for (int bx = 0; bx < blocksWide; ++bx) {
            const uint8_t* block = data + (size_t(by) * size_t(blocksWide) + size_t(bx)) * size_t(file.blockBytes);
            const uint8_t* colourBlock = file.format == DdsFile::Dxt1 ? block : block + 8;
            uint8_t palette[4][4];
            blockPalette(colourBlock, file.format == DdsFile::Dxt1, palette);
            uint8_t alphas[8];
            uint64_t alphaBits = 0;
            if (file.format == DdsFile::Dxt5) {
                alphaPalette(block[0], block[1], alphas);
                for (int i = 0; i < 6; ++i) alphaBits |= uint64_t(block[2 + i]) << (8 * i);
            }
            for (int py = 0; py < 4; ++py)
                for (int px = 0; px < 4; ++px) {
                    const int x = bx * 4 + px, y = by * 4 + py;
                    if (x >= width || y >= height) continue;
                    const int index = (colourBlock[4 + py] >> (2 * px)) & 3;
                    uint8_t* out = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                    for (int k = 0; k < 4; ++k) out[k] = palette[index][k];
                    // Two 4-bit alphas per byte, low nibble first; multiplying by 17 maps 15 to
                    // 255.
                    if (file.format == DdsFile::Dxt3) out[3] = uint8_t(((block[py * 2 + px / 2] >> (4 * (px & 1))) & 0xF) * 17);
                    if (file.format == DdsFile::Dxt5) out[3] = alphas[(alphaBits >> (3 * (py * 4 + px))) & 7];
                }
        }
}

DdsVerdict ParseDds(const uint8_t* bytes, size_t size, int maxSide, DdsFile& out) {
    if (size < 4 || std::memcmp(bytes, "DDS ", 4) != 0) return DdsVerdict::NotDds;
    // 128 bytes: the 4-byte magic plus the 124-byte header, whose fields are read at offsets from
    // header.
    if (size < HeaderBytes) return DdsVerdict::Malformed;
    const uint8_t* header = bytes + 4;
    const uint32_t flags = readU32(header + 4);
    const uint32_t height = readU32(header + 8);
    const uint32_t width = readU32(header + 12);
    const uint32_t mipCount = (flags & FlagMipMapCount) ? readU32(header + 24) : 1;
    const uint8_t* pixelFormat = header + 72;
    const uint32_t caps2 = readU32(header + 108);

    out = DdsFile{};
    if (!choosePixelFormat(pixelFormat, out)) return DdsVerdict::Unsupported;
    if (width < 1 || height < 1 || width > uint32_t(maxSide) || height > uint32_t(maxSide)) return DdsVerdict::Malformed;
    int maxLevels = 1;
    while ((std::max(width, height) >> maxLevels) > 0) ++maxLevels;
    // A mip count of 0 reads as one level.
    const uint32_t levels = std::max<uint32_t>(1, mipCount);
    if (levels > uint32_t(maxLevels)) return DdsVerdict::Malformed;

    out.cubeMap = (caps2 & Caps2CubeMap) != 0;
    out.mipCount = int(levels);
    const int faces = out.cubeMap ? 6 : 1;
    uint64_t offset = HeaderBytes;
    // Faces follow one another, each with its whole chain, and sides halve down to 1. An 8 by 8
    // DXT1 file with 4 levels needs 32, 8, 8 and 8 bytes after the header, 184 in all.
    for (int face = 0; face < faces; ++face) {
        uint64_t w = width, h = height;
        for (uint32_t level = 0; level < levels; ++level) {
            const uint64_t bytesInLevel = levelBytes(out, w, h);
            // Sums in 64 bits, so a huge declared level cannot wrap past the size check.
            if (offset + bytesInLevel > size) return DdsVerdict::Malformed;
            out.levels.push_back(DdsLevel{int(w), int(h), size_t(offset), size_t(bytesInLevel)});
            offset += bytesInLevel;
            w = std::max<uint64_t>(1, w / 2);
            h = std::max<uint64_t>(1, h / 2);
        }
    }
    return DdsVerdict::Accepted;
}

bool DdsLevelsTurnByBlocks(const DdsFile& file) {
    if (!file.compressed) return true;
    for (const DdsLevel& level : file.levels)
        if (level.height > 4 && level.height % 4 != 0) return false;
    return true;
}

void FlipDdsLevel(const DdsFile& file, int width, int height, uint8_t* data) {
    if (!file.compressed) {
        const size_t pitch = size_t(width) * size_t(file.bytesPerPixel);
        std::vector<uint8_t> row(pitch);
        // Swaps rows from both ends inward; the middle row of an odd height stays put.
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            std::memcpy(row.data(), data + pitch * top, pitch);
            std::memcpy(data + pitch * top, data + pitch * bottom, pitch);
            std::memcpy(data + pitch * bottom, row.data(), pitch);
        }
        return;
    }
    const int blocksWide = (width + 3) / 4;
    const int blocksHigh = (height + 3) / 4;
    const size_t pitch = size_t(blocksWide) * size_t(file.blockBytes);
    // A level shorter than a block keeps its rows at the top of the block.
    const int rowsInBlock = std::min(height, 4);
    // Rows inside each block are turned first, then block rows swap. A 2-row DXT1 level has one
    // block row, so only rows 0 and 1 swap, within each block.
    for (int by = 0; by < blocksHigh; ++by)
        for (int bx = 0; bx < blocksWide; ++bx)
            flipBlock(file.format, data + pitch * by + size_t(bx) * size_t(file.blockBytes), rowsInBlock);
    std::vector<uint8_t> row(pitch);
    for (int top = 0, bottom = blocksHigh - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), data + pitch * top, pitch);
        std::memcpy(data + pitch * top, data + pitch * bottom, pitch);
        std::memcpy(data + pitch * bottom, row.data(), pitch);
    }
}

} // namespace Kest3
