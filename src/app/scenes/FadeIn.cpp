#include "app/scenes/FadeIn.h"

#include <algorithm>

#include "platform/core/FrameDemand.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/reflect/Registry.h"

const platform::ComponentType& FadeIn::Type() {
    static const auto type = platform::ComponentType::Of<FadeIn>("FadeIn", {
        {"fadeSpeed", &FadeIn::fadeSpeed},
        {"alpha", &FadeIn::alpha},
    });
    return type;
}
PLATFORM_REGISTER_COMPONENT(FadeIn);

void FadeIn::Start() {
    // The screen starts covered, before anything of the scene has been seen.
    FadeTo(1.0f, 0.0f);
    StartRoutine(UncoverAfterStart());
}

platform::Routine FadeIn::UncoverAfterStart() {
    co_await platform::WaitRealtime(0.05);
    co_await platform::NextFrame();
    Uncover();
}

void FadeIn::FadeOut() { FadeTo(1.0f, static_cast<float>(fadeSeconds())); }

void FadeIn::Uncover() { FadeTo(0.0f, static_cast<float>(fadeSeconds())); }

void FadeIn::FadeToCredits() { StartRoutine(ToCredits()); }

platform::Routine FadeIn::ToCredits() {
    FadeOut();
    co_await platform::WaitSeconds(fadeSeconds());
    platform::SceneManager::LoadSceneAsync("Credits");
}

void FadeIn::FadeTo(float target, float seconds) {
    from_ = alpha;
    to_ = std::clamp(target, 0.0f, 1.0f);
    startedAt_ = platform::Time::unscaledTime;
    duration_ = seconds > 0.0f ? seconds : 0.0f;
    fading_ = true;
    Advance();
}

void FadeIn::Update() { Advance(); }

void FadeIn::Advance() {
    if (!fading_) return;
    const double elapsed = platform::Time::unscaledTime - startedAt_;
    const float t = duration_ > 0.0f ? static_cast<float>(std::clamp(elapsed / duration_, 0.0, 1.0)) : 1.0f;
    alpha = from_ + (to_ - from_) * t;
    fading_ = t < 1.0f;
    platform::FrameDemand::Redraw();
    if (fading_) platform::FrameDemand::KeepRunning();
}
