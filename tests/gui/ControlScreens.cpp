/*
 * Test helpers built on GuiHarness: a one-control screen on a solid ground, a bounded wait for a
 * screen to show, and pointer and key gestures fed through the device-event queue. Each gesture
 * queues its events first and relies on the frames that follow to pump them, so the manager passed
 * in must be the one the caller later checks.
 */
#include "ControlScreens.h"

#include "GuiHarness.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Input.h"
#include "gui/ScreenManager.h"

namespace guitest {

qfcontent::ArtFolder screenOnGround(uint32_t ground) {
    qfcontent::ArtFolder f(1024, 768);
    f.beginGroup("<name=ground>");
    f.addLayer("ground.png", "<panel>", 0, 0, solid(1024, 768, ground));
    f.endGroup();
    return f;
}

bool showScreen(ScreenManager& manager, const std::string& path) {
    manager.goTo(path, true);
    // At most ten frames, so a screen that fades or loads slowly makes this return false rather
    // than wait for it.
    for (int i = 0; i < 10 && manager.currentState() != Screen::Shown; ++i) frame(manager);
    return manager.currentState() == Screen::Shown;
}

bool clickSeen(ScreenManager& manager, const std::string& control, int fromX, int fromY, int toX, int toY) {
    pointerDown(fromX, fromY);
    frames(manager, 2);
    pointerUp(toX, toY);
    bool clicked = false;
    for (int i = 0; i < 3; ++i) {
        frame(manager);
        // The result is latched across three updates, so the click counts if it is reported in any
        // one of them.
        clicked = clicked || manager.clicked(control);
    }
    return clicked;
}

void dragPointer(ScreenManager& manager, int fromX, int fromY, int toX, int toY) {
    pointerDown(fromX, fromY);
    frames(manager, 2);
    pointerMove(toX, toY);
    frames(manager, 2);
    pointerUp(toX, toY);
    frames(manager, 2);
}

namespace {

void queueKey(int32_t kind, int code) {
    Kest3::DeviceEvent event;
    event.kind = kind;
    event.time = Kest3::TimeMicros();
    // The key code travels in the event's x field.
    event.x = code;
    Kest3::QueueDeviceEvent(event);
}

} // namespace

void keyDown(int code) { queueKey(Kest3::DeviceKeyDown, code); }
void keyUp(int code) { queueKey(Kest3::DeviceKeyUp, code); }

} // namespace guitest
