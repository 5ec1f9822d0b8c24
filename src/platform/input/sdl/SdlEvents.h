#pragma once
// SDL events to device events. Pointer positions come out in screen pixels (the render resolution,
// origin bottom-left), undoing the letterboxed presentation of the screen in the window.
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

union SDL_Event;

namespace platform {

// Appends the device events one SDL event stands for (none for events that mean nothing here). Opens
// game controllers as they are added and closes them as they go.
void TranslateSdlEvent(const SDL_Event& event, std::vector<InputEvent>& out);

// A window point (SDL window coordinates, origin top-left) in screen pixels (origin bottom-left).
Vector2 WindowToScreen(float windowX, float windowY, int windowWidth, int windowHeight, int screenWidth,
                       int screenHeight);

// Closes every controller opened so far.
void CloseSdlControllers();

}  // namespace platform
