#pragma once
// One camera set-up of a panel: where the camera stands relative to the panel's home position, where it
// looks and how wide it sees.
#include <string>

#include "folio/core/StateScript.h"
#include "platform/core/Math.h"
#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

enum class CameraOrientationType { Standard = 0, LookAt = 1, Inherited = 2 };
PLATFORM_ENUM(CameraOrientationType, {"Standard", CameraOrientationType::Standard},
              {"LookAt", CameraOrientationType::LookAt}, {"Inherited", CameraOrientationType::Inherited})

// Carried with camera states; panels blend linearly.
enum class AnimationCurveType { Standard = 0, Early = 1, Late = 2 };
PLATFORM_ENUM(AnimationCurveType, {"Standard", AnimationCurveType::Standard}, {"Early", AnimationCurveType::Early},
              {"Late", AnimationCurveType::Late})

struct CameraState {
    static constexpr std::string_view HoldCommand = kHoldCommand;

    std::string id = "New state";
    int index = 0;
    float fieldOfViewVal = 60;  // degrees, for a window as tall as the reference screen
    platform::Vector3 position{0, 0, 0};
    platform::Vector3 positionOffset{0, 0, 0};
    platform::Vector3 rotationOffset{0, 0, 0};
    CameraOrientationType orientationType = CameraOrientationType::Standard;
    bool orientationTypeSpecified = false;
    platform::Vector3 rotation{0, 0, 0};
    bool rotationSpecified = false;
    platform::Vector3 lookAt{0, 0, 1};
    bool lookAtSpecified = false;
    AnimationCurveType outCurveVal = AnimationCurveType::Standard;
    bool isEditing = false;
    // A roll into or out of this state belongs to the story: a reader who asked for reduced motion sees it too.
    bool essentialMotion = false;

    CameraState() = default;
    explicit CameraState(int index_) : index(index_) {}
    explicit CameraState(std::string id_) : id(std::move(id_)) {}

    static const platform::FieldTable& Fields();
    // Camera State "id"
    std::string ToString() const { return "Camera State \"" + id + "\""; }
};

}  // namespace Inkwell::Folio

FOLIO_STATE_SLOT_FIELD(Inkwell::Folio::CameraState)
