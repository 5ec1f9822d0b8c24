#pragma once
// A yes/no dialog: two buttons side by side, no sound and no input of its own. While shown it borrows its
// scene owner's input slots and asks the owner for its clicks.
#include "app/menus/ButtonMenu.h"
#include "app/menus/HandlerSlot.h"
#include "platform/input/actions/CallbackContext.h"

class MenuOwner;

class DialogMenu : public ButtonMenu {
public:
    using Context = platform::CallbackContext;

    ActionSlot yesAction;
    ActionSlot noAction;

    // The handlers written into the owner's slots.
    void Left(const Context& context);
    void Right(const Context& context);
    void Submit(const Context& context);
    void SubmitMouse(const Context& context);
    void Cancel(const Context& context);
    void ScrollUI(const Context& context);
    void StickUi(const Context& context);

    void PlayUIClick(bool started) override;
    void OnDestroy() override;

    // The owner of this dialog's scene (the in-comic menu or the main menu), if there is one.
    virtual MenuOwner* owner() const = 0;
    // The dialog's answer no.
    virtual void No() = 0;

protected:
    // Writes this dialog's handlers into the owner's input slots; up and down do nothing. The chapter-change
    // question leaves the mouse-submit slot as it is.
    void TakeSlots(MenuOwner& menuOwner, bool mouseSubmit = true);
    // Runs one of the two answers and forgets both, so an answer runs once however often it is pressed.
    void Answer(bool yes);
};
