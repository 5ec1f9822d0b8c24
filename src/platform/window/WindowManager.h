#pragma once
// Whether a window manager runs on the window's display. Without one (a bare X server: a kiosk, a test
// display) nothing honours a request for full screen: SDL then hangs the unchanged window in a black
// cover the size of the display and still reports the display's size as the window's.
struct SDL_Window;

namespace platform {

// True for every window system but X11 (their compositors always manage windows), and on X11 when a
// window manager has announced itself on the root window.
bool WindowManagerRunning(SDL_Window* window);

}  // namespace platform
