/*
 * Finds the game's window on the X display and reads it for the test. waitFor walks the window
 * tree until a viewable window with the wanted title and owning process appears and keeps it;
 * title, size, wmClass, capture and requestClose then act on that window and give nothing, false
 * or an empty text while none was found. capture turns the server's pixel format into packed 8-bit
 * RGB that Screenshot::pixel reads back.
 */
#include "XWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace qfe2e {
namespace {

// Xlib reports protocol errors through a process-wide handler that exits by default; a window that
// vanishes between listing and querying it must not end the test.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

std::optional<long> windowPid(Display* display, Window window) {
    // Asked with only_if_exists, the atom is None when no client has ever set the property, so no
    // window can carry a pid.
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<long> pid;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1 && format == 32)
        pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return pid;
}

} // namespace

uint32_t Screenshot::pixel(int x, int y) const {
    // Outside the picture the answer is black; inside, the three stored bytes pack as 0xRRGGBB, so
    // 0x33, 0x66, 0xCC read as 0x3366CC.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

XWindow::XWindow() {
    XSetErrorHandler(ignoreXError);
    display_ = XOpenDisplay(nullptr);
}

XWindow::~XWindow() {
    if (display_) XCloseDisplay(display_);
}

unsigned long XWindow::find(unsigned long root, const std::string& wanted, pid_t pid) const {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, root, &rootReturn, &parent, &children, &count)) return 0;
    unsigned long found = 0;
    // Depth first: each child is checked, then searched below, so a window reparented into a
    // window manager's frame is still found; the first match ends the walk.
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display_, children[i], &name) && name && wanted == name &&
            XGetWindowAttributes(display_, children[i], &attributes) && attributes.map_state == IsViewable &&
            windowPid(display_, children[i]) == long(pid))
            found = children[i];
        if (name) XFree(name);
        if (!found) found = find(children[i], wanted, pid);
    }
    if (children) XFree(children);
    return found;
}

bool XWindow::waitFor(const std::string& title, pid_t pid, std::chrono::milliseconds timeout) {
    if (!display_) return false;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // Runs at least once, so a zero timeout still searches, then retries every 50 ms until the
    // deadline.
    do {
        window_ = find(DefaultRootWindow(display_), title, pid);
        if (window_) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

std::string XWindow::title() const {
    char* name = nullptr;
    std::string text;
    if (window_ && XFetchName(display_, window_, &name) && name) text = name;
    if (name) XFree(name);
    return text;
}

std::optional<std::pair<int, int>> XWindow::size() const {
    XWindowAttributes attributes;
    if (!window_ || !XGetWindowAttributes(display_, window_, &attributes)) return std::nullopt;
    return std::make_pair(attributes.width, attributes.height);
}

std::string XWindow::wmClass() const {
    XClassHint hint{nullptr, nullptr};
    std::string text;
    if (window_ && XGetClassHint(display_, window_, &hint) && hint.res_class) text = hint.res_class;
    // XGetClassHint allocates both strings, so each is freed even when only the class is read.
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return text;
}

std::optional<Screenshot> XWindow::capture() const {
    auto dims = size();
    if (!dims) return std::nullopt;
    // Raised and synced first, so the window lies on top and every queued request has reached the
    // server before its pixels are read.
    XRaiseWindow(display_, window_);
    XSync(display_, False);
    XImage* image = XGetImage(display_, window_, 0, 0, unsigned(dims->first), unsigned(dims->second), AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    Screenshot shot;
    shot.width = image->width;
    shot.height = image->height;
    shot.rgb.resize(size_t(shot.width) * size_t(shot.height) * 3);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            uint8_t* out = &shot.rgb[(size_t(y) * size_t(shot.width) + size_t(x)) * 3];
            // The test display is TrueColor 24-bit; the masks say where each channel sits.
            auto channel = [p](unsigned long mask) {
                if (!mask) return uint8_t(0);
                // The mask's lowest set bit gives the shift and the mask shifted down gives the
                // channel's largest value: a 5-bit mask 0xF800 shifts by 11, and its top value 31
                // scales to 255.
                int shift = 0;
                while (!((mask >> shift) & 1)) ++shift;
                unsigned long value = (p & mask) >> shift, max = mask >> shift;
                return uint8_t(value * 255 / max);
            };
            out[0] = channel(image->red_mask);
            out[1] = channel(image->green_mask);
            out[2] = channel(image->blue_mask);
        }
    XDestroyImage(image);
    return shot;
}

bool XWindow::requestClose() const {
    if (!window_) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // The same WM_DELETE_WINDOW message a window manager sends for its close button; a true result
    // only means it was sent, not that the game closed.
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    bool sent = XSendEvent(display_, window_, False, NoEventMask, &event) != 0;
    XFlush(display_);
    return sent;
}

} // namespace qfe2e
