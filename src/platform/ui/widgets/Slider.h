#pragma once
// A slider: a value between minValue and maxValue (whole numbers if asked), shown by a fill rectangle and a
// handle rectangle that follow it, moved by pressing or dragging along its rectangle; every change of the
// value raises onValueChanged with the new value.
#include "platform/core/Ref.h"
#include "platform/ui/events/UiEvent.h"
#include "platform/ui/widgets/Selectable.h"

namespace platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
PLATFORM_ENUM(SliderDirection, {"LeftToRight", SliderDirection::LeftToRight},
              {"RightToLeft", SliderDirection::RightToLeft}, {"BottomToTop", SliderDirection::BottomToTop},
              {"TopToBottom", SliderDirection::TopToBottom})

class Slider : public Selectable {
    PLATFORM_COMPONENT(Slider)
public:
    // Content.
    Ref<Object> fillRect;    // stretched from the start to the value
    Ref<Object> handleRect;  // placed at the value
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    UiEvent<float> onValueChanged;

    // Sets the value (clamped, rounded when wholeNumbers) and raises onValueChanged when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    unsigned pointerEvents() const override { return Selectable::pointerEvents() | kDrag; }

    void Start() override;
    void LateUpdate() override;

private:
    void Set(float v, bool notify);
    void FollowPointer(const PointerEventData& e);
    void UpdateVisuals();
    float shownValue_ = -1e30f;
};

}  // namespace platform
