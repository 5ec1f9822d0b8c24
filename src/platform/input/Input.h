#pragma once
// The device layer: events in, device state out. Every reader of the keyboard, mouse, touches, gamepads,
// analogue axes and motion sensors goes through here.
#include <vector>

#include "platform/input/InputEvent.h"

namespace platform {

class Input {
public:
    // Frame step (1): events that arrived since the last frame, in order, become device state.
    static void BeginFrame(const std::vector<InputEvent>& events);
    static void Reset();
};

}  // namespace platform
