/*
 * Plays the intro's paragraphs on a real-time clock and then hands over to the first chapter.
 * Start picks the text layout, hides the texts and starts Sequence, which fades the paragraphs in
 * by turn and starts a FadeOutParagraph routine for each, so a fade-out runs beside the next
 * paragraph. Once the list is done, the scene fade runs and the chapter loads.
 */
#include "app/scenes/IntroSceneScript.h"

#include <algorithm>

#include "app/save/SaveSystem.h"
#include "app/scenes/FadeIn.h"
#include "app/scenes/ShellRoad.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/text/Text.h"
#include "app/RegisterTypes.h"

const platform::FieldTable& paragraph::Fields() {
    static const platform::FieldTable table("paragraph", {
        {"text", &paragraph::text},
        {"wierdResText", &paragraph::wierdResText},
        {"duration", &paragraph::duration},
        {"maxDuration", &paragraph::maxDuration},
    });
    return table;
}

const platform::ComponentType& IntroSceneScript::Type() {
    static const auto type = platform::ComponentType::Of<IntroSceneScript>("IntroSceneScript", {
        {"fade", &IntroSceneScript::fade},
        {"paragraphs", &IntroSceneScript::paragraphs},
        {"fadeoutTimer", &IntroSceneScript::fadeoutTimer},
        {"textFadeInSpeed", &IntroSceneScript::textFadeInSpeed},
        {"textFadeOutSpeed", &IntroSceneScript::textFadeOutSpeed},
        {"screenResWierd", &IntroSceneScript::screenResWierd, platform::FieldRole::Output},
    });
    return type;
}

namespace {
// A negative time from content counts as zero, so the next step follows at once.
float Seconds(float s) { return std::max(s, 0.0f); }
}  // namespace

platform::Text* IntroSceneScript::Shown(const paragraph& p) const {
    if (screenResWierd)
        if (platform::Text* alternative = p.wierdResText.get()) return alternative;
    return p.text.get();
}

void IntroSceneScript::Start() {
    // Read once here: a settings change during the intro does not switch layouts, and without
    // settings the normal layout is used.
    screenResWierd = SaveSystem::saveSettings && SaveSystem::saveSettings->fullHD;
    platform::Input::SetCursorVisible(false);
    // Both layouts are hidden, also the one Shown will not pick, since nothing later would fade
    // that one out.
    for (const paragraph& p : paragraphs) {
        if (platform::Text* t = p.text.get()) t->SetFadeAlpha(0.0f);
        if (platform::Text* t = p.wierdResText.get()) t->SetFadeAlpha(0.0f);
    }
    StartRoutine(Sequence());
}

platform::Routine IntroSceneScript::Sequence() {
    co_await platform::WaitRealtime(2.0);
    // With duration 5 and maxDuration 1, the first paragraph starts fading in at 2 s, the second
    // at 7 s, and the first starts fading out at 8 s.
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (platform::Text* t = Shown(paragraphs[i])) t->CrossFadeAlpha(1.0f, Seconds(textFadeInSpeed), true);
        co_await platform::WaitRealtime(Seconds(paragraphs[i].duration));
        StartRoutine(FadeOutParagraph(i));
    }
    // Counted from the end of the last duration, beside the last paragraph's own fade-out: with
    // maxDuration 1 and a 2 s fade-out, the default 3 s just lets the text vanish first.
    co_await platform::WaitRealtime(Seconds(fadeoutTimer));
    // The chapter is built while the intro fades out.
    platform::SceneManager::PrepareScene(ShellRoad::kIntroEnd.scene);
    FadeIn* f = fade.get();
    if (f) f->FadeOut();
    co_await platform::WaitRealtime(f ? f->fadeSeconds() : 0.0);
    platform::SceneManager::LoadSceneAsync(ShellRoad::kIntroEnd.scene);
}

platform::Routine IntroSceneScript::FadeOutParagraph(size_t index) {
    co_await platform::WaitRealtime(Seconds(paragraphs[index].maxDuration));
    if (index < paragraphs.size())
        if (platform::Text* t = Shown(paragraphs[index])) t->CrossFadeAlpha(0.0f, Seconds(textFadeOutSpeed), true);
}

void RegisterIntroSceneScript() {
    ::platform::ComponentRegistry::Add(IntroSceneScript::Type());
}
