#pragma once
#include <string>

#include "content/Image.h"

namespace qfcontent {

// The ways a PNG can store a picture besides 8-bit RGBA, for fixtures that hold a reader to all of
// them. Grey layouts take the red channel; 16-bit layouts give every sample a low byte of its own, so
// a reader that scales instead of dropping it shows.
enum class PngLayout { Rgba8, Rgb8, Palette8, PaletteWithAlpha, Palette4, Grey8, GreyAlpha8, Grey2, Rgba16, Rgb16, Grey16 };

// Empty when the layout cannot hold the picture (a palette of more than 16 or 256 colours). A `gamma`
// above zero is written as the file's gamma chunk (the pixels stay as they are).
std::string encodePngAs(const Image& image, PngLayout layout, bool interlaced, double gamma = 0.0);

} // namespace qfcontent
