#pragma once
// Enumerations of the step model.
#include "platform/reflect/ValueTypes.h"

namespace Inkwell::Folio {

enum class LastChangeDirection { backward = 0, forward = 1 };
PLATFORM_ENUM(LastChangeDirection, {"backward", LastChangeDirection::backward},
              {"forward", LastChangeDirection::forward})

enum class PassiveInputType { Mouse = 0, Accelerometer = 1, LeapMotion = 2, Gyroscope = 3 };
PLATFORM_ENUM(PassiveInputType, {"Mouse", PassiveInputType::Mouse},
              {"Accelerometer", PassiveInputType::Accelerometer}, {"LeapMotion", PassiveInputType::LeapMotion},
              {"Gyroscope", PassiveInputType::Gyroscope})

enum class FolioStepDirection { BothDirections = 0, ForwardOnly = 1, BackwardOnly = 2 };
PLATFORM_ENUM(FolioStepDirection, {"BothDirections", FolioStepDirection::BothDirections},
              {"ForwardOnly", FolioStepDirection::ForwardOnly}, {"BackwardOnly", FolioStepDirection::BackwardOnly})

}  // namespace Inkwell::Folio
