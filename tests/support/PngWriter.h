#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qftest {

// Encodes RGBA pixels (0xAARRGGBB, rows from the top) as a PNG file image: 8-bit RGBA, no filter,
// stored (uncompressed) deflate blocks. Enough for small fixture pictures without a zlib dependency.
std::string encodePng(int width, int height, const std::vector<uint32_t>& argb);

// A width x height picture of one colour.
std::string solidPng(int width, int height, uint32_t argb);

} // namespace qftest
