/*
 * Implements the device-event queue and the conversion of one device event into at most one input
 * event. The queue appends at the back and advances a read index, and Push compacts away the
 * already-read prefix. ConvertDeviceEvent resets its output and then fills it by kind: button
 * events update the caller's running mask, pointer events scale window pixels to logical pixels,
 * and key and character events pass their code through.
 */
#include "engine/platform/DeviceEvents.h"

#include <algorithm>

namespace Kest3 {

void DeviceEventQueue::Push(const DeviceEvent& event) {
    events_.push_back(event);
    // Compacts only when read entries outnumber half the array plus some slack; e.g. 20 stored
    // with 13 read gives 26 > 25, so those 13 are erased and reading restarts at 0, while 12 read
    // (24) would wait.
    if (2 * readIndex_ > events_.size() + 5) {
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(readIndex_));
        readIndex_ = 0;
    }
}

bool DeviceEventQueue::Pop(DeviceEvent& event) {
    if (readIndex_ >= events_.size()) return false;
    event = events_[readIndex_++];
    return true;
}

void DeviceEventQueue::Clear() {
    events_.clear();
    readIndex_ = 0;
}

namespace {

// Integer scaling with truncation, done in 64 bits so huge windows cannot overflow.
int16_t scale(int32_t value, int logical, int screen) {
    // E.g. x 960 in a 1920-wide window with logical width 640 gives 960*640/1920 = 320.
    return static_cast<int16_t>(static_cast<int64_t>(value) * logical / screen);
}

// Motion in logical pixels; a wild jump is clamped, since a float outside int16's range has no
// conversion at all.
int16_t motion(float units, int logicalHeight) {
    float pixels = units * static_cast<float>(logicalHeight) / 200.0f;
    return static_cast<int16_t>(std::clamp(pixels, -32768.0f, 32767.0f));
}

bool canScale(const ScaleSizes& s) {
    return s.screenWidth != 0 && s.screenHeight != 0 && s.logicalWidth != 0 && s.logicalHeight != 0;
}

void setPosition(const DeviceEvent& event, const ScaleSizes& sizes, int16_t& lastX, int16_t& lastY,
                 InputEvent& out) {
    // While any size is still 0, the old position stands, which also avoids a division by zero.
    if (canScale(sizes)) {
        lastX = scale(event.x, sizes.logicalWidth, sizes.screenWidth);
        lastY = scale(event.y, sizes.logicalHeight, sizes.screenHeight);
    }
    out.x = lastX;
    out.y = lastY;
}

} // namespace

bool ConvertDeviceEvent(const DeviceEvent& event, const ScaleSizes& sizes, uint8_t& runningMask,
                        int16_t& lastX, int16_t& lastY, InputEvent& out) {
    out = InputEvent{};
    out.time = event.time;
    switch (event.kind) {
    case DeviceButtonDown:
    case DeviceButtonUp:
        if (event.kind == DeviceButtonDown)
            runningMask |= event.buttons;
        else
            runningMask &= static_cast<uint8_t>(~event.buttons);
        out.kind = InputMouse;
        out.buttons = runningMask;
        setPosition(event, sizes, lastX, lastY, out);
        return true;
    case DevicePointerMoved:
        out.kind = InputMouse;
        out.buttons = runningMask;
        setPosition(event, sizes, lastX, lastY, out);
        // Both axes are scaled by the logical height, so dx 10 with a logical height of 400 gives
        // 20 pixels.
        out.xrel = motion(event.dx, sizes.logicalHeight);
        out.yrel = motion(event.dy, sizes.logicalHeight);
        return true;
    case DeviceKeyDown:
    case DeviceKeyUp:
        if (event.x == 0) return false;
        out.kind = InputKey;
        out.code = static_cast<uint32_t>(event.x);
        out.pressed = event.kind == DeviceKeyDown ? 1 : 0;
        return true;
    case DeviceCharacter:
        out.kind = InputCharacter;
        out.code = static_cast<uint32_t>(event.x);
        return true;
    // Wheel, quit and resize device events make no input event here.
    default:
        return false;
    }
}

} // namespace Kest3
