#pragma once
// The main menu's options panel: master, music and effects volumes, inverted camera pan, swipe to advance,
// full HD (the render size, set at once) and full screen (at once, not stored), reset to defaults and back.
// The music slider drives the menu music as it moves; everything is written to the settings file when the
// panel is switched off, also at its automatic hide after start, so each main menu visit writes it once.
#include <utility>

#include "app/menus/OptionsPanel.h"
#include "platform/core/Routine.h"

class UiManager;

class Options : public OptionsPanel {
    PLATFORM_COMPONENT(Options)
public:
    // Content and state.
    platform::Ref<platform::Object> FullscreenToggleCheckMark;
    platform::Ref<platform::Object> fullHDButtonCheckMark;
    int resolutionWidth = 720;
    int resolutionHeight = 1280;
    int HDwidth = 1080;
    int HDheight = 1920;
    bool fullHD = false;

    ActionSlot fullHDAction;

    // Button wrappers.
    void ToggleFullHDViaButton() { fullHDAction(); }
    void ToggleFullscreen();
    void ButtonDeselectAfterPress();

    void FullHDToggle();
    void ResetSettings() override;
    // The render size for a full-HD switch: the portrait sizes, turned for a landscape display.
    std::pair<int, int> RenderSize(bool fullHDOn) const;
    // Sets the render resolution, keeping the window mode, and makes it the dynamic-resolution base at 60 Hz.
    void SetResolution(int width, int height);

    MenuOwner* owner() const override;
    std::vector<const platform::Object*> checkMarks() const override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    UiManager* menu() const;
    void FollowMusicSlider();
    platform::Routine FullscreenCheckMarkNextFrame();
    bool hidingAfterStart_ = false;
};
