#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kest3 {

// What the window side saw, time-stamped when it was handled. The game never sees these directly:
// UpdateInput folds them into the polled state at the pump's time.
enum DeviceEventKind : int32_t {
    DeviceButtonDown = 0,
    DeviceButtonUp = 1,
    DevicePointerMoved = 2,
    DeviceWheel = 3,
    DeviceKeyDown = 100,
    DeviceKeyUp = 101,
    DeviceCharacter = 102,
    DeviceQuit = 200,
    DeviceResized = 201,
};

struct DeviceEvent {
    int32_t kind = 0;
    uint64_t time = 0;   // engine clock, microseconds
    int32_t x = 0;       // window pixels; key code (100/101, already through the key table); character
                         // (102); new width (201)
    int32_t y = 0;       // window pixels; wheel delta (3); new height (201)
    uint8_t buttons = 0; // kinds 0/1: the button as a mask bit (left 1, right 2, middle 4)
    float dx = 0.0f;     // kind 2: motion in 1/200 of the window height
    float dy = 0.0f;
};

// First-in first-out with a read index. Read entries are dropped lazily on append, once more than half
// of the array has been read, so a steady pump stops allocating after the array has grown.
class DeviceEventQueue {
public:
    void Push(const DeviceEvent& event);
    bool Pop(DeviceEvent& event);  // false when nothing is unread
    size_t Unread() const { return events_.size() - readIndex_; }
    const DeviceEvent& PeekUnread(size_t i) const { return events_[readIndex_ + i]; }  // i < Unread()
    size_t StoredForTesting() const { return events_.size(); }
    size_t ReadIndexForTesting() const { return readIndex_; }
    void Clear();

private:
    std::vector<DeviceEvent> events_;
    size_t readIndex_ = 0;
};

enum InputEventKind : int32_t { InputNone = 0, InputMouse = 1, InputKey = 2, InputCharacter = 3 };

// What UpdateInput applies to the polled state.
struct InputEvent {
    int32_t kind = InputNone;
    uint64_t time = 0;
    uint8_t which = 0;    // pointer number; always 0
    uint8_t buttons = 0;  // mouse: the running mask after this event
    int16_t x = 0, y = 0; // mouse: logical pixels
    int16_t xrel = 0, yrel = 0;
    uint32_t code = 0;    // key code, or the character
    uint8_t pressed = 0;  // key: 1 pressed, 0 released
};

// Sizes the pointer scaling needs: the screen (client) size and the game's logical size.
struct ScaleSizes {
    int screenWidth = 0, screenHeight = 0;
    int logicalWidth = 0, logicalHeight = 0;
};

// One device event -> at most one input event. `runningMask` is the process-wide button mask that
// kinds 0 and 1 update. `lastX`/`lastY` hold the last logical position: when a size is still 0 the
// position cannot be scaled and the last one is kept. False when the device event makes no input event.
bool ConvertDeviceEvent(const DeviceEvent& event, const ScaleSizes& sizes, uint8_t& runningMask,
                        int16_t& lastX, int16_t& lastY, InputEvent& out);

} // namespace Kest3
