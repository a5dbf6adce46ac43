/*
 * Keeps the pointer in height-relative units, turning client pixels into them in Track and back
 * into pixels in Current. SetClientSize must come first: until a size is known, both return zeros.
 */
#include "engine/platform/PointerTracker.h"

#include <algorithm>

namespace Kest3 {
namespace {

// Pixel -> normalised -> pixel must give the same pixel back; without the nudge a value such as
// 2.9999999 would truncate to 2.
constexpr double roundTripNudge = 1e-9;

} // namespace

void PointerTracker::SetClientSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    clamp();
}

double PointerTracker::aspect() const {
    return (width_ > 0 && height_ > 0) ? static_cast<double>(width_) / height_ : 1.0;
}

void PointerTracker::clamp() {
    double e = aspect();
    // At aspect 2 (1600x800), x may range from -0.5 to 1.5.
    x_ = std::clamp(x_, 0.5 - 0.5 * e, 0.5 + 0.5 * e);
    y_ = std::clamp(y_, 0.0, 1.0);
}

PointerTracker::Pixels PointerTracker::Track(int cx, int cy) {
    Pixels result;
    if (width_ <= 0 || height_ <= 0) {
        lastX_ = cx;
        lastY_ = cy;
        return Current();
    }
    double e = aspect();
    // Scaled by the aspect so x and y share the height unit: at 800x600, moving 60 pixels right
    // gives 60/800*4/3 = 0.1, reported as dx 20.
    double dx = static_cast<double>(cx - lastX_) / width_ * e;
    double dy = static_cast<double>(cy - lastY_) / height_;
    frameDx_ += dx;
    frameDy_ += dy;
    if (cursorShown_) {
        // A visible cursor sets the position absolutely; pixel 400 of 800 maps to x 0.5.
        x_ = (static_cast<double>(cx) / width_ - 0.5) * e + 0.5;
        y_ = static_cast<double>(cy) / height_;
    } else {
        x_ += dx;
        y_ += dy;
    }
    lastX_ = cx;
    lastY_ = cy;
    clamp();
    result = Current();
    result.dx = static_cast<float>(dx * 200.0);
    result.dy = static_cast<float>(dy * 200.0);
    return result;
}

PointerTracker::Pixels PointerTracker::Current() const {
    Pixels p;
    if (width_ <= 0 || height_ <= 0) return p;
    p.x = static_cast<int>(((x_ - 0.5) / aspect() + 0.5) * width_ + roundTripNudge);
    p.y = static_cast<int>(y_ * height_ + roundTripNudge);
    return p;
}

void PointerTracker::SetLastCursor(int cx, int cy) {
    lastX_ = cx;
    lastY_ = cy;
}

} // namespace Kest3
