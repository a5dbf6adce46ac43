#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qfe2e {

// Where the demo's menu controls are, read from the demo's own layer lists, so the playthrough clicks
// what the game shows rather than numbers copied into the test.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    int centreX() const { return x + w / 2; }
    int centreY() const { return y + h / 2; }
};

class MenuLayout {
public:
    // `root` is the game's folder (with Data/menu below it).
    explicit MenuLayout(std::filesystem::path root) : root_(std::move(root)) {}

    // The box of the first layer carrying `layerKey` in the group of control `control` of `screen`
    // ("start", "game"), placed for a logical screen `screenHeight` high (menus are centred
    // vertically, so they move up on the 576-high wide screens).
    std::optional<Box> control(const std::string& screen, const std::string& control,
                               const std::string& layerKey = "normal", int screenHeight = 768) const;
    // The colour (0xRRGGBB) that the layer of `control` found as above has at screen position (x, y)
    // of a 768-high screen; none outside the picture.
    std::optional<uint32_t> layerPixel(const std::string& screen, const std::string& control,
                                       const std::string& layerKey, int x, int y) const;
    // The colour (0xRRGGBB) of the screen's background painting at (x, y) of a 1024 x 768 screen.
    std::optional<uint32_t> backgroundPixel(const std::string& screen, int x, int y) const;

    // A point of a control's picture that looks the same whatever the control's state: its rim,
    // left of the middle.
    struct RimPoint {
        std::string control;
        int x = 0, y = 0;
        uint32_t rgb = 0;  // 0xRRGGBB
    };
    // The rim points of the controls a screen shows when it opens (those not hidden by their
    // description), placed for a logical screen `screenHeight` high.
    std::vector<RimPoint> rimPoints(const std::string& screen, int screenHeight = 768) const;
    // Every box a picture of the screen's controls covers (hidden ones too), placed likewise.
    std::vector<Box> controlBoxes(const std::string& screen, int screenHeight = 768) const;
    // The menu screens of the demo (folders under Data/menu with a layer list), but the options file.
    std::vector<std::string> screens() const;

private:
    struct Found {
        Box box;
        std::string file;
    };
    std::optional<Found> find(const std::string& screen, const std::string& control, const std::string& layerKey,
                              int screenHeight) const;

    std::filesystem::path root_;
};

} // namespace qfe2e
