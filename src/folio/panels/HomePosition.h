#pragma once
// Panels and simple panels each own a home position: the world origin of their camera and artwork.
// Panels that start on the same spot are moved apart along x so their worlds do not overlap.
#include "platform/core/Math.h"

namespace platform {
class Component;
}

namespace Inkwell::Folio {

class HomePositioned {
public:
    virtual ~HomePositioned() = default;
    virtual platform::Vector3& HomePosition() = 0;
};

// If another panel of `self`'s scene has the same home x (rounded, halves to even), move self to the
// right of the rightmost one by the scene driver's homePositionXSpacing. Without a scene driver nothing
// moves.
void SeparateHomePosition(platform::Component& self, HomePositioned& home);

}  // namespace Inkwell::Folio
