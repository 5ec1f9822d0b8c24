#pragma once
// The credits' way home: a button that fades in with the scene, and on a click (or the UI map's submit)
// plays its sound, fades itself and the screen out and returns to the main menu.
#include <string>

#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/actions/CallbackContext.h"

namespace platform {
class Button;
class Object;
}
class FadeIn;

class BackToMM : public platform::Component {
    PLATFORM_COMPONENT(BackToMM)
public:
    // Content.
    platform::Ref<FadeIn> fade;
    platform::Ref<platform::AudioSource> src;  // the sound source
    platform::AudioClipRef clip;               // the press sound
    // Output: press sounds played (the sound is the reader's only sign that the press was taken).
    int pressSoundsPlayed = 0;
    // State.
    platform::Ref<platform::Button> button;  // its own, taken when the object is created
    bool returning = false;                  // the return has started

    // The click: leave for the main menu. A second click while leaving does nothing more.
    void Return();
    // The UI map's submit, in its performed phase.
    void Submit(const platform::CallbackContext& context);

    void Awake() override;
    void Start() override;

private:
    void FadeButton(float alpha);
    platform::Routine Leave();
};
