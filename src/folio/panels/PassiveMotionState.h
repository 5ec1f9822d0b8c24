#pragma once
// Maps one tilt value of the reader-input controller onto one axis of a camera translation or rotation.
#include <string>

#include "folio/core/StateScript.h"
#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

enum class PassiveMotionControllerInput { HorizontalTilt = 0, VerticalTilt = 1 };
PLATFORM_ENUM(PassiveMotionControllerInput, {"HorizontalTilt", PassiveMotionControllerInput::HorizontalTilt},
              {"VerticalTilt", PassiveMotionControllerInput::VerticalTilt})

enum class PassiveMotionOutputType { Position = 0, Rotation = 1 };
PLATFORM_ENUM(PassiveMotionOutputType, {"Position", PassiveMotionOutputType::Position},
              {"Rotation", PassiveMotionOutputType::Rotation})

enum class PassiveMotionOutputProperty { X = 0, Y = 1, Z = 2 };
PLATFORM_ENUM(PassiveMotionOutputProperty, {"X", PassiveMotionOutputProperty::X},
              {"Y", PassiveMotionOutputProperty::Y}, {"Z", PassiveMotionOutputProperty::Z})

struct PassiveMotionState {
    static constexpr std::string_view HoldCommand = kHoldCommand;

    std::string id = "New state";
    int index = 0;
    PassiveMotionControllerInput input = PassiveMotionControllerInput::HorizontalTilt;
    float inputMinimumVal = -1;
    float inputMaximumVal = 1;
    PassiveMotionOutputType output = PassiveMotionOutputType::Position;
    PassiveMotionOutputProperty outputProperty = PassiveMotionOutputProperty::X;
    float outputMinimumVal = -1;
    float outputMaximumVal = 1;
    float multiplierVal = 10;  // carried with the state; not applied
    bool isEditing = false;

    PassiveMotionState() = default;
    explicit PassiveMotionState(std::string id_) : id(std::move(id_)) {}

    // The output value for tilt i: the input range mapped onto the output range, clamped; an empty input
    // range gives outputMinimumVal.
    float GetOutput(float i) const;

    static const platform::FieldTable& Fields();
    // PassiveMotionState "id"
    std::string ToString() const { return "PassiveMotionState \"" + id + "\""; }
};

}  // namespace Inkwell::Folio

FOLIO_STATE_SLOT_FIELD(Inkwell::Folio::PassiveMotionState)
