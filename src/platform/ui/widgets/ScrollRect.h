#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging and by the wheel, kept inside
// the viewport elastically (springs back), clamped, or not at all; a released drag glides on and slows
// (inertia). Scrolling runs on real time, so it works in menus while the time scale is 0.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/ValueTypes.h"
#include "platform/ui/events/PointerEvents.h"
#include "platform/ui/events/UiEvent.h"

namespace platform {

enum class MovementType { Unrestricted, Elastic, Clamped };
PLATFORM_ENUM(MovementType, {"Unrestricted", MovementType::Unrestricted}, {"Elastic", MovementType::Elastic},
              {"Clamped", MovementType::Clamped})

class ScrollRect : public Component, public PointerHandler {
    PLATFORM_COMPONENT(ScrollRect)
public:
    // Content.
    Ref<Object> content;
    Ref<Object> viewport;  // null: this object
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    float scrollSensitivity = 1;      // pixels per wheel unit
    UiEvent<> onValueChanged;

    // Output.
    Vector2 velocity{0, 0};

    // 0..1 along each axis: 0 the content's left / bottom edge at the viewport's, 1 its right / top edge.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    void StopMovement() { velocity = {0, 0}; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    unsigned pointerEvents() const override { return kDrag | kScroll; }

    void LateUpdate() override;

private:
    // How far the content lies outside the viewport (0 when inside), in canvas pixels.
    Vector2 Offset(Vector2 delta) const;
    void MoveContent(Vector2 anchored);
    bool dragging_ = false;
    Vector2 dragStartContent_{0, 0};
    Vector2 dragStartPointer_{0, 0};
    Vector2 prevPosition_{0, 0};
};

}  // namespace platform
