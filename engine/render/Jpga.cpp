#include "engine/render/Jpga.h"

#include <cstring>

namespace Kest3 {

bool IsJpga(const uint8_t* bytes, size_t size) {
    return size >= 4 && std::memcmp(bytes, "jpga", 4) == 0;
}

bool SplitJpga(const uint8_t* bytes, size_t size, JpgaParts& out) {
    out = JpgaParts{};
    if (!IsJpga(bytes, size) || size < 8) return false;
    // Bit 30 of the size is a flag of the exporter, not part of the size.
    const uint32_t colourEnd =
        (uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24) & ~(1u << 30);
    if (colourEnd > 0 && colourEnd < 8) return false;
    if (colourEnd == 0 || colourEnd >= size) {
        out.colour = bytes + 8;
        out.colourSize = size - 8;
        return out.colourSize > 0;
    }
    out.colour = bytes + 8;
    out.colourSize = colourEnd - 8;
    out.alpha = bytes + colourEnd;
    out.alphaSize = size - colourEnd;
    return out.colourSize > 0;
}

} // namespace Kest3
