#include "engine/platform/Input.h"

#include "engine/platform/InputSplit.h"
#include "engine/platform/Window.h"

#include <array>

namespace Kest3 {
namespace {

constexpr int keyCount = 256;
constexpr int pointerCount = 16;  // only record 0 is ever filled
constexpr size_t characterCapacity = 20;

struct MouseState {
    int16_t x = 0, y = 0;
    uint8_t buttons = 0;
    uint64_t time = 0;  // of the event that left the record so
};

// Pushing onto a full queue drops the oldest character.
class CharacterQueue {
public:
    void Push(uint32_t c) {
        if (count_ == characterCapacity) Pop();
        chars_[(head_ + count_) % characterCapacity] = c;
        ++count_;
    }
    uint32_t Pop() {
        if (count_ == 0) return 0;
        uint32_t c = chars_[head_];
        head_ = (head_ + 1) % characterCapacity;
        --count_;
        return c;
    }

private:
    std::array<uint32_t, characterCapacity> chars_{};
    size_t head_ = 0, count_ = 0;
};

// All of it is touched by the main thread only.
struct InputState {
    DeviceEventQueue queue;
    bool hasPending = false;   // an input event converted but not yet due
    InputEvent pending;
    bool pendingIsTransition = false;  // made by a press or release
    uint8_t runningMask = 0;
    int16_t lastX = 0, lastY = 0;
    std::array<uint8_t, keyCount> keys{}, keysPrev{};
    std::array<MouseState, pointerCount> mouse{}, mousePrev{};
    CharacterQueue characters;
};

InputState& state() {
    static InputState s;
    return s;
}

// Converts device events until one makes an input event; false when the queue ran dry.
bool peekInputEvent(InputState& s) {
    if (s.hasPending) return true;
    ScaleSizes sizes{ScreenWidth(), ScreenHeight(), LogicalWidth(), LogicalHeight()};
    DeviceEvent device;
    while (s.queue.Pop(device)) {
        if (ConvertDeviceEvent(device, sizes, s.runningMask, s.lastX, s.lastY, s.pending)) {
            s.hasPending = true;
            s.pendingIsTransition = IsTransitionEvent(device);
            return true;
        }
    }
    return false;
}

// True when the event pressed or released a button or a key.
bool apply(InputState& s, const InputEvent& e) {
    switch (e.kind) {
    case InputMouse: {
        const bool changed = s.mouse[e.which].buttons != e.buttons;
        s.mouse[e.which] = MouseState{e.x, e.y, e.buttons, e.time};
        return changed;
    }
    case InputKey:
        if (e.code >= keyCount || s.keys[e.code] == e.pressed) return false;
        s.keys[e.code] = e.pressed;
        return true;
    case InputCharacter: s.characters.Push(e.code); return false;
    default: return false;
    }
}

bool validPointer(int pointer) { return pointer >= 0 && pointer < pointerCount; }
bool validKey(int code) { return code >= 0 && code < keyCount; }

} // namespace

void UpdateInput(uint64_t time) {
    InputState& s = state();
    s.mousePrev = s.mouse;
    s.keysPrev = s.keys;
    InputUpdateSplit split;
    bool counted = false;
    size_t waiting = 0;  // presses and releases not yet applied, counted at the first held-back event
    while (peekInputEvent(s) && s.pending.time <= time) {
        if (split.WouldHide(s.pending)) {
            if (!counted) {  // once per update, so even a flood costs one pass over the queue
                waiting = WaitingTransitions(s.queue) + (s.pendingIsTransition ? 1 : 0);
                counted = true;
            }
            if (waiting <= kMaxWaitingTransitions) break;
        }
        s.hasPending = false;
        if (counted && s.pendingIsTransition) --waiting;
        split.Applied(s.pending, apply(s, s.pending));
    }
}

void QueueDeviceEvent(const DeviceEvent& event) { state().queue.Push(event); }
const DeviceEventQueue& DeviceEventsForTesting() { return state().queue; }
void ResetInputForTesting() { state() = InputState{}; }

int KeyState(int code) { return validKey(code) ? state().keys[code] : 0; }
int KeyStatePrev(int code) { return validKey(code) ? state().keysPrev[code] : 0; }
uint8_t MouseButtons(int pointer) { return validPointer(pointer) ? state().mouse[pointer].buttons : 0; }
uint8_t MouseButtonsPrev(int pointer) { return validPointer(pointer) ? state().mousePrev[pointer].buttons : 0; }
int16_t MouseX(int pointer) { return validPointer(pointer) ? state().mouse[pointer].x : 0; }
int16_t MouseY(int pointer) { return validPointer(pointer) ? state().mouse[pointer].y : 0; }
int16_t MouseXPrev(int pointer) { return validPointer(pointer) ? state().mousePrev[pointer].x : 0; }
int16_t MouseYPrev(int pointer) { return validPointer(pointer) ? state().mousePrev[pointer].y : 0; }
int64_t MouseTimeMillis(int pointer) {
    return validPointer(pointer) ? static_cast<int64_t>(state().mouse[pointer].time / 1000) : 0;
}
uint32_t PopChar() { return state().characters.Pop(); }

} // namespace Kest3
