#pragma once

namespace Kest3 {

// The pointer in normalised units: y runs 0..1 down the client area, x uses the same unit (the client
// height) and is centred, so the client area spans 0.5 -/+ 0.5*aspect. While the pointer is captured
// the position moves by the measured motion only, which is what lets a re-centred cursor keep producing
// relative motion.
class PointerTracker {
public:
    struct Pixels {
        int x = 0, y = 0;       // window pixels
        float dx = 0, dy = 0;   // motion in 1/200 of the client height
    };

    // From the size messages; zero sizes are ignored.
    void SetClientSize(int width, int height);
    int ClientWidth() const { return width_; }
    int ClientHeight() const { return height_; }

    void SetCursorShown(bool shown) { cursorShown_ = shown; }
    bool CursorShown() const { return cursorShown_; }

    // The cursor is now at client pixel (cx, cy): returns the new position and this step's motion.
    Pixels Track(int cx, int cy);
    // Current position in window pixels, as mouse button events report it.
    Pixels Current() const;
    // After the cursor was warped to (cx, cy): the next motion is measured from there.
    void SetLastCursor(int cx, int cy);
    int LastCursorX() const { return lastX_; }
    int LastCursorY() const { return lastY_; }

    void ResetFrameMotion() { frameDx_ = frameDy_ = 0; }
    double FrameMotionX() const { return frameDx_; }
    double FrameMotionY() const { return frameDy_; }

private:
    double aspect() const;
    void clamp();

    int width_ = 0, height_ = 0;
    bool cursorShown_ = true;
    double x_ = 0.5, y_ = 0.5;
    int lastX_ = 0, lastY_ = 0;
    double frameDx_ = 0, frameDy_ = 0;
};

} // namespace Kest3
