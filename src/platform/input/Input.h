#pragma once
// The device layer: events in, device state out. Every reader of the keyboard, mouse, touches, gamepads,
// analogue axes and motion sensors goes through here.
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

namespace platform {

class Input {
public:
    // Frame step (1): events that arrived since the last frame, in order, become device state.
    static void BeginFrame(const std::vector<InputEvent>& events);
    static void Reset();

    // For the trace: the current action map's name ("none" when no action system runs) and whether the
    // pointer is shown.
    static const std::string& activeActionMapName();
    static void SetActiveActionMapName(const std::string& name);
    static bool cursorVisible();
    static void SetCursorVisible(bool visible);
};

}  // namespace platform
