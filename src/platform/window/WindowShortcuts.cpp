/*
 * Filters a frame's key events in order: Apply runs Use on each, which tracks the two alt keys,
 * toggles full screen and tells whether the event is dropped. The state is static and outlives the
 * call, so an alt pressed in one frame still counts for an enter in a later one.
 */
#include "platform/window/WindowShortcuts.h"

#include <algorithm>

#include "platform/system/Display.h"

namespace platform {
namespace {

struct ShortcutState {
    bool leftAlt = false, rightAlt = false;
    bool enterTaken = false;  // the enter that went down with alt: its release goes too
};
ShortcutState& State() {
    static ShortcutState s;
    return s;
}

bool IsKey(const InputEvent& e) { return e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::KeyUp; }

// Whether the event was used (and goes).
bool Use(const InputEvent& e) {
    ShortcutState& s = State();
    if (!IsKey(e)) return false;
    const bool down = e.kind == InputEvent::Kind::KeyDown;
    if (e.name == "left_alt") s.leftAlt = down;
    if (e.name == "right_alt") s.rightAlt = down;
    if (e.name == "f11") {
        if (down) Display::ToggleFullScreen();
        return true;
    }
    if (e.name == "enter") {
        if (down && (s.leftAlt || s.rightAlt)) {
            s.enterTaken = true;
            Display::ToggleFullScreen();
            return true;
        }
        // Decided by enterTaken and not by alt, so the release is dropped even when alt came up
        // first; otherwise it would pass through without its press.
        if (!down && s.enterTaken) {
            s.enterTaken = false;
            return true;
        }
    }
    return false;
}

}  // namespace

void WindowShortcuts::Apply(std::vector<InputEvent>& events) {
    events.erase(std::remove_if(events.begin(), events.end(), Use), events.end());
}

void WindowShortcuts::Reset() { State() = ShortcutState{}; }

}  // namespace platform
