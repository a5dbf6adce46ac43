#pragma once
// Writes small exported art folders for the tests: layers_PK.txt, paths.txt and layer pictures.
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace xitest {

struct ArtFolder {
    std::string layers = "1024 768 1\n";
    std::string paths;

    void group(const std::string& name) { layers += "groupBegin `" + name + "`\n"; }
    void end() { layers += "groupEnd\n"; }
    void layer(const std::string& name, int left = 0, int top = 0, int width = 0, int height = 0,
               const std::string& file = "none.png", int visible = 1, const std::string& blend = "BlendMode.NORMAL") {
        layers += "layer `" + file + "` `" + name + "` " + std::to_string(left) + " " + std::to_string(top) + " " +
                  std::to_string(width) + " " + std::to_string(height) + " 0 0 0 " + blend + " " + std::to_string(visible) + "\n";
    }
    // Writes the folder below `dir` and returns its path.
    std::string write(const qftest::TempDir& dir, const std::string& name = "art") const {
        dir.write(name + "/layers_PK.txt", layers);
        if (!paths.empty()) dir.write(name + "/paths.txt", paths);
        return dir.str() + "/" + name;
    }
};

// A paths.txt entry of straight points (x, y, segment length).
inline std::string straightPath(const std::string& name, bool closed, const std::vector<std::vector<float>>& points) {
    std::string s = name + "\n1\n" + (closed ? "1 " : "0 ") + std::to_string(points.size()) + "\n";
    for (const auto& p : points) {
        const std::string a = std::to_string(p[0]) + " " + std::to_string(p[1]);
        s += a + " " + a + " " + a + " " + std::to_string(p[2]) + "\n";
    }
    return s;
}

} // namespace xitest
