/*
 * Runs the closing titles as two chained routines. Start launches FirstFrame, which hides the
 * closing title and, a second later, starts Titles; that one cross-fades the two titles and leaves
 * for the credits. An unset title skips its fade, while the waits still run.
 */
#include "app/scenes/TheEndSceneTextFade.h"

#include <algorithm>

#include "app/scenes/FadeIn.h"
#include "app/scenes/ShellRoad.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/text/Text.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& TheEndSceneTextFade::Type() {
    static const auto type = platform::ComponentType::Of<TheEndSceneTextFade>("TheEndSceneTextFade", {
        {"TheFall", &TheEndSceneTextFade::TheFall},
        {"TheEnd", &TheEndSceneTextFade::TheEnd},
        {"StayDuration", &TheEndSceneTextFade::StayDuration},
        {"FadeTime", &TheEndSceneTextFade::FadeTime},
        {"StartFadeInTheEnd", &TheEndSceneTextFade::StartFadeInTheEnd},
        {"FadeIn", &TheEndSceneTextFade::FadeIn},
    });
    return type;
}

void TheEndSceneTextFade::Start() { StartRoutine(FirstFrame()); }

platform::Routine TheEndSceneTextFade::FirstFrame() {
    platform::Input::SetCursorVisible(false);
    if (platform::Text* t = TheEnd.get()) t->SetFadeAlpha(0.0f);
    co_await platform::WaitSeconds(1.0);
    StartRoutine(Titles());
}

platform::Routine TheEndSceneTextFade::Titles() {
    const double stay = std::max(StayDuration, 0.0f), fade = std::max(FadeTime, 0.0f);
    co_await platform::WaitRealtime(stay);
    if (platform::Text* t = TheFall.get()) t->CrossFadeAlpha(0.0f, static_cast<float>(fade), true);
    // Counted from the start of TheFall's fade-out. With StayDuration 4, FadeTime 2 and
    // StartFadeInTheEnd 0.5, TheFall starts fading 4 s into this routine, TheEnd at 5 s, and the
    // scene starts to leave at 11 s, after TheEnd has stood fully shown for 4 s.
    co_await platform::WaitRealtime(fade * std::max(StartFadeInTheEnd, 0.0f));
    if (platform::Text* t = TheEnd.get()) t->CrossFadeAlpha(1.0f, static_cast<float>(fade), true);
    co_await platform::WaitRealtime(stay + fade);
    // The `::` is needed, as the member FadeIn hides the class name here.
    if (::FadeIn* f = FadeIn.get())
        f->FadeToScene(ShellRoad::kEndTitles.scene);
    else
        platform::SceneManager::LoadSceneAsync(ShellRoad::kEndTitles.scene);  // no fade to wait for
}

void RegisterTheEndSceneTextFade() {
    ::platform::ComponentRegistry::Add(TheEndSceneTextFade::Type());
}
