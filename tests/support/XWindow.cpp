/*
 * Opens a connection to the default X display and finds, inspects, captures and closes windows
 * through Xlib. listAll walks the whole window tree depth first, describing each window by title,
 * class, size, viewability and _NET_WM_PID. waitFor polls that list until a match appears and
 * stores its id, which info, size, capture and requestClose then act on. Protocol errors are
 * swallowed process-wide, so queries on a vanished window simply fail.
 */
#include "support/XWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace qftest {
namespace {

// Xlib reports protocol errors through a process-wide handler that exits by default; a window that
// vanishes between listing and querying it must not end the test.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Reads one 32-bit CARDINAL of _NET_WM_PID; Xlib returns format-32 data as longs, and 0 means
// unset or unreadable.
long windowPid(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    Atom property = XInternAtom(display, "_NET_WM_PID", False);
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && format == 32 && items == 1)
        pid = *reinterpret_cast<long*>(data);
    // The property buffer is freed whenever Xlib handed one back, matched or not.
    if (data) XFree(data);
    return pid;
}

XWindowInfo describe(Display* display, Window window) {
    XWindowInfo info;
    info.id = window;
    char* name = nullptr;
    // Each field keeps its default when its query fails, so a window that vanished mid-listing
    // yields a mostly empty entry.
    if (XFetchName(display, window, &name) && name) info.name = name;
    if (name) XFree(name);
    XClassHint hint{nullptr, nullptr};
    if (XGetClassHint(display, window, &hint)) {
        if (hint.res_name) info.resName = hint.res_name;
        if (hint.res_class) info.resClass = hint.res_class;
    }
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes)) {
        info.width = attributes.width;
        info.height = attributes.height;
        info.viewable = attributes.map_state == IsViewable;
    }
    info.pid = windowPid(display, window);
    return info;
}

// Each window is recorded before its children, giving depth-first order; the child array from
// XQueryTree is freed after the loop.
void collect(Display* display, Window window, std::vector<XWindowInfo>& out) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        out.push_back(describe(display, children[i]));
        collect(display, children[i], out);
    }
    if (children) XFree(children);
}

uint8_t channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long value = (pixel & mask) >> shift, max = mask >> shift;
    return uint8_t(value * 255 / max);
}

} // namespace

uint32_t Screenshot::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // rgb holds three bytes per pixel, row by row.
    const uint8_t* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

XWindow::XWindow() {
    // The handler is installed before the display opens and stays for the whole process.
    XSetErrorHandler(ignoreXError);
    display_ = XOpenDisplay(nullptr);
}

XWindow::~XWindow() {
    if (display_) XCloseDisplay(display_);
}

std::vector<XWindowInfo> XWindow::listAll() const {
    std::vector<XWindowInfo> out;
    if (display_) collect(display_, DefaultRootWindow(display_), out);
    return out;
}

bool XWindow::waitFor(const std::function<bool(const XWindowInfo&)>& match, std::chrono::milliseconds timeout) {
    if (!display_) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (const XWindowInfo& w : listAll())
            if (w.viewable && match(w)) {
                window_ = w.id;
                return true;
            }
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // A 20 ms pause between scans avoids flooding the X server with tree queries.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool XWindow::waitFor(const std::string& title, pid_t pid, std::chrono::milliseconds timeout) {
    // pid is widened to long to compare with the _NET_WM_PID value.
    return waitFor([&](const XWindowInfo& w) { return w.name == title && w.pid == long(pid); }, timeout);
}

XWindowInfo XWindow::info() const {
    // With no window found, a default XWindowInfo with id 0 comes back.
    if (!window_) return XWindowInfo{};
    return describe(display_, window_);
}

std::optional<std::pair<int, int>> XWindow::size() const {
    XWindowAttributes attributes;
    if (!window_ || !XGetWindowAttributes(display_, window_, &attributes)) return std::nullopt;
    return std::make_pair(attributes.width, attributes.height);
}

std::optional<Screenshot> XWindow::capture() const {
    auto dims = size();
    if (!dims) return std::nullopt;
    XRaiseWindow(display_, window_);
    // XSync makes the server process the raise before the image is read.
    XSync(display_, False);
    // The size comes from the current attributes, so a resized window is still captured whole.
    XImage* image = XGetImage(display_, window_, 0, 0, unsigned(dims->first), unsigned(dims->second), AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    Screenshot shot;
    shot.width = image->width;
    shot.height = image->height;
    shot.rgb.resize(size_t(shot.width) * size_t(shot.height) * 3);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            // The test display is TrueColor 24-bit; the masks say where each channel sits.
            const unsigned long p = XGetPixel(image, x, y);
            uint8_t* out = &shot.rgb[(size_t(y) * size_t(shot.width) + size_t(x)) * 3];
            out[0] = channel(p, image->red_mask);
            out[1] = channel(p, image->green_mask);
            out[2] = channel(p, image->blue_mask);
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
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // Sent with an empty event mask, the message goes to the client that created the window, as a
    // window manager's close request would.
    const bool sent = XSendEvent(display_, window_, False, NoEventMask, &event) != 0;
    // XFlush pushes the event out now, since XSendEvent only queues it.
    XFlush(display_);
    // true means the event was sent, not that the window closed.
    return sent;
}

} // namespace qftest
