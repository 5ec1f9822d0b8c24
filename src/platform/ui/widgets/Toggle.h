#pragma once
// A toggle: a click flips isOn, which shows or hides the check-mark graphic and raises onValueChanged.
#include "platform/core/Ref.h"
#include "platform/ui/events/UiEvent.h"
#include "platform/ui/widgets/Selectable.h"

namespace platform {

class Graphic;

class Toggle : public Selectable {
    PLATFORM_COMPONENT(Toggle)
public:
    // Content.
    bool isOn = false;
    Ref<Graphic> graphic;  // the check mark
    UiEvent<bool> onValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& e) override;
    void Start() override;
    void LateUpdate() override;

private:
    void Set(bool on, bool notify);
    void UpdateCheckMark();
    int shown_ = -1;
};

}  // namespace platform
