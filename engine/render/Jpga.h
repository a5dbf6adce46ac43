#pragma once
// The "jpga" container: a colour image (JPEG) followed by an optional image whose luminance is alpha.
#include <cstddef>
#include <cstdint>

namespace Kest3 {

struct JpgaParts {
    const uint8_t* colour = nullptr;
    size_t colourSize = 0;
    const uint8_t* alpha = nullptr;  // nullptr when there is no alpha part
    size_t alphaSize = 0;
};

bool IsJpga(const uint8_t* bytes, size_t size);
// False for an invalid container (a colour-part size below 8 other than 0).
bool SplitJpga(const uint8_t* bytes, size_t size, JpgaParts& out);

} // namespace Kest3
