#pragma once
// Where a window goes on its display, apart from any window system: a window manager adds a frame (a
// title bar, borders) around what the program draws in, and keeps panels out of the free area. A window
// that fits the display but not its free area with the frame sits partly off screen, its bottom unseen.
namespace platform {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The window manager's frame around a window, in pixels.
struct WindowFrame {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The largest window (inside its frame) that `freeArea` has room for; 0 x 0 when it has none.
void WindowRoom(const PixelRect& freeArea, const WindowFrame& frame, int& width, int& height);

// The window for a request of width x height whose window is now at (x, y) (top-left, inside the frame):
// no larger than the room, keeping the aspect, and moved the least that brings the whole frame into the
// free area (left where it is when it is inside already).
PixelRect PlaceWindow(int width, int height, int x, int y, const PixelRect& freeArea, const WindowFrame& frame);

}  // namespace platform
