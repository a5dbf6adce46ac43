// The DDS reader: every accepted level must lie inside the file; flipping and decoding stay inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/DdsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Kest3::DdsFile file;
    if (Kest3::ParseDds(data, size, 16384, file) != Kest3::DdsVerdict::Accepted) return 0;
    for (const Kest3::DdsLevel& level : file.levels) {
        if (level.offset + level.size > size) std::abort();
        std::vector<uint8_t> copy(data + level.offset, data + level.offset + level.size);
        Kest3::FlipDdsLevel(file, level.width, level.height, copy.data());
    }
    std::vector<uint8_t> rgba;
    if (file.levels[0].width <= 1024 && file.levels[0].height <= 1024)
        Kest3::DecodeDdsLevel(file, file.levels[0].width, file.levels[0].height, data + file.levels[0].offset, rgba);
    return 0;
}
