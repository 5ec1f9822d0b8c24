#pragma once
// F11 and alt+enter switch the window between full screen and windowed, as desktop readers expect. The
// enter of alt+enter is taken out of the frame's events, so it does not also press the selected button.
#include <vector>

#include "platform/input/InputEvent.h"

namespace platform {

class WindowShortcuts {
public:
    // Acts on one frame's events, in order, and removes the key events it used.
    static void Apply(std::vector<InputEvent>& events);
    // No alt held (tests, a new run).
    static void Reset();
};

}  // namespace platform
