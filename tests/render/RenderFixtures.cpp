/*
 * Builds fixture picture files in memory and returns their bytes: PNG through the content library,
 * JPEG through DevIL by way of a temporary file, hand-written DDS files (uncompressed BGRA or
 * DXT1/DXT5 blocks), and the jpga container. Pixels come in as ARGB words, row-major from the top,
 * often made by quadrants. The DDS writers share ddsHeader and put32, so every field is stored
 * little-endian. The callers write the returned strings to disk themselves.
 */
#include "RenderFixtures.h"

#include <IL/il.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/Image.h"
#include "content/PngWriter.h"

namespace rtest {

// Rows run from the top, row-major, and each side splits at its half rounded down, so a width of 5
// gives 2 left columns and 3 right ones.
std::vector<uint32_t> quadrants(int width, int height, uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, bottom = y >= height / 2;
            pixels[size_t(y) * width + x] = bottom ? (right ? br : bl) : (right ? tr : tl);
        }
    return pixels;
}

std::string pngFile(int width, int height, const std::vector<uint32_t>& argb) {
    qfcontent::Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.set(x, y, argb[size_t(y) * size_t(width) + size_t(x)]);
    return qfcontent::encodePng(picture);
}

std::string jpegFile(int width, int height, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgb[i * 3] = uint8_t(argb[i] >> 16);
        rgb[i * 3 + 1] = uint8_t(argb[i] >> 8);
        rgb[i * 3 + 2] = uint8_t(argb[i]);
    }
    // DevIL is set up once per process, on the first JPEG asked for.
    static bool started = false;
    if (!started) {
        ilInit();
        started = true;
    }
    ILuint id = 0;
    ilGenImages(1, &id);
    ilBindImage(id);
    ilTexImage(ILuint(width), ILuint(height), 1, 3, IL_RGB, IL_UNSIGNED_BYTE, rgb.data());
    // The rows above are top first.
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    ilSetInteger(IL_JPG_QUALITY, 99);
    // The process id in the name keeps test processes running side by side from sharing a file,
    // and the overwrite switch lets ilSave replace a file left behind.
    const std::string path = (std::filesystem::temp_directory_path() / ("qf_render_fixture_" + std::to_string(::getpid()) + ".jpg")).string();
    ilEnable(IL_FILE_OVERWRITE);
    ilSave(IL_JPG, path.c_str());
    ilDeleteImages(1, &id);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

namespace {

// Stores v with its lowest byte first, as every DDS and jpga field here is stored.
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

// Writes the standard DDS header after the magic: a 124-byte header with height, width and one
// level, then a 32-byte pixel format that gives either a FourCC code or 32-bit masks for red,
// green, blue and alpha.
std::string ddsHeader(int width, int height, bool fourCC, const char* code, uint32_t pixelFlags, uint32_t bits) {
    std::string out = "DDS ";
    put32(out, 124);
    put32(out, 0x1 | 0x2 | 0x4 | 0x1000);
    put32(out, uint32_t(height));
    put32(out, uint32_t(width));
    put32(out, 0);
    put32(out, 0);
    put32(out, 1);
    for (int i = 0; i < 11; ++i) put32(out, 0);
    put32(out, 32);
    put32(out, fourCC ? 0x4 : pixelFlags);
    out.append(fourCC ? code : "\0\0\0\0", 4);
    put32(out, bits);
    put32(out, 0x00FF0000);
    put32(out, 0x0000FF00);
    put32(out, 0x000000FF);
    put32(out, 0xFF000000);
    put32(out, 0x1000);
    for (int i = 0; i < 4; ++i) put32(out, 0);
    return out;
}

uint16_t to565(uint32_t argb) {
    // Keeps the top 5, 6 and 5 bits of red, green and blue, so 0xFFFF8000 gives 0x1F, 0x20 and 0,
    // which packs to 0xFC00.
    return uint16_t(((argb >> 19) & 0x1F) << 11 | ((argb >> 10) & 0x3F) << 5 | ((argb >> 3) & 0x1F));
}

} // namespace

std::string ddsBgraFile(int width, int height, const std::vector<uint32_t>& argb) {
    std::string out = ddsHeader(width, height, false, nullptr, 0x40 | 0x1, 32);
    for (uint32_t p : argb) put32(out, p);  // little-endian ARGB is B, G, R, A
    return out;
}

std::string ddsBlockFile(int width, int height, const std::vector<uint32_t>& argb, bool dxt5) {
    std::string out = ddsHeader(width, height, true, dxt5 ? "DXT5" : "DXT1", 0, 0);
    // Block counts round up, so a side of 6 gives 2 blocks. Each block is 8 colour bytes, and DXT5
    // puts 8 alpha bytes in front of them. Both alpha ends in those bytes hold the pixel's alpha,
    // and the zero indices pick the first end.
    for (int by = 0; by < (height + 3) / 4; ++by)
        for (int bx = 0; bx < (width + 3) / 4; ++bx) {
            const uint32_t c = argb[size_t(by * 4) * width + size_t(bx * 4)];
            if (dxt5) {
                out.push_back(char(c >> 24));
                out.push_back(char(c >> 24));
                out.append(6, '\0');
            }
            const uint16_t c565 = to565(c);
            // c0 > c1 keeps DXT1 in its opaque four-colour mode; index 0 everywhere picks c0.
            const uint16_t c0 = c565 == 0 ? 1 : c565, c1 = c565 == 0 ? 0 : uint16_t(c565 - 1);
            out.push_back(char(c0 & 0xFF));
            out.push_back(char(c0 >> 8));
            out.push_back(char(c1 & 0xFF));
            out.push_back(char(c1 >> 8));
            out.append(4, '\0');
        }
    return out;
}

std::string jpgaFile(const std::string& colour, const std::string& alpha) {
    std::string out = "jpga";
    // The word after the magic is the offset of the alpha bytes, which is 4 + 4 + the colour
    // length, so 1000 colour bytes give 1008. A value of 0 marks a file with no alpha.
    put32(out, alpha.empty() ? 0 : uint32_t(8 + colour.size()));
    return out + colour + alpha;
}

} // namespace rtest
