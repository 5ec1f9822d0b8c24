/*
 * Takes the reader from this scene back to the main menu, once. A click reaches Return through the
 * listener added in Start, and a submit goes through the same button event. Return locks out
 * further presses, fades the button, plays the sound and starts Leave, which covers the screen and
 * then loads the menu.
 */
#include "app/scenes/BackToMM.h"

#include "app/input/PlayerInputErrorWorkaround.h"
#include "app/menus/MenuOwner.h"
#include "app/scenes/FadeIn.h"
#include "app/scenes/ShellRoad.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/input/actions/InputHandlers.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Image.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& BackToMM::Type() {
    static const auto type = platform::ComponentType::Of<BackToMM>("BackToMM", {
        {"fade", &BackToMM::fade},
        {"src", &BackToMM::src},
        {"clip", &BackToMM::clip},
        {"button", &BackToMM::button, platform::FieldRole::Internal},
        {"returning", &BackToMM::returning, platform::FieldRole::Output},
        {"pressSoundsPlayed", &BackToMM::pressSoundsPlayed, platform::FieldRole::Output},
    });
    return type;
}

// Taken before Start, which adds the click listener to it. The other methods check it, so an
// object without a button still works through Submit.
void BackToMM::Awake() { button.reset(GetComponent<platform::Button>()); }

void BackToMM::Start() {
    if (PlayerInputErrorWorkaround* cursor = PlayerInputErrorWorkaround::inputHandlerObject().get())
        cursor->ActionMapChanged("UI");
    if (platform::Button* b = button.get()) b->onClick.AddListener([this] { Return(); });
    FadeButton(1.0f);
}

void BackToMM::FadeButton(float alpha) {
    // The button fades in half the time of the screen: a 5 s screen fade gives 2.5 s here. Without
    // a screen fade it changes at once.
    const float seconds = fade ? static_cast<float>(fade->fadeSeconds()) * 0.5f : 0.0f;
    if (platform::Image* image = GetComponent<platform::Image>()) image->CrossFadeAlpha(alpha, seconds, true);
    // Only the first child is looked at for the label; text on a later child would not fade.
    const auto& children = object().children();
    if (!children.empty())
        if (platform::Text* label = children.front()->GetComponent<platform::Text>())
            label->CrossFadeAlpha(alpha, seconds, true);
}

// The flag is never lowered again, so the sound, the fade and the scene load happen once per
// object however often it is pressed.
void BackToMM::Return() {
    if (returning) return;  // the main menu is on its way already
    returning = true;
    if (platform::Button* b = button.get()) b->SetEnabled(false);
    FadeButton(0.0f);
    MenuOwner::PlayClickSound(src.get(), clip, "back to the main menu");
    ++pressSoundsPlayed;
    StartRoutine(Leave());
}

platform::Routine BackToMM::Leave() {
    // Prepared before the fade starts, so that the fade time can be used for loading.
    platform::SceneManager::PrepareScene(ShellRoad::kBackToMenu.scene);
    FadeIn* f = fade.get();
    if (f) f->FadeOut();
    // The extra 0.1 s lets the cover finish before the scene changes: a 5 s fade waits 5.1 s, no
    // fade waits 0.1 s.
    co_await platform::WaitRealtime((f ? f->fadeSeconds() : 0.0) + 0.1);
    platform::SceneManager::LoadSceneAsync(ShellRoad::kBackToMenu.scene);
}

void BackToMM::Submit(const platform::CallbackContext& context) {
    if (!context.performed()) return;
    // Raising the button's own event runs all its listeners, just as a click does; Return is
    // called directly only when there is no button.
    if (platform::Button* b = button.get())
        b->onClick.Invoke(&object());
    else
        Return();
}

void RegisterBackToMM() {
    ::platform::ComponentRegistry::Add(BackToMM::Type());
    ::platform::InputHandlerRegistry::AddAll<BackToMM>({{"Submit", &BackToMM::Submit}});
    ::platform::UiHandlerRegistry::AddAll<BackToMM>({{"Return", &BackToMM::Return}});
}
