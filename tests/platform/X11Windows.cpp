/*
 * Walks the X server's window tree from the root, depth first, and gathers each window's name,
 * both WM_CLASS parts, size, whether it is viewable and its _NET_WM_PID. It can also send a window
 * the WM_DELETE_WINDOW client message that a window manager would send. Before opening the
 * display, OpenXDisplay installs a process-wide error handler that ignores every X error. Queries
 * about windows that vanish mid-walk then just fail and leave default values instead of ending the
 * process.
 */
#include "X11Windows.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace qftest {
namespace {

// Reads a single 32-bit CARDINAL from _NET_WM_PID; a missing property, another format or a failed
// request all yield 0.
long windowPid(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    Atom property = XInternAtom(display, "_NET_WM_PID", False);
    // With format 32, Xlib hands the items back as C longs, which is why the data is read as a
    // long.
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && format == 32 && items == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return pid;
}

void collect(Display* display, Window window, std::vector<XWindowInfo>& out) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // If a window has gone since its parent was listed, the query fails and that window
    // contributes no children.
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowInfo info;
        info.id = children[i];
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            info.name = name;
            XFree(name);
        }
        XClassHint hint{};
        if (XGetClassHint(display, children[i], &hint)) {
            if (hint.res_name) info.resName = hint.res_name;
            if (hint.res_class) info.resClass = hint.res_class;
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes)) {
            info.width = attributes.width;
            info.height = attributes.height;
            info.viewable = attributes.map_state == IsViewable;
        }
        info.pid = windowPid(display, children[i]);
        out.push_back(info);
        // Each child is recorded before its own subtree, so a parent comes before all its
        // descendants in the list.
        collect(display, children[i], out);
    }
    if (children) XFree(children);
}

} // namespace

XDisplay* OpenXDisplay() {
    // Windows of other programs come and go while we look at them; Xlib's default handler would end
    // the process over a window that vanished between two requests.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    return XOpenDisplay(nullptr);
}
void CloseXDisplay(XDisplay* display) {
    if (display) XCloseDisplay(display);
}

std::vector<XWindowInfo> ListXWindows(Display* display) {
    std::vector<XWindowInfo> out;
    collect(display, DefaultRootWindow(display), out);
    return out;
}

void SendDeleteWindow(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, the server delivers the message to the client that created the
    // window.
    XSendEvent(display, window, False, NoEventMask, &event);
    // Flushes so the request is sent at once instead of waiting in Xlib's output buffer.
    XFlush(display);
}

} // namespace qftest
