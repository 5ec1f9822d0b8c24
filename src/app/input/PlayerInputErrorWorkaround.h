#pragma once
// Keeps the mouse cursor's visibility in step with the current action map and control scheme: one
// live instance at a time, on the object of the scene's player-input component.
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/actions/PlayerInput.h"

class PlayerInputErrorWorkaround : public platform::Component {
    PLATFORM_COMPONENT(PlayerInputErrorWorkaround)
public:
    platform::Ref<platform::PlayerInput> Input;

    // The one live instance; an instance destroyed with its scene reads as none.
    static platform::Ref<PlayerInputErrorWorkaround>& inputHandlerObject();

    void ActionMapChanged(const std::string& mapName);

    // Shown or hidden for this map and scheme; none for a map the rule does not know.
    static std::optional<bool> CursorVisibleFor(const std::string& mapName, const std::string& scheme,
                                                bool fullScreen);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(const std::string& mapName, const std::string& scheme);
    int listener_ = 0;
    bool duplicate_ = false;
};
