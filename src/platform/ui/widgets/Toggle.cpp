/*
 * Flips a boolean on a left click and shows it through the alpha of the check-mark graphic.
 * Changes made through the setters pass through Set, which updates the mark and then raises the
 * event if asked; direct writes to isOn are noticed in LateUpdate and raise none.
 */
#include "platform/ui/widgets/Toggle.h"

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/widgets/Graphic.h"
#include "platform/ui/widgets/SelectableFields.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& Toggle::Type() {
    static const auto type = ComponentType::Of<Toggle>("Toggle", SelectableFields<Toggle>({
        {"isOn", &Toggle::isOn},
        {"graphic", &Toggle::graphic},
        {"onValueChanged", &Toggle::onValueChanged},
    }));
    return type;
}

void Toggle::Set(bool on, bool notify) {
    // Stopping on an equal value also means a listener that sets the same state again causes no
    // further event.
    if (isOn == on) return;
    isOn = on;
    UpdateCheckMark();
    if (notify) onValueChanged.Invoke(isOn, &object());
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != 0 || !IsInteractable()) return;
    SetIsOn(!isOn);
}

void Toggle::UpdateCheckMark() {
    // shown_ starts at -1, which matches neither state, so a mark not yet drawn counts as out of
    // date.
    shown_ = isOn ? 1 : 0;
    if (Graphic* g = graphic.get()) g->SetFadeAlpha(isOn ? 1.0f : 0.0f);
    FrameDemand::Redraw();
}

void Toggle::Start() {
    Selectable::Start();
    UpdateCheckMark();
}

void Toggle::LateUpdate() {
    // isOn written directly by code or content shows too.
    if (shown_ != (isOn ? 1 : 0)) UpdateCheckMark();
}

}  // namespace platform

void platform::RegisterToggle() {
    ::platform::ComponentRegistry::Add(Toggle::Type());
}
