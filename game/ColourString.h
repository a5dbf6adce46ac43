#pragma once
#include <cstdint>
#include <string_view>

namespace RUV {

// A colour written in a story line, dialog script or scene: hexadecimal, six digits RRGGBB (made
// opaque) or eight digits AARRGGBB. A string of five characters or fewer gives the default text
// colour. Reading stops at the first character that is not a hexadecimal digit, so "FF00zz" reads
// as 0xFF; beyond eight digits only the last eight count. Returns ARGB.
uint32_t ParseColourString(std::string_view text);

} // namespace RUV
