#include "platform/window/WindowManager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace platform {
namespace {

int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

// The window a window's _NET_SUPPORTING_WM_CHECK names, or None.
Window CheckWindow(::Display* display, Window window, Atom check) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = None;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (type == XA_WINDOW && format == 32 && count == 1) named = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return named;
}

}  // namespace

bool WindowManagerRunning(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    ::Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    // A window manager that ended leaves its property on the root, naming a window that is gone: asking
    // that window is an error, which must not end the program.
    XSync(display, False);
    auto* previous = XSetErrorHandler(IgnoreXError);
    const Window manager = CheckWindow(display, DefaultRootWindow(display), check);
    const bool running = manager != None && CheckWindow(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    return running;
}

}  // namespace platform
