#pragma once
// Looks at the X server of the test the way a window manager or a player would: which top-level
// windows exist, what one of them shows, and asking it to close.
// Xlib's macros (None, Bool, Status...) clash with the test framework, so they stay in the source.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

namespace qftest {

// What the player sees of a window: its client area as 8-bit RGB, rows top to bottom.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    uint32_t pixel(int x, int y) const;  // 0xRRGGBB, 0 outside
};

struct XWindowInfo {
    unsigned long id = 0;
    std::string name;      // WM_NAME
    std::string resName;   // WM_CLASS, first part
    std::string resClass;  // WM_CLASS, second part
    int width = 0, height = 0;
    bool viewable = false;
    long pid = 0;  // _NET_WM_PID, 0 when not set
};

// One top-level window of the test's display, found by what it shows of itself (other tests of the
// suite may have windows with the same title or class on the same display).
class XWindow {
public:
    XWindow();
    ~XWindow();
    XWindow(const XWindow&) = delete;
    XWindow& operator=(const XWindow&) = delete;

    bool displayOpen() const { return display_ != nullptr; }
    // Every window below the root, depth first (a window manager may have reparented the clients).
    std::vector<XWindowInfo> listAll() const;
    // Polls the window tree until a viewable window for which `match` holds appears.
    bool waitFor(const std::function<bool(const XWindowInfo&)>& match, std::chrono::milliseconds timeout);
    // A viewable window titled `title` belonging to process `pid`.
    bool waitFor(const std::string& title, pid_t pid, std::chrono::milliseconds timeout);

    unsigned long id() const { return window_; }
    // The found window as it is now (title, class, size).
    XWindowInfo info() const;
    std::string title() const { return info().name; }
    std::string wmClass() const { return info().resClass; }
    std::optional<std::pair<int, int>> size() const;
    // Raises the window above others first, so overlapping windows of parallel tests do not hide it.
    std::optional<Screenshot> capture() const;
    // Asks the window to close the way a window manager does (WM_DELETE_WINDOW client message).
    bool requestClose() const;

private:
    ::_XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
};

} // namespace qftest
