/*
 * Helpers that the end-to-end tests use to build the demo and read its files. Decoded PNG pictures
 * are cached per path together with the file's last write time, so repeated pixel and alpha
 * lookups decode each picture only once and decode it again only after the file changes. The other
 * helpers each work on their own input: the PNG size is read from the raw bytes, and UTF-16LE text
 * is unpacked from its byte-order mark onwards. Files are listed sorted, and credit lines are
 * taken from the "[credits]" block of a language file.
 */
#include "DemoFiles.h"

#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "support/ChildProcess.h"

namespace qfe2e {

std::optional<std::string> buildDemo(const std::filesystem::path& dir, std::string& failure) {
    // When QF_BINARY_DIR is unset, the builder is looked for below the current directory.
    const char* binaryDir = std::getenv("QF_BINARY_DIR");
    std::string builder = std::string(binaryDir ? binaryDir : ".") + "/tools/quenfold-demo-builder";
    qftest::ChildResult result = qftest::runProgram(builder, {dir.string()}, {}, dir.string(), 60000);
    // The build counts as failed when the builder did not exit by itself, for instance on a
    // timeout, or when it exited with a non-zero status.
    if (!result.exited || result.status != 0) {
        failure = builder + " failed (" + (result.timedOut ? "timed out" : "status " + std::to_string(result.status)) +
                  "):\n" + result.output;
        return std::nullopt;
    }
    return result.output;
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

namespace {

struct DecodedPng {
    std::filesystem::file_time_type written;
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // empty when the file could not be read
    std::vector<uint8_t> alpha;
};

// Reads the whole picture in `format` into `pixels`; false when libpng cannot.
bool readPng(const std::filesystem::path& path, png_uint_32 format, std::vector<uint8_t>& pixels, int& width,
             int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // This reads only the header. The format is set after it and before PNG_IMAGE_SIZE, so the
    // buffer is sized for the requested layout and not for the file's own layout.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = format;
    pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 asks libpng for tightly packed rows, which is the layout pngPixel and
    // pngAlpha index into.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return false;
    width = int(image.width);
    height = int(image.height);
    return true;
}

// A picture is decoded once and kept while its file stays as it was: the playthrough looks up
// thousands of pixels of the same few layers, and decoding per pixel cost it minutes.
const DecodedPng& decodedPng(const std::filesystem::path& path) {
    static std::mutex guard;
    static std::map<std::filesystem::path, DecodedPng> decoded;
    std::error_code error;
    // The error_code form keeps a missing file from throwing. A missing file then leaves the cache
    // entry empty further down.
    const auto written = std::filesystem::last_write_time(path, error);
    std::lock_guard lock(guard);
    // operator[] inserts an empty entry for a path seen for the first time. An empty entry never
    // counts as a hit, so a picture that failed to decode is tried again on the next call.
    DecodedPng& entry = decoded[path];
    if (!entry.rgb.empty() && entry.written == written) return entry;
    // The entry is reset before decoding, so a failed read leaves it with empty pixel buffers and
    // zero size.
    entry = DecodedPng{written, 0, 0, {}, {}};
    // The colours as libpng gives them without their alpha, as the checks have always compared them;
    // the alpha apart, for checks that must know where a picture lets what is beneath show through.
    std::vector<uint8_t> rgb, grey;
    int width = 0, height = 0;
    // The file is decoded twice: once as RGB for the colours and once as grey plus alpha, only to
    // take the alpha.
    if (error || !readPng(path, PNG_FORMAT_RGB, rgb, width, height) ||
        !readPng(path, PNG_FORMAT_GA, grey, width, height))
        return entry;
    entry.width = width;
    entry.height = height;
    entry.rgb = std::move(rgb);
    entry.alpha.resize(grey.size() / 2);
    // Grey-alpha data has two bytes per pixel with the alpha second. For example, a 4×2 picture
    // gives 16 bytes, and alpha[i] is byte 2i+1.
    for (std::size_t i = 0; i < entry.alpha.size(); ++i) entry.alpha[i] = grey[i * 2 + 1];
    return entry;
}

} // namespace

std::optional<uint32_t> pngPixel(const std::filesystem::path& path, int x, int y) {
    const DecodedPng& image = decodedPng(path);
    if (image.rgb.empty() || x < 0 || y < 0 || x >= image.width || y >= image.height) return std::nullopt;
    // Rows are packed three bytes per pixel. For a picture 10 wide, pixel (2, 1) starts at
    // (1*10+2)*3 = 36.
    const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

std::optional<uint8_t> pngAlpha(const std::filesystem::path& path, int x, int y) {
    const DecodedPng& image = decodedPng(path);
    if (image.alpha.empty() || x < 0 || y < 0 || x >= image.width || y >= image.height) return std::nullopt;
    return image.alpha[size_t(y) * size_t(image.width) + size_t(x)];
}

std::optional<std::pair<int, int>> pngSize(const std::string& bytes) {
    // At least 24 bytes are needed: the 8-byte signature, the first chunk's 4-byte length, the
    // 4-byte "IHDR" type, then width and height.
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto be32 = [&](size_t at) {
        return int((uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
                   (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3])));
    };
    // Width and height are big-endian 32-bit values at offsets 16 and 20.
    return std::make_pair(be32(16), be32(20));
}

std::optional<std::u16string> utf16LeText(const std::string& bytes) {
    // The text must be even in length and start with the bytes 0xFF 0xFE. Anything else gives
    // none.
    if (bytes.size() < 2 || bytes.size() % 2 != 0 || uint8_t(bytes[0]) != 0xFF || uint8_t(bytes[1]) != 0xFE)
        return std::nullopt;
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text.push_back(char16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)));
    return text;
}

std::vector<std::string> listFiles(const std::filesystem::path& dir) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), dir).string());
    // Sorting makes the list independent of the order in which the directory is iterated.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::u16string> creditLines(const std::u16string& text) {
    std::u16string clean;
    for (char16_t c : text)
        if (c != u'\r') clean.push_back(c);
    size_t at = clean.find(u"\n[credits]\n");
    if (at == std::u16string::npos) return {};
    // 11 is the length of "\n[credits]\n", so reading resumes just after the marker.
    at += 11;
    auto through = [&](char16_t c) {
        size_t found = clean.find(c, at);
        at = found == std::u16string::npos ? clean.size() : found + 1;
    };
    auto upTo = [&](char16_t c) {
        size_t found = clean.find(c, at);
        std::u16string piece = clean.substr(at, found == std::u16string::npos ? std::u16string::npos : found - at);
        at = found == std::u16string::npos ? clean.size() : found + 1;
        return piece;
    };
    through(u'>');
    // The count is whatever lies between the first '>' and the next '^'. Its digits are collected
    // with everything else ignored. A leading '-' after spaces yields no lines.
    std::u16string countText = upTo(u'^');
    size_t first = countText.find_first_not_of(u' ');
    int count = 0;
    bool negative = first != std::u16string::npos && countText[first] == u'-';
    for (char16_t c : countText)
        if (c >= u'0' && c <= u'9') count = count * 10 + (c - u'0');
    std::vector<std::u16string> lines;
    // For example, "\n[credits]\n>2^\n>A^\n>B^" gives count 2 and the lines "A" and "B". The loop
    // also stops early when the text runs out before count lines are read.
    for (int i = 0; !negative && i < count && at < clean.size(); ++i) {
        through(u'>');
        lines.push_back(upTo(u'^'));
    }
    return lines;
}

} // namespace qfe2e
