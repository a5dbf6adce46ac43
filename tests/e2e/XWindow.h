#pragma once
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _XDisplay;

namespace qfe2e {

// What the player sees of the window: its client area as 8-bit RGB, rows top to bottom.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    uint32_t pixel(int x, int y) const;   // 0xRRGGBB, 0 outside
};

// The game's top-level window on the X display of the test, found by its title and its process id
// (other tests of the suite may have windows with the same title on the same display).
class XWindow {
public:
    XWindow();
    ~XWindow();
    XWindow(const XWindow&) = delete;
    XWindow& operator=(const XWindow&) = delete;

    bool displayOpen() const { return display_ != nullptr; }
    // Polls the window tree until a viewable window titled `title` belonging to `pid` appears.
    bool waitFor(const std::string& title, pid_t pid, std::chrono::milliseconds timeout);

    unsigned long id() const { return window_; }
    std::string title() const;
    std::optional<std::pair<int, int>> size() const;
    std::string wmClass() const;
    // Raises the window above others first, so overlapping windows of parallel tests do not hide it.
    std::optional<Screenshot> capture() const;
    // Asks the window to close the way a window manager does (WM_DELETE_WINDOW client message).
    bool requestClose() const;

private:
    unsigned long find(unsigned long root, const std::string& title, pid_t pid) const;

    ::_XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
};

} // namespace qfe2e
