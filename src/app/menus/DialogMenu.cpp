/*
 * Steers a dialog through its scene owner's input slots: TakeSlots writes the handlers there, the
 * moves change currentButtonIndex, and Submit or SubmitMouse activates the button it points at.
 * Answer runs one of the two stored handlers and forgets both, and OnDestroy gives the slots back
 * to the owner.
 */
#include "app/menus/DialogMenu.h"

#include "app/menus/MenuNavigation.h"
#include "app/menus/MenuOwner.h"
#include "platform/core/Object.h"

void DialogMenu::Left(const Context& c) {
    if (c.started()) currentButtonIndex = MenuNavigation::Previous(currentButtonIndex, buttonCount());
}

void DialogMenu::Right(const Context& c) {
    if (c.started()) currentButtonIndex = MenuNavigation::Next(currentButtonIndex, buttonCount());
}

void DialogMenu::Submit(const Context& c) {
    if (c.started()) ActivateSelected();
}

void DialogMenu::SubmitMouse(const Context& c) {
    if (c.started() && hoovering) ActivateSelected();
}

void DialogMenu::Cancel(const Context& c) {
    if (c.started()) No();
}

// No started() test here: the action carries a value rather than a press, so only a hidden dialog
// ignores it.
void DialogMenu::ScrollUI(const Context& c) {
    if (object().activeSelf()) Scroll(c.ReadValueVector2());
}

void DialogMenu::StickUi(const Context& c) {
    if (!object().activeSelf() || buttonCount() == 0) return;
    const auto move = MenuNavigation::ReadStick(c.ReadValueVector2(), MenuNavigation::StickRule::Dialog);
    // AcceptAxisMovement is asked only once the stick yields a move, so a resting stick never
    // reaches it.
    if (move == MenuNavigation::StickMove::None || !AcceptAxisMovement()) return;
    currentButtonIndex = move == MenuNavigation::StickMove::Next
                             ? MenuNavigation::Next(currentButtonIndex, buttonCount())
                             : MenuNavigation::Previous(currentButtonIndex, buttonCount());
}

void DialogMenu::PlayUIClick(bool started) {
    if (MenuOwner* o = owner()) o->PlayUIClick(started);
}

void DialogMenu::TakeSlots(MenuOwner& o, bool mouseSubmit) {
    o.LendSlots(*this);
    // Through a reference that reads as none once the dialog is gone: a handler left behind does nothing.
    const platform::Ref<DialogMenu> self(this);
    const auto to = [self](void (DialogMenu::*handler)(const Context&)) {
        return [self, handler](const Context& c) {
            if (DialogMenu* dialog = self.get()) (dialog->*handler)(c);
        };
    };
    o.submitAction = to(&DialogMenu::Submit);
    if (mouseSubmit) o.submitActionMouse = to(&DialogMenu::SubmitMouse);
    o.triggerAction = to(&DialogMenu::Cancel);
    o.leftAction = to(&DialogMenu::Left);
    o.rightAction = to(&DialogMenu::Right);
    o.upAction.Clear();
    o.downAction.Clear();
    o.scrollAction = to(&DialogMenu::ScrollUI);
    o.stickAction = to(&DialogMenu::StickUi);
}

void DialogMenu::OnDestroy() {
    if (MenuOwner* o = owner()) o->ReturnSlots(*this);
}

// The chosen handler is copied out and both slots are cleared before it runs, so a handler that
// writes new answers for a further question keeps them. A second call finds do-nothing handlers.
void DialogMenu::Answer(bool yes) {
    ActionSlot answer = yes ? yesAction : noAction;
    yesAction.Clear();
    noAction.Clear();
    answer();
}
