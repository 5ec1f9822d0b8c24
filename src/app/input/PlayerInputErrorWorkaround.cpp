/*
 * Shows or hides the mouse cursor to suit the current action map, control scheme and full-screen
 * state. Two paths end in Apply: ActionMapChanged brings a new map name, and the listener added in
 * OnEnable brings a new control scheme. One live instance is kept in a static reference; a later
 * one marks itself a duplicate in Awake and stays out of the listening.
 */
#include "app/input/PlayerInputErrorWorkaround.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Display.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& PlayerInputErrorWorkaround::Type() {
    static const auto type = platform::ComponentType::Of<PlayerInputErrorWorkaround>(
        "PlayerInputErrorWorkaround", {{"Input", &PlayerInputErrorWorkaround::Input}});
    return type;
}

platform::Ref<PlayerInputErrorWorkaround>& PlayerInputErrorWorkaround::inputHandlerObject() {
    static platform::Ref<PlayerInputErrorWorkaround> instance;
    return instance;
}

// An unknown map gives nullopt, and Apply then leaves the cursor as it is. Paused shows it under
// any scheme; with Keyboard&Mouse, UI shows it too, while Player in full screen hides it.
std::optional<bool> PlayerInputErrorWorkaround::CursorVisibleFor(const std::string& mapName,
                                                                 const std::string& scheme, bool fullScreen) {
    if (mapName == "Paused") return true;
    if (mapName != "Player" && mapName != "UI") return std::nullopt;
    if (scheme != "Keyboard&Mouse") return false;
    return mapName == "UI" || !fullScreen;
}

void PlayerInputErrorWorkaround::Apply(const std::string& mapName, const std::string& scheme) {
    if (auto visible = CursorVisibleFor(mapName, scheme, platform::Display::fullScreen()))
        platform::Input::SetCursorVisible(*visible);
}

void PlayerInputErrorWorkaround::ActionMapChanged(const std::string& mapName) {
    platform::PlayerInput* input = Input.get();
    Apply(mapName, input ? input->currentControlScheme() : std::string());
}

void PlayerInputErrorWorkaround::Awake() {
    Input.reset(GetComponent<platform::PlayerInput>());
    auto& live = inputHandlerObject();
    if (live && live.get() != this) {
        // Set before Destroy, so that if OnEnable or OnDisable still runs on this instance, it
        // adds no listener and leaves the input's actions alone.
        duplicate_ = true;
        platform::Destroy(&object());
        return;
    }
    live.reset(this);
}

void PlayerInputErrorWorkaround::OnEnable() {
    if (duplicate_) return;
    // The listener captures a Ref, not this, and checks it, so a call that comes after the
    // component is gone does nothing.
    platform::Ref<PlayerInputErrorWorkaround> self(this);
    listener_ = platform::PlayerInput::AddUserChangeListener(
        [self](platform::PlayerInput& user, platform::InputUserChange change) {
            PlayerInputErrorWorkaround* me = self.get();
            if (!me || change != platform::InputUserChange::ControlSchemeChanged) return;
            platform::PlayerInput* input = me->Input.get();
            me->Apply(input ? input->currentActionMapName() : std::string(), user.currentControlScheme());
        });
}

void PlayerInputErrorWorkaround::OnDisable() {
    if (listener_) platform::PlayerInput::RemoveUserChangeListener(listener_);
    listener_ = 0;
    if (duplicate_) return;
    // Nothing may be raised while the scene is taken down.
    if (platform::PlayerInput* input = Input.get()) input->SetActions(nullptr);
}

void RegisterPlayerInputErrorWorkaround() {
    ::platform::ComponentRegistry::Add(PlayerInputErrorWorkaround::Type());
}
