#pragma once
// DirectDraw Surface files: the subset the device uploads itself (DXT1/3/5, 32-bit BGRA/BGRX, 24-bit BGR).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kest3 {

struct DdsLevel {
    int width = 0;
    int height = 0;
    size_t offset = 0;  // from the start of the file
    size_t size = 0;
};

struct DdsFile {
    enum Format { Dxt1, Dxt3, Dxt5, Bgra32, Bgrx32, Bgr24 };
    Format format = Dxt1;
    bool compressed = false;
    bool cubeMap = false;
    int blockBytes = 0;      // compressed formats
    int bytesPerPixel = 0;   // uncompressed formats
    std::vector<DdsLevel> levels;  // per face, faces one after another (6 × levels for a cube map)
    int mipCount = 0;
};

enum class DdsVerdict {
    Accepted,     // parsed into `out`
    NotDds,       // no "DDS " magic
    Unsupported,  // well-formed, but a pixel format this reader does not take (the picture loads nothing)
    Malformed,    // sizes or counts that do not fit the file
};

// Every size is checked against the file in 64-bit arithmetic; `maxSide` is the largest texture side.
DdsVerdict ParseDds(const uint8_t* bytes, size_t size, int maxSide, DdsFile& out);

// Turns a level upside down in place (rows, or block rows and the rows inside each block), so that
// DDS surfaces, stored top row first, land in GL with the bottom row first like every other texture.
void FlipDdsLevel(const DdsFile& file, int width, int height, uint8_t* data);

// Whether FlipDdsLevel turns every level exactly. A compressed level taller than one block whose height
// is not a multiple of 4 ends in a partly used block; turned block by block its padding rows would come
// first, and rows cannot move between blocks, each of which has its own colours.
bool DdsLevelsTurnByBlocks(const DdsFile& file);

// Decodes one level to RGBA bytes, rows from the top (for drivers without texture compression).
// `data` holds the level's bytes as ParseDds located them.
void DecodeDdsLevel(const DdsFile& file, int width, int height, const uint8_t* data, std::vector<uint8_t>& rgba);

} // namespace Kest3
