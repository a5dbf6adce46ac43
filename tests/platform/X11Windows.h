#pragma once
// Looks at the X server the way a window manager would: which top-level windows exist, and asking
// one to close.
// Xlib's macros (None, Bool, Status...) clash with the test framework, so they stay in the source.
#include <string>
#include <vector>

struct _XDisplay;

namespace qftest {

using XDisplay = _XDisplay;
using XWindowId = unsigned long;

XDisplay* OpenXDisplay();  // the DISPLAY's server, null when there is none
void CloseXDisplay(XDisplay* display);

struct XWindowInfo {
    XWindowId id = 0;
    std::string name;       // WM_NAME
    std::string resName;    // WM_CLASS, first part
    std::string resClass;   // WM_CLASS, second part
    int width = 0, height = 0;
    bool viewable = false;
    long pid = 0;           // _NET_WM_PID, 0 when not set
};

// Every window below the root, depth first (a window manager may have reparented the clients).
std::vector<XWindowInfo> ListXWindows(XDisplay* display);

// Sends the window manager's close request (WM_PROTOCOLS / WM_DELETE_WINDOW).
void SendDeleteWindow(XDisplay* display, XWindowId window);

} // namespace qftest
