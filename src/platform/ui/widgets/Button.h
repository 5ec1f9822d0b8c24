#pragma once
// A button: a click (pointer released over the button it was pressed on, while interactable) raises onClick.
//   - Button: { onClick: [ { target: Menu, handler: MainMenu.OnContinue } ] }
#include "platform/ui/events/UiEvent.h"
#include "platform/ui/widgets/Selectable.h"

namespace platform {

class Button : public Selectable {
    PLATFORM_COMPONENT(Button)
public:
    // Content.
    UiEvent<> onClick;

    // Clicks the button from code (a menu's submit action), if it is interactable.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace platform
