/*
 * Raises onClick when a click with button 0 arrives or code calls Press. Both paths go through the
 * interactable check in Press, and the button's own object is passed to Invoke.
 */
#include "platform/ui/widgets/Button.h"

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/widgets/SelectableFields.h"
#include "platform/RegisterTypes.h"

namespace platform {

const ComponentType& Button::Type() {
    static const auto type = ComponentType::Of<Button>("Button", SelectableFields<Button>({
        {"onClick", &Button::onClick},
    }));
    return type;
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke(&object());
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    Press();
}

}  // namespace platform

void platform::RegisterButton() {
    ::platform::ComponentRegistry::Add(Button::Type());
}
