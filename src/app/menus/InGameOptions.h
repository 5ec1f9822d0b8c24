#pragma once
// The in-comic options panel: master and effects volumes, inverted camera pan, swipe to advance, reset to
// defaults and back. Submit on a slider enters adjust mode, where the wheel moves the slider smoothly.
// The music volume and full HD are not shown here; closing the panel writes them back as they were stored.
#include "app/menus/OptionsPanel.h"

class InGameMenu;

class InGameOptions : public OptionsPanel {
    PLATFORM_COMPONENT(InGameOptions)
public:
    // State.
    bool initialDisable = true;  // the next switch-off is the automatic hide after start
    bool selected = false;       // the selected slider is in wheel-adjust mode

    // Places the highlight on the selected element and shows it (the in-comic menu, when it opens the panel).
    void ResetSelectionImage();

    void Submit(const Context& context) override;
    void MoveUp(const Context& context) override;
    void MoveDown(const Context& context) override;
    void ScrollUI(const Context& context) override;
    void buttonHover(int index) override;
    void ResetSettings() override;

    MenuOwner* owner() const override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    InGameMenu* menu() const;
};
