/*
 * Checks that a text box shows its text whole by comparing a screenshot with the picture the game
 * draws beneath the box. textBackdrop picks that picture from the folder's layers, textShownWhole
 * treats each box pixel that strays from it as a letter and fails when any lies on the box's outer
 * ring, and awaitTextWhole repeats this on fresh screenshots.
 */
#include "TextShown.h"

#include <chrono>
#include <cstdlib>
#include <vector>

#include "DemoFiles.h"

namespace qfe2e {

bool textPixel(uint32_t shown, std::optional<uint32_t> under) {
    if (!under) return false;
    // Each of the three channels is compared on its own, and one differing by more than 32 is
    // enough: white over 0x404040 counts as a letter, 0x8A8080 over 0x808080 does not.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((shown >> shift) & 255) - int((*under >> shift) & 255)) > 32) return true;
    return false;
}

namespace {

bool covers(const Box& outer, const Box& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
}

bool sameLayer(const LayerSpot& a, const LayerSpot& b) { return a.picture == b.picture; }

} // namespace

std::optional<LayerSpot> textBackdrop(const std::filesystem::path& folder, const LayerSpot& area) {
    std::optional<LayerSpot> backdrop;
    for (LayerSpot& layer : folderLayers(folder)) {
        // Reaching the box's own layer ends the search with the last covering layer seen; a box
        // missing from the list yields nothing.
        if (sameLayer(layer, area)) return backdrop;
        if (layer.params.has("textarea") || layer.params.has("pressed") || !covers(layer.box, area.box)) continue;
        backdrop = std::move(layer);
    }
    return std::nullopt;
}

std::string textShownWhole(const Screenshot& shot, const std::filesystem::path& folder, const LayerSpot& area,
                           const std::string& what, TextAlign align) {
    const std::optional<LayerSpot> backdrop = textBackdrop(folder, area);
    if (!backdrop) return what + " has no picture beneath it in the demo's layers\n";
    const Box& box = area.box;
    // Where the backdrop lets much of what lies beneath show through (its rim, a rounded corner), its
    // file cannot tell a letter from the scene: only pixels that let at most an eighth through count.
    const auto isText = [&](int x, int y) {
        const int dx = x - backdrop->box.x, dy = y - backdrop->box.y;
        // A spot outside the backdrop's picture has no alpha and so never counts as text.
        if (pngAlpha(backdrop->picture, dx, dy).value_or(0) < 224) return false;
        return textPixel(shot.pixel(x, y), backdrop->colourAt(dx, dy));
    };
    int text = 0, onEdge = 0;
    std::string firstOnEdge;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            if (!isText(x, y)) continue;
            ++text;
            const bool edge = (x == box.x && align == TextAlign::Centred) || y == box.y || x == box.x + box.w - 1 ||
                              y == box.y + box.h - 1;
            if (!edge) continue;
            // Every edge pixel is counted, but only the first one's place goes into the message.
            if (onEdge++ == 0) firstOnEdge = " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    if (text == 0) return what + " shows no text\n";
    if (onEdge > 0)
        return what + "'s text reaches the edge of its box (" + std::to_string(onEdge) + " pixels, the first" +
               firstOnEdge + "): it is cut\n";
    return {};
}

std::string awaitTextWhole(Session& s, const std::filesystem::path& folder, const LayerSpot& area,
                           const std::string& what, TextAlign align) {
    return pollUntil(
        [&]() {
            const auto shot = s.window.capture();
            return shot ? textShownWhole(*shot, folder, area, what, align) : std::string("no screenshot\n");
        },
        std::chrono::seconds(5));
}

} // namespace qfe2e
