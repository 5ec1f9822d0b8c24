#pragma once
// The main menu's question before a new game replaces the game in progress. Shown and hidden by switching its
// own object on and off; its question is fixed scene content.
#include "app/menus/DialogMenu.h"

class UiManager;

class PopupOverrideSave : public DialogMenu {
    PLATFORM_COMPONENT(PopupOverrideSave)
public:
    void Yes();
    void No() override;
    void Override();
    void DontOverride();
    void TriggerMenu(const Context& context) { Cancel(context); }

    MenuOwner* owner() const override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    UiManager* menu() const;
};
