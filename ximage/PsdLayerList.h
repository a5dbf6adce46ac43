#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ximage/PsdPath.h"

// One layer of an exported art folder, as listed in `layers_PK.txt`.
struct PsdLayer {
    std::string name;
    std::string groupPath;  // the open groups joined with "/", outermost first
    std::string blend;      // e.g. "BlendMode.NORMAL"
    std::string file;       // picture file, relative to the folder
    int32_t left = 0, top = 0, width = 0, height = 0;
    int32_t value5 = 0, value6 = 0, value7 = 0;
    int32_t visible = 0;
};

// One exported art folder: the layer list (`layers_PK.txt`) and the vector paths (`paths.txt`).
class PsdLayerList {
public:
    // Stores the folder; replaces the layers (and header) when layers_PK.txt exists, then the paths
    // when paths.txt exists. A missing file leaves that part as it was.
    void read(const std::string& folder);

    // The same readers over bytes already in memory.
    void parseLayers(std::string_view text);
    void parsePaths(std::string_view text);

    // A copy of the first path of that name (found flag set), or an empty path.
    PsdPath findPath(std::string_view name) const;

    int32_t header[3] = {0, 0, 0};  // document width, height, a third value
    std::string folder;
    std::vector<PsdLayer> layers;
    std::vector<PsdPath> paths;
    // What the readers skipped, one text per complaint ("layers_PK.txt:12: ..."), for content checks.
    std::vector<std::string> problems;
};
