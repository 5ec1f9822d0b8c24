#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/KeyboardLayout.h"

namespace platform {

std::string KeyLayoutLabel(std::string_view keyName) {
    const int scancode = KeyScancode(keyName);
    if (scancode <= 0) return {};
    // Without a video subsystem SDL answers with its default (US) layout.
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    // Keys that type nothing carry SDL's scan-code bit; the control characters type no letter either.
    if (key == SDLK_UNKNOWN || (key & SDLK_SCANCODE_MASK) != 0 || key <= SDLK_SPACE || key == SDLK_DELETE) return {};
    // The keypad's digits are keys of their own, even where they type the same character.
    if (keyName.substr(0, 3) == "kp_") return {};
    return SDL_GetKeyName(key);
}

}  // namespace platform
