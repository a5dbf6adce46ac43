/*
 * Reads the window's size from the X server when SDL runs on X11, otherwise from SDL's drawable
 * size.
 */
#include "engine/platform/DrawableSize.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace Kest3::detail {

bool ReadDrawableSize(SDL_Window* window, int& width, int& height) {
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
        width = attributes.width;
        height = attributes.height;
        // A zero or negative size counts as unreadable, although width and height have already
        // been overwritten.
        return width > 0 && height > 0;
    }
    SDL_GL_GetDrawableSize(window, &width, &height);
    return width > 0 && height > 0;
}

} // namespace Kest3::detail
