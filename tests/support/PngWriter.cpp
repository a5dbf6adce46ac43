/*
 * Builds a minimal PNG in memory. Pixels are reordered into RGBA rows, each prefixed with filter
 * byte zero, then wrapped in a zlib stream of stored deflate blocks with an Adler-32 trailer. The
 * stream is framed as IHDR, IDAT and IEND chunks, each carrying its own CRC-32.
 */
#include "support/PngWriter.h"

#include <algorithm>
#include <array>

namespace qftest {
namespace {

// Standard CRC-32 over data from index from to the end; the lookup table is built once, on the
// first call.
uint32_t crc32(const std::string& data, std::size_t from) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) c = table[(c ^ static_cast<uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

void chunk(std::string& out, const char* type, const std::string& body) {
    put32(out, static_cast<uint32_t>(body.size()));
    // The CRC covers the type and body but not the length field, which is why start is taken after
    // put32.
    const std::size_t start = out.size();
    out.append(type, 4);
    out += body;
    put32(out, crc32(out, start));
}

} // namespace

std::string encodePng(int width, int height, const std::vector<uint32_t>& argb) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            // argb must hold width * height values, read row by row; input is 0xAARRGGBB, so red
            // comes from bits 16-23 and alpha moves to the end of each RGBA quad.
            const uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
            raw.push_back(static_cast<char>(p >> 16));
            raw.push_back(static_cast<char>(p >> 8));
            raw.push_back(static_cast<char>(p));
            raw.push_back(static_cast<char>(p >> 24));
        }
    }
    std::string z = "\x78\x01";
    std::size_t pos = 0;
    // do-while emits one empty final block even when there are no pixel bytes.
    do {
        // Stored blocks hold at most 65535 bytes; e.g. 200 x 100 pixels give 100 x 801 = 80100 raw
        // bytes, split into blocks of 65535 and 14565.
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
        // The first block byte marks the final block; the length follows low byte first, then its
        // one's complement.
        z.push_back(pos + len == raw.size() ? 1 : 0);
        z.push_back(static_cast<char>(len & 0xFF));
        z.push_back(static_cast<char>(len >> 8));
        z.push_back(static_cast<char>(~len & 0xFF));
        z.push_back(static_cast<char>((~len >> 8) & 0xFF));
        z.append(raw, pos, len);
        pos += len;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, appended big-endian after the blocks.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, b << 16 | a);

    std::string ihdr;
    put32(ihdr, static_cast<uint32_t>(width));
    put32(ihdr, static_cast<uint32_t>(height));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, no filter, no interlace

    std::string out("\x89PNG\r\n\x1a\n", 8);
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", "");
    return out;
}

std::string solidPng(int width, int height, uint32_t argb) {
    return encodePng(width, height, std::vector<uint32_t>(static_cast<std::size_t>(width) * height, argb));
}

} // namespace qftest
