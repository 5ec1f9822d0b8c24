/*
 * Reads the mode and orientation of the window's display through SDL and passes them to Display in
 * a single call, so either all the values are replaced or none.
 */
#include "platform/window/DisplayReports.h"

#include <SDL.h>

#include "platform/system/Display.h"

namespace platform {

void ReportSdlDisplay(SDL_Window* window) {
    // Without a window the first display, index 0, is used. SDL returns a negative index on
    // failure, which is tested before the mode is queried with it.
    const int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_DisplayMode mode;
    if (index < 0 || SDL_GetCurrentDisplayMode(index, &mode) != 0) return;
    ScreenOrientation orientation = ScreenOrientation::Unknown;
    switch (SDL_GetDisplayOrientation(index)) {
        case SDL_ORIENTATION_LANDSCAPE: orientation = ScreenOrientation::LandscapeLeft; break;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: orientation = ScreenOrientation::LandscapeRight; break;
        case SDL_ORIENTATION_PORTRAIT: orientation = ScreenOrientation::Portrait; break;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: orientation = ScreenOrientation::PortraitUpsideDown; break;
        default: break;  // desktops rarely know; the size tells
    }
    Display::ReportDisplay(mode.w, mode.h, mode.refresh_rate, orientation);
}

}  // namespace platform
