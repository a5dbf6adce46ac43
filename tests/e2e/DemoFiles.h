#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qfe2e {

// Builds the demo game into `dir` with the project's builder; returns its console output, or none when
// it failed (the output then goes to `failure`).
std::optional<std::string> buildDemo(const std::filesystem::path& dir, std::string& failure);

std::string readBytes(const std::filesystem::path& path);
// The colour of one pixel of a PNG file, 0xRRGGBB; none when unreadable or outside the picture.
std::optional<uint32_t> pngPixel(const std::filesystem::path& path, int x, int y);
// The opacity (0 to 255) of one pixel of a PNG file; none when unreadable or outside the picture.
std::optional<uint8_t> pngAlpha(const std::filesystem::path& path, int x, int y);
// Width and height from a PNG's signature and IHDR chunk.
std::optional<std::pair<int, int>> pngSize(const std::string& bytes);
// The 16-bit units after a little-endian byte-order mark; none without the mark or with an odd length.
std::optional<std::u16string> utf16LeText(const std::string& bytes);
// Every regular file below `dir`, relative to it, sorted.
std::vector<std::string> listFiles(const std::filesystem::path& dir);

// The credit lines of a language file text, read the way the front end reads its "[credits]" block.
std::vector<std::u16string> creditLines(const std::u16string& text);

} // namespace qfe2e
