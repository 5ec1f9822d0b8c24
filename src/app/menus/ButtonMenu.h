#pragma once
// A menu of buttons with one selected: the state every menu shares (main menu, in-comic menu, the two
// dialogs), the selection image that glides to the selected button on real time, the pointer's hover and
// the axis lockout that keeps a held stick or a spun wheel to one step per 0.15 s.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/reflect/Fields.h"

namespace platform {
class Object;
}

class ButtonMenu : public platform::Component {
public:
    // Content.
    std::vector<platform::Ref<platform::Object>> buttons;
    int currentButtonIndex = 1;
    platform::Ref<platform::Object> currentSelectionImage;
    float selectionImageSpeed = 5.0f;
    // State.
    bool hoovering = false;
    bool uiDelay = false;

    static constexpr double kAxisLockout = 0.15;

    int buttonCount() const { return static_cast<int>(buttons.size()); }
    platform::Object* SelectedButton() const;
    // Selects `index` when it names a button; anything else leaves the selection.
    void Select(int index);

    // The click sound, through the owner of this menu's scene.
    virtual void PlayUIClick(bool started) = 0;
    // Whether `element` of this menu is a switch, and then whether it is on (its check mark shows).
    virtual std::optional<bool> SwitchStateOf(const platform::Object& element) const;
    // Whether its rows' words are written as they show (from the reader's own lines and marks), so a row
    // of the content has none of its own.
    virtual bool writesItsRows() const { return false; }

    // Pointer handlers of the buttons (argument: the button's index in `buttons`).
    // Virtual: an options panel also leaves its slider adjust mode on a hover.
    virtual void buttonHover(int buttonIndex);
    void ButtonClick(int buttonIndex);
    void buttonExit();

    // Runs the selected button's click handlers.
    void ActivateSelected();
    // Moves the selection image a real-time fraction of the way to the selected button; the offset it
    // covered the whole of.
    platform::Vector3 GlideSelectionImage();
    void PlaceSelectionImage();
    void ShowSelectionImage(bool shown);

    // The wheel rule: ignored during the lockout or for a y of 0; otherwise one step, one click, a lockout.
    void Scroll(platform::Vector2 value, bool firstHidden = false);
    // Accepts one axis movement when the lockout is off: sets it, requests a click, starts the lockout.
    bool AcceptAxisMovement();

    // The fields every button menu shares, for a derived type's field table.
    template <class Menu>
    static std::vector<platform::Field> NavigationFields() {
        return {
            {"buttons", static_cast<decltype(buttons) Menu::*>(&ButtonMenu::buttons)},
            {"currentButtonIndex", static_cast<int Menu::*>(&ButtonMenu::currentButtonIndex)},
            {"currentSelectionImage",
             static_cast<decltype(currentSelectionImage) Menu::*>(&ButtonMenu::currentSelectionImage)},
            {"selectionImageSpeed", static_cast<float Menu::*>(&ButtonMenu::selectionImageSpeed)},
            {"hoovering", static_cast<bool Menu::*>(&ButtonMenu::hoovering)},
            {"uiDelay", static_cast<bool Menu::*>(&ButtonMenu::uiDelay)},
        };
    }

protected:
    // Connects each button's pointer enter, press and exit to buttonHover, ButtonClick and buttonExit with
    // the button's index in `buttons`, so the index always matches the list.
    void ListenToPointer();
    // Logs once what the scene content got wrong: no buttons, a missing button, no selection image.
    void ReportContentFaults(const char* typeName) const;
    void StartAxisLockout();

private:
    platform::Routine UIAxisMovementDelay();
};
