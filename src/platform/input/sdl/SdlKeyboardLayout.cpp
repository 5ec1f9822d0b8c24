#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/KeyboardLayout.h"

namespace platform {
namespace {

// What a US layout prints on the keys that type a character: the answer when SDL has no keyboard to ask
// (before its video subsystem starts, and in tools that never start it).
std::string UsLabel(std::string_view keyName) {
    if (keyName.size() == 1) {
        const char c = keyName[0];
        return std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    static const std::pair<std::string_view, const char*> signs[] = {
        {"minus", "-"},     {"equals", "="},     {"left_bracket", "["}, {"right_bracket", "]"},
        {"backslash", "\\"}, {"semicolon", ";"},  {"apostrophe", "'"},   {"grave", "`"},
        {"comma", ","},     {"period", "."},     {"slash", "/"},        {"nonus_backslash", "\\"}};
    for (auto& [name, sign] : signs)
        if (name == keyName) return sign;
    return {};
}

}  // namespace

std::string KeyLayoutLabel(std::string_view keyName) {
    const int scancode = KeyScancode(keyName);
    if (scancode <= 0) return {};
    // Without a video subsystem SDL answers with its default (US) layout.
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    if (key == SDLK_UNKNOWN) return keyName.substr(0, 3) == "kp_" ? std::string() : UsLabel(keyName);
    // Keys that type nothing carry SDL's scan-code bit; the control characters type no letter either.
    if (key == SDLK_UNKNOWN || (key & SDLK_SCANCODE_MASK) != 0 || key <= SDLK_SPACE || key == SDLK_DELETE) return {};
    // The keypad's digits are keys of their own, even where they type the same character.
    if (keyName.substr(0, 3) == "kp_") return {};
    return SDL_GetKeyName(key);
}

}  // namespace platform
