#include "platform/window/DisplayLoss.h"

#include <X11/Xlib.h>

#include <SDL.h>

#include <cstring>

#include "platform/system/Application.h"
#include "platform/base/Log.h"

namespace platform {
namespace {

// Xlib's I/O error handler must not return: its caller exits if it does.
int DisplayGone(Display*) {
    Log::Error("the display went away; saving what can be saved and ending");
    Application::DieNow(1);
}

}  // namespace

void WatchForDisplayLoss() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(DisplayGone);
}

}  // namespace platform
