#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Kest3 { class Picture; }
class Super_Control;

// One picture of a control, taken from one layer of the screen's art folder. The rectangle is in
// screen pixels after snapping (Super_Control::placeX/placeY); the picture itself is only loaded
// between acquire and release, so a screen that is not shown holds no textures.
class ControlPicture {
public:
    ControlPicture();
    ~ControlPicture();
    ControlPicture(ControlPicture&&) noexcept;
    ControlPicture& operator=(ControlPicture&&) noexcept;

    // Blend code of a layer's blend mode: "BlendMode.SCREEN" 7, "BlendMode.MULTIPLY" 3, anything else 1.
    static uint32_t blendCode(std::string_view blendMode);

    // Loads the file when it is not loaded yet; false when there is no file or it cannot be read.
    bool acquire();
    void release();
    bool loaded() const;
    Kest3::Picture* engine() const { return picture_.get(); }

    // Draws at (x, y) with the draw settings of `settings` (alpha, angle, scales; 255, 0 and 4096
    // without one), opaque white, the blend code and the rotation centre (2048, 2048). A source
    // width or height of -1 takes the whole picture. Nothing happens while the picture is not loaded.
    void draw(int x, int y, const Super_Control* settings = nullptr, int sourceX = 0, int sourceY = 0,
              int sourceWidth = -1, int sourceHeight = -1) const;
    // At its own placed position.
    void draw(const Super_Control* settings = nullptr) const { draw(x, y, settings); }

    // Strictly inside the placed rectangle.
    bool contains(float px, float py) const;
    // Strictly inside and the loaded picture's texel there has a non-zero alpha (read back through
    // the engine picture, so it is what is drawn, not a copy of the file).
    bool opaqueAt(float px, float py) const;

    std::string file;          // full path; empty when no layer was found
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t blend = 1;
    bool found = false;

private:
    std::unique_ptr<Kest3::Picture> picture_;
};
