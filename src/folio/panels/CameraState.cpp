/*
 * Ties every data member of a camera state to the name it goes by in field tables, so generic code
 * can reach the members without knowing the type.
 */
#include "folio/panels/CameraState.h"

namespace Inkwell::Folio {

const platform::FieldTable& CameraState::Fields() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const platform::FieldTable table("CameraState", {
        {"id", &CameraState::id},
        {"index", &CameraState::index},
        {"fieldOfViewVal", &CameraState::fieldOfViewVal},
        {"position", &CameraState::position},
        {"positionOffset", &CameraState::positionOffset},
        {"rotationOffset", &CameraState::rotationOffset},
        {"orientationType", &CameraState::orientationType},
        {"orientationTypeSpecified", &CameraState::orientationTypeSpecified},
        {"rotation", &CameraState::rotation},
        {"rotationSpecified", &CameraState::rotationSpecified},
        {"lookAt", &CameraState::lookAt},
        {"lookAtSpecified", &CameraState::lookAtSpecified},
        {"outCurveVal", &CameraState::outCurveVal},
        {"isEditing", &CameraState::isEditing},
        {"essentialMotion", &CameraState::essentialMotion},
    });
    return table;
}

}  // namespace Inkwell::Folio
