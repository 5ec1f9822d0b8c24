#pragma once
// What an action handler receives: the action, the phase it has just entered, and its value.
#include <string>

#include "platform/core/Math.h"

namespace platform {

class InputAction;

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

struct CallbackContext {
    InputActionPhase phase = InputActionPhase::Waiting;
    const InputAction* action = nullptr;
    Vector2 value{0, 0};  // buttons: (1, 0) pressed, (0, 0) released

    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool canceled() const { return phase == InputActionPhase::Canceled; }
    Vector2 ReadValueVector2() const { return value; }
    float ReadValueFloat() const { return value.x; }
    bool ReadValueAsButton() const { return value.x >= 0.5f; }
    const std::string& actionName() const;  // "" without an action
};

}  // namespace platform
