#include <SDL.h>

#include "platform/input/Cursor.h"

namespace platform {

void ApplyCursorVisibility(bool visible) {
    // Without a video subsystem there is no pointer to show; the state is still kept for the trace.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform
