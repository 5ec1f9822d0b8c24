/*
 * Receives a scene's menu input and passes it through replaceable slots to the menu that holds
 * them. Key presses sound the click before their slot runs, while the wheel and the stick go
 * straight to theirs. LendSlots records the panel whose handlers are in the slots; ReturnSlots and
 * FocusedMenu check against that record, and OwnSlots clears it when the owner's handlers go in.
 * PauseGame must come before UnpauseGame, because it stores the action map the other restores.
 */
#include "app/menus/MenuOwner.h"

#include "app/input/PlayerInputErrorWorkaround.h"
#include "app/save/SaveSystem.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/actions/PlayerInput.h"

void MenuOwner::Submit(const Context& c) {
    PlayUIClick(c.started());
    submitAction(c);
}

void MenuOwner::SubmitMouse(const Context& c) {
    // A pointer click reaches the button itself; the action only adds the sound.
    PlayUIClick(c.started());
}

void MenuOwner::TriggerMenu(const Context& c) {
    PlayUIClick(c.started());
    triggerAction(c);
}

void MenuOwner::Left(const Context& c) {
    PlayUIClick(c.started());
    leftAction(c);
}

void MenuOwner::Right(const Context& c) {
    PlayUIClick(c.started());
    rightAction(c);
}

void MenuOwner::MoveUp(const Context& c) {
    PlayUIClick(c.started());
    upAction(c);
}

void MenuOwner::MoveDown(const Context& c) {
    PlayUIClick(c.started());
    downAction(c);
}

void MenuOwner::ScrollUI(const Context& c) { scrollAction(c); }

void MenuOwner::StickUi(const Context& c) { stickAction(c); }

void MenuOwner::PlayUIClick(bool started) {
    // The lockout also merges two calls for one press: MoveUp sounds the click and the handler in
    // upAction asks again, but only the first is heard.
    if (uiSoundDelay || !started) return;
    PlayClickSound(src.get(), uiClickClip);
    ++uiClicksPlayed;
    uiSoundDelay = true;
    StartRoutine(UISoundDelay());
}

void MenuOwner::PlayClickSound(platform::AudioSource* source, const platform::AudioClipRef& clip, const char* name) {
    const ::SaveSettings settings = SaveSystem::saveSettings.value_or(::SaveSettings::Defaults());
    // Master 0.5 and effects 0.8 play at 0.4. Settings not loaded yet count as the defaults.
    const float volume = settings.MasterVolume * settings.EffectVolume;
    if (source)
        source->PlayOneShot(clip, volume);
    else if (clip)
        platform::Audio::PlayOneShot(clip.clip, volume, 0, name);
}

platform::Routine MenuOwner::UISoundDelay() {
    // Real time is needed here: with the time scale at 0 a scaled wait would not end, and the
    // clicks would stay silent while the comic is paused.
    co_await platform::WaitRealtime(kClickLockout);
    uiSoundDelay = false;
}

void MenuOwner::DisableActionMappingsForLoad() {
    ClearButtonSlots();
    // Forgetting the holder matters as much as clearing the slots: a panel closing during the load
    // then fails the check in ReturnSlots, so no handlers are installed again.
    slotHolder_ = nullptr;
    holder_.reset();
    ClearInputSlots(/*mouseSubmitToo=*/false);
}

void MenuOwner::ClearInputSlots(bool mouseSubmitToo) {
    submitAction.Clear();
    if (mouseSubmitToo) submitActionMouse.Clear();
    triggerAction.Clear();
    leftAction.Clear();
    rightAction.Clear();
    upAction.Clear();
    downAction.Clear();
    stickAction.Clear();
    scrollAction.Clear();
}

void MenuOwner::LendSlots(const ButtonMenu& panel) {
    slotHolder_ = &panel;
    holder_.reset(const_cast<ButtonMenu*>(&panel));
}

ButtonMenu* MenuOwner::FocusedMenu() const {
    // The panel must be alive, still the recorded holder and active in the scene. Failing that,
    // the owner itself is the answer, provided it is active and shown.
    if (ButtonMenu* panel = holder_.get(); panel && slotHolder_ == panel && panel->object().activeInHierarchy())
        return panel;
    if (!object().activeInHierarchy() || !ownMenuShown()) return nullptr;
    return const_cast<MenuOwner*>(this);
}

void MenuOwner::OwnSlots() {
    slotHolder_ = nullptr;
    holder_.reset();
    ownHandlersInstalled_ = true;
}

void MenuOwner::ReturnSlots(const ButtonMenu& panel) {
    // If panel B takes the slots while panel A holds them, a later call from A ends here and B
    // keeps its keys.
    if (slotHolder_ != &panel) return;
    slotHolder_ = nullptr;
    holder_.reset();
    if (ownHandlersInstalled_)
        InstallInputHandlers();
    else
        ClearInputSlots(/*mouseSubmitToo=*/true);  // the owner installs its own when it starts
}

platform::PlayerInput* MenuOwner::Input() {
    // The scene is searched only while no reference is held. The result can still be null, so
    // callers test it.
    if (!inputSystem) {
        platform::Scene* scene = object().scene();
        if (scene) inputSystem.reset(scene->FindComponent<platform::PlayerInput>(true));
    }
    return inputSystem.get();
}

std::string MenuOwner::activeActionMapName() const {
    // Input() runs first because it may fill inputSystem, which is then followed. Without a player
    // input the name is empty.
    return const_cast<MenuOwner*>(this)->Input() ? inputSystem->currentActionMapName() : std::string();
}

void MenuOwner::SwitchActionMap(const std::string& mapName) {
    if (auto* workaround = PlayerInputErrorWorkaround::inputHandlerObject().get())
        workaround->ActionMapChanged(mapName);
    if (platform::PlayerInput* input = Input()) input->SwitchCurrentActionMap(mapName);
}

void MenuOwner::PauseGame() {
    PlayUIClick(true);
    // Read before the switch; afterwards it would be "Paused", and UnpauseGame would return to the
    // pause map.
    currentActionMap = activeActionMapName();
    SwitchActionMap("Paused");
}

void MenuOwner::UnpauseGame() {
    PlayUIClick(true);
    SwitchActionMap(currentActionMap);
}

void MenuOwner::Step(MenuNavigation::StickMove move) {
    using MenuNavigation::StickMove;
    // None and Back match no branch and leave the selection as it is.
    if (move == StickMove::Previous)
        currentButtonIndex = MenuNavigation::Previous(currentButtonIndex, buttonCount(), firstButtonHidden());
    else if (move == StickMove::Next)
        currentButtonIndex = MenuNavigation::Next(currentButtonIndex, buttonCount(), firstButtonHidden());
    else if (move == StickMove::Activate)
        ActivateSelected();
}

void MenuOwner::InstallMoveHandlers(MenuNavigation::StickRule stickRule, std::function<bool()> shown) {
    using MenuNavigation::StickMove;
    upAction = [this](const Context& c) {
        if (!c.started()) return;
        PlayUIClick(true);
        Step(StickMove::Previous);
    };
    downAction = [this](const Context& c) {
        if (!c.started()) return;
        PlayUIClick(true);
        Step(StickMove::Next);
    };
    // `shown` is copied into the handlers, which run long after this call has returned, and is
    // asked again at each reading.
    scrollAction = [this, shown](const Context& c) {
        if (shown()) Scroll(c.ReadValueVector2(), firstButtonHidden());
    };
    stickAction = [this, shown, stickRule](const Context& c) {
        if (!shown()) return;
        const StickMove move = MenuNavigation::ReadStick(c.ReadValueVector2(), stickRule);
        // AcceptAxisMovement is asked last, so a reading inside the dead zone or a menu without
        // buttons never reaches it.
        if (move == StickMove::None || buttonCount() == 0 || !AcceptAxisMovement()) return;
        Step(move);
    };
}
