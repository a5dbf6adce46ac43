#pragma once
#include <string>
#include <vector>

namespace RUV {

// The lines waiting for the scene's dialog box, in the order actions queued them; each is shown once
// by itself, after which the player can page back and forth through them.
struct DialogQueue {
    struct Line {
        std::u16string text;
        std::string speaker;
        bool shown = false;
    };
    std::vector<Line> lines;
    int current = -1;

    void clear() { lines.clear(); current = -1; }
    // The first line not shown yet, or -1.
    int firstUnshown() const {
        for (int i = 0; i < int(lines.size()); ++i)
            if (!lines[i].shown)
                return i;
        return -1;
    }
    const Line* currentLine() const { return current >= 0 && current < int(lines.size()) ? &lines[current] : nullptr; }
};

} // namespace RUV
