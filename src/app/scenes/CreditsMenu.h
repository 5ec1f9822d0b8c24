#pragma once
// The credits' two buttons (back to the main menu, the studio's page) as a row the keyboard, the pad and the
// wheel move through, with the gold frame on the selected one as in every other menu; submit presses it.
// The pointer selects by hovering. The credits have no menu owner, so the row plays its own click.
#include "app/menus/ButtonMenu.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/actions/CallbackContext.h"

class CreditsMenu : public ButtonMenu {
    PLATFORM_COMPONENT(CreditsMenu)
public:
    using Context = platform::CallbackContext;

    // Content.
    platform::Ref<platform::AudioSource> src;
    platform::AudioClipRef uiClickClip;
    // State.
    bool uiSoundDelay = false;
    int uiClicksPlayed = 0;  // clicks that sounded, for traces

    CreditsMenu() { currentButtonIndex = 0; }

    // Handlers for the actions of the UI map.
    void Submit(const Context& context);
    void Previous(const Context& context);
    void Next(const Context& context);
    void ScrollUI(const Context& context);
    void StickUi(const Context& context);

    void PlayUIClick(bool started) override;

    void Start() override;
    void Update() override;

private:
    void Step(const Context& context, bool forward);
    platform::Routine UISoundDelay();
};
