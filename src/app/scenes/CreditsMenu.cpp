/*
 * Turns input actions into movement along a row of buttons and presses the selected one. The
 * handlers change currentButtonIndex, and Update moves the selection image after it frame by
 * frame. Steps from the keyboard or pad also ask for a click sound, which a short lockout keeps
 * from piling up.
 */
#include "app/scenes/CreditsMenu.h"

#include "app/menus/MenuElements.h"
#include "app/menus/MenuNavigation.h"
#include "app/menus/MenuOwner.h"
#include "platform/core/Object.h"
#include "platform/input/actions/InputHandlers.h"
#include "platform/reflect/Registry.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& CreditsMenu::Type() {
    // Built once by a lambda run on the spot: the shared navigation fields come first, then this
    // class's own are appended.
    static const auto type = [] {
        auto fields = NavigationFields<CreditsMenu>();
        std::vector<platform::Field> own = {
            {"src", &CreditsMenu::src},
            {"uiClickClip", &CreditsMenu::uiClickClip},
            {"uiSoundDelay", &CreditsMenu::uiSoundDelay, platform::FieldRole::Output},
            {"uiClicksPlayed", &CreditsMenu::uiClicksPlayed, platform::FieldRole::Output},
        };
        fields.insert(fields.end(), own.begin(), own.end());
        return platform::ComponentType::Of<CreditsMenu>("CreditsMenu", std::move(fields));
    }();
    return type;
}

void CreditsMenu::Start() {
    ReportContentFaults("CreditsMenu");
    ListenToPointer();
    // An index from the content may not fit the row. With three buttons 0 to 2 are kept, while -1
    // or 3 becomes 0. An empty row also gets 0, so the handlers check the count before stepping.
    if (currentButtonIndex < 0 || currentButtonIndex >= buttonCount()) currentButtonIndex = 0;
    PlaceSelectionImage();
    ShowSelectionImage(true);
}

void CreditsMenu::Update() { GlideSelectionImage(); }

void CreditsMenu::Submit(const Context& c) {
    // No click of its own: the button pressed makes its own sound.
    if (c.started()) ActivateSelected();
}

void CreditsMenu::Step(const Context& c, bool forward) {
    PlayUIClick(c.started());
    // Only the started phase moves, so one press is one step and not one for each phase of the
    // action.
    if (!c.started() || buttonCount() == 0) return;
    currentButtonIndex = forward ? MenuNavigation::Next(currentButtonIndex, buttonCount())
                                 : MenuNavigation::Previous(currentButtonIndex, buttonCount());
}

void CreditsMenu::Previous(const Context& c) { Step(c, false); }
void CreditsMenu::Next(const Context& c) { Step(c, true); }

void CreditsMenu::ScrollUI(const Context& c) { Scroll(c.ReadValueVector2()); }

void CreditsMenu::StickUi(const Context& c) {
    if (buttonCount() == 0) return;
    // The buttons stand side by side: the horizontal axis moves, as in the dialogs.
    const auto move = MenuNavigation::ReadStick(c.ReadValueVector2(), MenuNavigation::StickRule::Dialog);
    // The order matters: a stick at rest returns before AcceptAxisMovement is asked, so only real
    // movement reaches that check.
    if (move == MenuNavigation::StickMove::None || !AcceptAxisMovement()) return;
    currentButtonIndex = move == MenuNavigation::StickMove::Next
                             ? MenuNavigation::Next(currentButtonIndex, buttonCount())
                             : MenuNavigation::Previous(currentButtonIndex, buttonCount());
}

// Clicks that arrive during the lockout are dropped, not queued. Two quick steps within it move
// the selection twice but sound once, and uiClicksPlayed rises by 1.
void CreditsMenu::PlayUIClick(bool started) {
    if (uiSoundDelay || !started) return;
    MenuOwner::PlayClickSound(src.get(), uiClickClip);
    ++uiClicksPlayed;
    // Raised before the routine starts, because the routine is what lowers it again.
    uiSoundDelay = true;
    StartRoutine(UISoundDelay());
}

platform::Routine CreditsMenu::UISoundDelay() {
    // Waits in real time, so the lockout does not stretch or stall with scaled game time.
    co_await platform::WaitRealtime(MenuOwner::kClickLockout);
    uiSoundDelay = false;
}

void RegisterCreditsMenu() {
    ::platform::ComponentRegistry::Add(CreditsMenu::Type());
    ::platform::InputHandlerRegistry::AddAll<CreditsMenu>({
    {"Submit", &CreditsMenu::Submit},
    {"Previous", &CreditsMenu::Previous},
    {"Next", &CreditsMenu::Next},
    {"ScrollUI", &CreditsMenu::ScrollUI},
    {"StickUi", &CreditsMenu::StickUi},
});
}
