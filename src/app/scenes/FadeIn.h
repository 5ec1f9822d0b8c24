#pragma once
// The full-screen fade every scene fades in from and out to: an image above everything else. It covers
// the screen on the first frame, uncovers it over `fadeSpeed` seconds of real time, and covers it again
// when someone leaves the scene. The fading itself is the image's alpha cross-fade, on real time; the
// scene's sound follows it.
#include <string>

#include "folio/core/ScreenFade.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Image;
}

class FadeIn : public platform::Component, public Inkwell::Folio::ScreenFade {
    PLATFORM_COMPONENT(FadeIn)
public:
    // Content.
    float fadeSpeed = 5.0f;  // length of every fade, in and out; callers wait this long before loading
    // Taken when the object is created: the image on its own object.
    platform::Ref<platform::Image> img;
    // Output: how much the fade covers the screen, 0 clear to 1 covered.
    float alpha = 0.0f;

    // Starts covering the screen over `fadeSpeed` seconds; returns at once.
    void FadeOut() override;
    // Starts uncovering the screen over `fadeSpeed` seconds (a scene that was to be left stays after all).
    void Uncover() override;
    // FadeOut, wait `fadeSpeed` s of scaled time, then load scene `name` in the background.
    void FadeToScene(std::string name);
    // Cross-fades the cover to `target` over `seconds` of real time, starting now (0 or less: at once).
    void FadeTo(float target, float seconds);
    // What callers wait before loading: the fade's length, never negative.
    double fadeSeconds() const override { return fadeSpeed > 0.0f ? fadeSpeed : 0.0f; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    platform::Routine UncoverAfterStart();
    platform::Routine ToScene(std::string name);
};
