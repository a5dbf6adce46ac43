// The DDS reader: every accepted level must lie inside the file, and flipping it stays inside the level.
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
    return 0;
}
