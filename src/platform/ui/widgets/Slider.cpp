/*
 * Keeps a number within a range and moves the fill and handle anchors to match. Pointer input
 * becomes a fraction of an area's length, then a value, and goes through Set, as the public
 * setters do; Set limits the value, refreshes the visuals and raises the event if asked. Values
 * written straight to the field are picked up in LateUpdate by comparing with shownValue_, and
 * raise no event.
 */
#include "platform/ui/widgets/Slider.h"

#include <cmath>

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/layout/RectLayout.h"
#include "platform/ui/widgets/SelectableFields.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& Slider::Type() {
    static const auto type = ComponentType::Of<Slider>("Slider", SelectableFields<Slider>({
        {"fillRect", &Slider::fillRect},
        {"handleRect", &Slider::handleRect},
        {"direction", &Slider::direction},
        {"minValue", &Slider::minValue},
        {"maxValue", &Slider::maxValue},
        {"wholeNumbers", &Slider::wholeNumbers},
        {"value", &Slider::value},
        {"onValueChanged", &Slider::onValueChanged},
    }));
    return type;
}

namespace {
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
int AxisOf(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom ? 1 : 0; }
}  // namespace

void Slider::Set(float v, bool notify) {
    // The limits may be given in either order, while Clamp gets them sorted.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN and infinities fall back to the lower limit, so they reach neither the anchors nor the
    // listeners.
    if (!std::isfinite(v)) v = lo;
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = Round(v);
    // An equal value still goes on when the visuals show another one, as on the first call;
    // changed then stays false and no event is raised.
    if (v == value && shownValue_ == value) return;
    const bool changed = v != value;
    value = v;
    // Comes before the event, so listeners find the fill and handle already at the new value.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value, &object());
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // Equal limits would divide by zero below. Limits in descending order work: from 10 to 0, a
    // value of 7.5 gives -2.5 / -10 = 0.25.
    if (maxValue == minValue) return 0;
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(LerpUnclamped(minValue, maxValue, Clamp01(t))); }

void Slider::UpdateVisuals() {
    shownValue_ = value;
    const int axis = AxisOf(direction);
    float t = normalizedValue();
    if (Reversed(direction)) t = 1 - t;
    if (Object* fill = fillRect.get(); fill && fill->rect) {
        RectTransform& rt = *fill->rect;
        // Across the other axis the anchors keep the full 0 to 1. For RightToLeft at a quarter of
        // the range t is 0.75, so the fill spans 0.75 to 1 and the handle sits at 0.75.
        Vector2 lo{0, 0}, hi{1, 1};
        if (Reversed(direction))
            lo[axis] = t;
        else
            hi[axis] = t;
        rt.anchorMin = lo;
        rt.anchorMax = hi;
    }
    if (Object* handle = handleRect.get(); handle && handle->rect) {
        RectTransform& rt = *handle->rect;
        Vector2 lo{0, 0}, hi{1, 1};
        lo[axis] = hi[axis] = t;
        rt.anchorMin = lo;
        rt.anchorMax = hi;
    }
    FrameDemand::Redraw();
}

void Slider::FollowPointer(const PointerEventData& e) {
    // Along the fill's parent area if there is one, else the slider's own rectangle.
    Object* area = &object();
    if (Object* fill = fillRect.get(); fill && fill->parent() && fill->parent()->rect) area = fill->parent();
    else if (Object* handle = handleRect.get(); handle && handle->parent() && handle->parent()->rect) area = handle->parent();
    const Rect& r = area->rect->screenRect;
    const int axis = AxisOf(direction);
    const float extent = axis == 0 ? r.width : r.height;
    // An area without length gives no fraction to divide out, so the value stays as it is.
    if (extent <= 0) return;
    // With an area starting at x = 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75 once
    // reversed. Positions beyond the ends are clamped in SetNormalizedValue.
    float t = ((axis == 0 ? e.position.x - r.x : e.position.y - r.y)) / extent;
    if (Reversed(direction)) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base selects the object and shows the press before the value jumps to the pointer.
    Selectable::OnPointerDown(e);
    if (e.button == 0 && IsInteractable()) FollowPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == 0 && IsInteractable()) FollowPointer(e);
}

void Slider::Start() {
    Selectable::Start();
    Set(value, false);
    UpdateVisuals();
}

void Slider::LateUpdate() {
    // A value written directly (content, code) is clamped and shown.
    if (value != shownValue_) Set(value, false);
}

}  // namespace platform

void platform::RegisterSlider() {
    ::platform::ComponentRegistry::Add(Slider::Type());
}
