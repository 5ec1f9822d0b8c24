/*
 * Fits a requested window into a display's free area less the frame: PlaceWindow takes the room
 * from WindowRoom, shrinks the size to it through FitWithin, then clamps the position.
 */
#include "platform/window/WindowPlacement.h"

#include <algorithm>
#include <cmath>

#include "platform/system/Display.h"

namespace platform {

void WindowRoom(const PixelRect& freeArea, const WindowFrame& frame, int& width, int& height) {
    width = std::max(freeArea.width - std::max(frame.left, 0) - std::max(frame.right, 0), 0);
    height = std::max(freeArea.height - std::max(frame.top, 0) - std::max(frame.bottom, 0), 0);
    // A side without room empties both, so PlaceWindow needs to test only the width.
    if (width == 0 || height == 0) width = height = 0;
}

PixelRect PlaceWindow(int width, int height, int x, int y, const PixelRect& freeArea, const WindowFrame& frame) {
    PixelRect r{x, y, std::max(width, 1), std::max(height, 1)};
    int roomW = 0, roomH = 0;
    WindowRoom(freeArea, frame, roomW, roomH);
    if (roomW == 0) return r;  // a display of nothing: nowhere better to go
    FitWithin(r.width, r.height, roomW, roomH);
    const int left = freeArea.x + std::max(frame.left, 0), top = freeArea.y + std::max(frame.top, 0);
    // Clamped after the fit, because std::clamp needs an upper bound no lower than left, which
    // holds only while the width is within the room.
    r.x = std::clamp(r.x, left, left + roomW - r.width);
    r.y = std::clamp(r.y, top, top + roomH - r.height);
    return r;
}

}  // namespace platform
