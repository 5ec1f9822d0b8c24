/*
 * Asks for a yes or no and passes the answer to UiManager. Opening the popup selects element 1 and
 * takes the manager's input slots. Yes and No first tell the manager, then run the action that
 * Start bound to Override or DontOverride, and these switch the popup off.
 */
#include "app/menus/PopupOverrideSave.h"

#include "app/menus/MenuElements.h"
#include "app/menus/UiManager.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/events/UiEvent.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& PopupOverrideSave::Type() {
    static const auto type =
        platform::ComponentType::Of<PopupOverrideSave>("PopupOverrideSave", NavigationFields<PopupOverrideSave>());
    return type;
}

UiManager* PopupOverrideSave::menu() const { return UiManager::instance().get(); }
MenuOwner* PopupOverrideSave::owner() const { return menu(); }

void PopupOverrideSave::Start() {
    ReportContentFaults("PopupOverrideSave");
    ListenToPointer();
    yesAction = [this] { Override(); };
    noAction = [this] { DontOverride(); };
    // On at load so that its first frame runs, and off again before that frame is drawn: the reader never
    // sees it flash over the menu.
    object().SetActive(false);
}

void PopupOverrideSave::OnEnable() {
    ShowSelectionImage(true);
    // Selected before the highlight is placed, so that it starts on element 1.
    Select(1);
    PlaceSelectionImage();
    if (UiManager* m = menu()) TakeSlots(*m);
}

void PopupOverrideSave::OnDisable() {
    ShowSelectionImage(false);
    // Cleared so that a delay still running when the popup closes is not left set at its next
    // opening.
    uiDelay = false;
}

void PopupOverrideSave::Update() { GlideSelectionImage(); }

void PopupOverrideSave::Yes() {
    if (UiManager* m = menu()) m->DisableActionMappingsForLoad();
    yesAction();
}

void PopupOverrideSave::No() {
    if (UiManager* m = menu()) m->ResetMenu();
    noAction();
}

void PopupOverrideSave::Override() {
    // The buttons go dead before anything else, so a second click cannot answer again while the
    // new game starts.
    for (auto& b : buttons)
        if (b) MenuElements::SetInteractable(*b, false);
    object().SetActive(false);
    if (UiManager* m = menu()) m->OverrideAndStartNew();
}

void PopupOverrideSave::DontOverride() {
    object().SetActive(false);
    if (UiManager* m = menu()) m->ShowSelectionImage(true);
}

void RegisterPopupOverrideSave() {
    ::platform::ComponentRegistry::Add(PopupOverrideSave::Type());
    ::platform::UiHandlerRegistry::AddAll<PopupOverrideSave>({{"Yes", &PopupOverrideSave::Yes}, {"No", &PopupOverrideSave::No}});
}
