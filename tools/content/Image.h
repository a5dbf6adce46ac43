#pragma once
#include <cstdint>
#include <vector>

namespace qfcontent {

// Colours are 0xAARRGGBB, the way the game writes them.
using Argb = uint32_t;

constexpr Argb argb(int a, int r, int g, int b) {
    return (Argb(a & 255) << 24) | (Argb(r & 255) << 16) | (Argb(g & 255) << 8) | Argb(b & 255);
}
constexpr int alphaOf(Argb c) { return int(c >> 24); }
constexpr int redOf(Argb c) { return int((c >> 16) & 255); }
constexpr int greenOf(Argb c) { return int((c >> 8) & 255); }
constexpr int blueOf(Argb c) { return int(c & 255); }

// Mixes two colours channel by channel; t = 0 gives a, t = 1 gives b.
Argb mix(Argb a, Argb b, float t);

// A picture in straight (not premultiplied) RGBA, rows top to bottom, as PNG stores it.
class Image {
public:
    Image() = default;
    Image(int width, int height, Argb fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }

    Argb at(int x, int y) const;
    void set(int x, int y, Argb colour);
    // Composites `colour` over the pixel with its alpha scaled by `coverage` (0..1); outside pixels are ignored.
    void blend(int x, int y, Argb colour, float coverage = 1.0f);
    // Composites `src` with its top-left corner at (x, y).
    void draw(const Image& src, int x, int y);
    Image crop(int x, int y, int width, int height) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
};

} // namespace qfcontent
