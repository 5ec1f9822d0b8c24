#pragma once
// The per-player input component of a scene: its own copy of an action set, the current action map by
// name, the control scheme that follows the device used last, and the connections from actions to
// handlers that scene content names.
//
//   - PlayerInput:
//       actions: Gravemoor
//       defaultActionMap: Player
//       events:
//         - { action: Player/Right, target: Folio, handler: FolioController.Right }
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/actions/ActionSystem.h"
#include "platform/input/actions/InputAction.h"

namespace platform {

class FieldTable;

// One connection: every phase of `action` ("Map/Action") goes to `handler` ("Component.Method") of the
// component of that type on `target`.
struct ActionConnection {
    std::string action;
    Ref<Object> target;
    std::string handler;
    static const FieldTable& Fields();
};

enum class InputUserChange { ControlSchemeChanged, DevicePaired, DeviceLost };

class PlayerInput : public Component, public InputUserHook {
    PLATFORM_COMPONENT(PlayerInput)
public:
    // Content.
    std::string actions;             // a registered action set
    std::string defaultActionMap;
    std::string defaultControlScheme;  // "": the first scheme whose devices are present
    bool neverAutoSwitchControlSchemes = false;
    std::vector<ActionConnection> events;

    PlayerInput() = default;
    PlayerInput(const PlayerInput& other);
    ~PlayerInput() override;

    // The action set in use; setting none detaches it, and nothing is raised any more.
    const std::shared_ptr<InputActionAsset>& actionAsset() const { return asset_; }
    void SetActions(std::shared_ptr<InputActionAsset> asset);

    InputActionMap* currentActionMap() const { return currentMap_; }
    // "" when there is none.
    const std::string& currentActionMapName() const;
    // Switches the current map by name; an unknown name leaves the current one.
    void SwitchCurrentActionMap(const std::string& mapName);

    const std::string& currentControlScheme() const { return scheme_; }
    bool SwitchCurrentControlScheme(const std::string& schemeName);
    const std::vector<DeviceId>& pairedDevices() const { return paired_; }

    // Input-user changes of every player, process-wide.
    using UserChangeHandler = std::function<void(PlayerInput&, InputUserChange)>;
    static int AddUserChangeListener(UserChangeHandler handler);
    static void RemoveUserChangeListener(int id);

    // The most recently switched-on player of the live scenes, if any.
    static PlayerInput* active();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnDeviceUsed(const DeviceChange& change) override;

private:
    void Connect();
    void Disconnect();
    void ApplyScheme(const InputControlScheme& scheme, std::vector<DeviceId> devices);
    void PickInitialScheme();
    void Announce(InputUserChange change);
    void ReportMap() const;

    std::shared_ptr<InputActionAsset> asset_;
    InputActionMap* currentMap_ = nullptr;
    std::string scheme_;
    std::vector<DeviceId> paired_;
    struct Subscription {
        InputAction* action;
        int started, performed, canceled;
    };
    std::vector<Subscription> subscriptions_;
    bool live_ = false;
};

}  // namespace platform
