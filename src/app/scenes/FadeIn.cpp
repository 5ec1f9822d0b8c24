#include "app/scenes/FadeIn.h"

#include <algorithm>

#include "folio/core/ReadingJump.h"
#include "folio/core/SceneReload.h"
#include "platform/audio/Audio.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/reflect/Registry.h"
#include "platform/base/Log.h"
#include "platform/ui/widgets/Image.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& FadeIn::Type() {
    static const auto type = platform::ComponentType::Of<FadeIn>("FadeIn", {
        {"fadeSpeed", &FadeIn::fadeSpeed},
        {"img", &FadeIn::img, platform::FieldRole::Internal},
        {"alpha", &FadeIn::alpha, platform::FieldRole::Output},
    });
    return type;
}

void FadeIn::Awake() {
    img.reset(GetComponent<platform::Image>());
    if (!img) platform::Log::Warning(object().path() + ": FadeIn: no image on this object; the scene changes unfaded");
}

void FadeIn::Start() {
    // A scene reloaded in place (live preview) shows at once: the reader was already looking at it.
    // So does a chapter opened on a chosen beat (a backlog line, a bookmark): the reader asked for that beat.
    if (Inkwell::Folio::SceneReload::ResumingActiveScene() ||
        Inkwell::Folio::ReadingJump::Landing(platform::SceneManager::ActiveSceneName())) {
        if (platform::Image* image = img.get()) image->SetFadeAlpha(0.0f);
        Update();
        return;
    }
    // The screen starts covered, before anything of the scene has been seen.
    if (platform::Image* image = img.get()) {
        image->SetFadeAlpha(0.0f);
        image->CrossFadeAlpha(1.0f, 0.0f, true);
    }
    Update();
    StartRoutine(UncoverAfterStart());
}

platform::Routine FadeIn::UncoverAfterStart() {
    co_await platform::WaitRealtime(0.05);
    co_await platform::NextFrame();
    Uncover();
}

void FadeIn::FadeOut() { FadeTo(1.0f, static_cast<float>(fadeSeconds())); }

void FadeIn::Uncover() { FadeTo(0.0f, static_cast<float>(fadeSeconds())); }

void FadeIn::FadeToScene(std::string name) { StartRoutine(ToScene(std::move(name))); }

platform::Routine FadeIn::ToScene(std::string name) {
    platform::SceneManager::PrepareScene(name);
    FadeOut();
    co_await platform::WaitSeconds(fadeSeconds());
    platform::SceneManager::LoadSceneAsync(name);
}

void FadeIn::FadeTo(float target, float seconds) {
    platform::Image* image = img.get();
    if (!image) return;
    image->CrossFadeAlpha(std::clamp(target, 0.0f, 1.0f), std::max(seconds, 0.0f), true);
    Update();
}

void FadeIn::Update() {
    const platform::Image* image = img.get();
    if (!image) return;
    if (image->fadeAlpha() != alpha) platform::FrameDemand::Redraw();
    alpha = image->fadeAlpha();
    // The scene's sound fades with its picture: heard in full when the screen is clear, silent when covered.
    platform::Audio::SetSceneLevel(*this, 1.0f - std::clamp(alpha, 0.0f, 1.0f));
    if (image->crossFading()) platform::FrameDemand::KeepRunning();
}

void RegisterFadeIn() {
    ::platform::ComponentRegistry::Add(FadeIn::Type());
}
