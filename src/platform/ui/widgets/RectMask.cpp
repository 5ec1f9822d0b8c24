/*
 * Works out the screen rectangle that a mask leaves visible, and asks for a redraw when the mask
 * is switched on or off.
 */
#include "platform/ui/widgets/RectMask.h"

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& RectMask::Type() {
    static const auto type = ComponentType::Of<RectMask>("RectMask", {
        {"padding", &RectMask::padding},
    });
    return type;
}

Rect RectMask::clipRect() const {
    if (!object().rect) return {};
    const RectTransform& rt = *object().rect;
    const Rect& r = rt.screenRect;
    // Padding is scaled to screen pixels: 10 at a scale of 2 takes 20. The absolute value keeps it
    // shrinking inwards on a mirrored object.
    const float sx = std::abs(rt.screenScale.x), sy = std::abs(rt.screenScale.y);
    const float x0 = r.x + padding.left * sx, x1 = r.xMax() - padding.right * sx;
    const float y0 = r.y + padding.bottom * sy, y1 = r.yMax() - padding.top * sy;
    // Padding wider than the rectangle gives size 0, not a negative one.
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

void RectMask::OnEnable() { FrameDemand::Redraw(); }
void RectMask::OnDisable() { FrameDemand::Redraw(); }

}  // namespace platform

void platform::RegisterRectMask() {
    ::platform::ComponentRegistry::Add(RectMask::Type());
}
