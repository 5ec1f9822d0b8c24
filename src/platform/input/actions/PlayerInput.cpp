/*
 * Binds one player to an action set: it connects the set's actions to component handlers, keeps
 * one current map switched on, and narrows the bindings to a control scheme and its devices.
 * Enabling connects the handlers first, then picks a scheme, then switches the map on; disabling
 * turns the set off and drops the connections. Device reports arrive in OnDeviceUsed and may move
 * the player to another scheme. Players that are on share a list whose last entry is the active
 * one, and only that player reports its map name to Input.
 */
#include "platform/input/actions/PlayerInput.h"

#include <algorithm>

#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/input/actions/ActionSets.h"
#include "platform/input/actions/InputHandlers.h"
#include "platform/reflect/Registry.h"
#include "platform/base/Log.h"
#include "platform/RegisterTypes.h"

namespace platform {

const FieldTable& ActionConnection::Fields() {
    static const FieldTable table("ActionConnection", {
        {"action", &ActionConnection::action},
        {"target", &ActionConnection::target},
        {"handler", &ActionConnection::handler},
    });
    return table;
}

// The quoted names are the keys scene content writes, as in "defaultActionMap: Player", so
// renaming one breaks existing scenes.
const ComponentType& PlayerInput::Type() {
    static const auto type = ComponentType::Of<PlayerInput>("PlayerInput", {
        {"actions", &PlayerInput::actions},
        {"defaultActionMap", &PlayerInput::defaultActionMap},
        {"defaultControlScheme", &PlayerInput::defaultControlScheme},
        {"neverAutoSwitchControlSchemes", &PlayerInput::neverAutoSwitchControlSchemes},
        {"events", &PlayerInput::events},
    });
    return type;
}

namespace {
// Holds raw pointers, so a player has to leave the list before it is gone; OnDisable and the
// destructor both remove it.
std::vector<PlayerInput*> livePlayers;  // switched on, in the order they came on

struct Listener {
    int id;
    PlayerInput::UserChangeHandler handler;
};
std::vector<Listener> userListeners;
int nextListenerId = 1;
}  // namespace

// Copies the content fields only. The action set, current map, scheme, subscriptions and live flag
// start empty, so the copy creates its own set in Awake.
PlayerInput::PlayerInput(const PlayerInput& other)
    : Component(other),
      actions(other.actions),
      defaultActionMap(other.defaultActionMap),
      defaultControlScheme(other.defaultControlScheme),
      neverAutoSwitchControlSchemes(other.neverAutoSwitchControlSchemes),
      events(other.events) {}

PlayerInput::~PlayerInput() {
    ActionSystem::RemoveUser(*this);
    livePlayers.erase(std::remove(livePlayers.begin(), livePlayers.end(), this), livePlayers.end());
}

const std::string& PlayerInput::currentActionMapName() const {
    // The function returns a reference, so the empty name needs storage that outlives the call.
    static const std::string none;
    return currentMap_ ? currentMap_->name() : none;
}

PlayerInput* PlayerInput::active() { return livePlayers.empty() ? nullptr : livePlayers.back(); }

int PlayerInput::AddUserChangeListener(UserChangeHandler handler) {
    userListeners.push_back({nextListenerId, std::move(handler)});
    return nextListenerId++;
}

void PlayerInput::RemoveUserChangeListener(int id) {
    userListeners.erase(std::remove_if(userListeners.begin(), userListeners.end(),
                                       [&](const Listener& l) { return l.id == id; }),
                        userListeners.end());
}

void PlayerInput::Announce(InputUserChange change) {
    // Handlers may add or remove listeners while this runs, so the loop walks a copy. A listener
    // removed midway is still called in this round.
    const auto snapshot = userListeners;
    for (auto& l : snapshot) l.handler(*this, change);
}

void PlayerInput::ReportMap() const {
    if (active() != this) return;
    Input::SetActiveActionMapName(currentMap_ ? currentMap_->name() : "none");
}

void PlayerInput::Awake() {
    // A set given through SetActions before Awake is kept.
    if (asset_ || actions.empty()) return;
    asset_ = ActionSets::Create(actions);
    if (!asset_) Log::Warning(object().path() + ": PlayerInput: no action set named '" + actions + "'");
}

void PlayerInput::OnEnable() {
    live_ = true;
    // Erasing first keeps the player in the list once and moves it to the end, which makes it the
    // active one.
    livePlayers.erase(std::remove(livePlayers.begin(), livePlayers.end(), this), livePlayers.end());
    livePlayers.push_back(this);
    ActionSystem::AddUser(*this);
    if (!asset_) {
        ReportMap();
        return;
    }
    Connect();
    PickInitialScheme();
    // The current map survives OnDisable, so a player switched back on resumes its last map; the
    // default applies only when there is none. The scheme, by contrast, is picked anew each time.
    if (!currentMap_ && !defaultActionMap.empty()) {
        SwitchCurrentActionMap(defaultActionMap);
    } else if (currentMap_) {
        currentMap_->Enable();
    }
    ReportMap();
}

void PlayerInput::OnDisable() {
    live_ = false;
    if (asset_) asset_->Disable();
    Disconnect();
    ActionSystem::RemoveUser(*this);
    // Must be read before the erase below, after which active() already names another player.
    const bool wasActive = active() == this;
    livePlayers.erase(std::remove(livePlayers.begin(), livePlayers.end(), this), livePlayers.end());
    if (wasActive) {
        if (PlayerInput* next = active())
            next->ReportMap();
        else
            Input::SetActiveActionMapName("none");
    }
}

void PlayerInput::OnDestroy() {
    Disconnect();
    asset_.reset();
    currentMap_ = nullptr;
}

void PlayerInput::SetActions(std::shared_ptr<InputActionAsset> asset) {
    if (asset == asset_) return;
    if (asset_) {
        asset_->Disable();
        // Needs asset_ to still be the old set, since Disconnect looks the actions up in it.
        Disconnect();
    }
    // Keep the old set alive until this call returns: a handler of it may be running.
    auto old = std::move(asset_);
    asset_ = std::move(asset);
    // Points into the old set, so it cannot outlive the swap.
    currentMap_ = nullptr;
    scheme_.clear();
    paired_.clear();
    if (asset_ && live_) {
        Connect();
        PickInitialScheme();
        if (!defaultActionMap.empty()) SwitchCurrentActionMap(defaultActionMap);
    }
    ReportMap();
}

void PlayerInput::SwitchCurrentActionMap(const std::string& mapName) {
    if (!asset_) return;
    InputActionMap* map = asset_->FindActionMap(mapName);
    if (!map) {
        Log::Warning("PlayerInput: no action map '" + mapName + "'");
        return;
    }
    InputActionMap* old = currentMap_;
    // Set before the old map is disabled, so a handler run by that already sees the new map and
    // may switch again.
    currentMap_ = map;
    if (old && old != map) old->Disable();
    ReportMap();
    // If a handler switched to a third map meanwhile, that inner call has enabled its own map and
    // this one stays off. While the player is off the map is only remembered, and OnEnable turns
    // it on.
    if (live_ && currentMap_ == map) map->Enable();
}

void PlayerInput::Connect() {
    // Makes a repeated Connect replace the subscriptions instead of doubling them.
    Disconnect();
    if (!asset_) return;
    for (const ActionConnection& c : events) {
        InputAction* action = asset_->FindAction(c.action);
        Object* target = c.target.get();
        // "FolioController.Right" has its dot at 15, giving type "FolioController" and handler
        // "Right".
        const size_t dot = c.handler.find('.');
        if (!action || !target || dot == std::string::npos) {
            Log::Warning(object().path() + ": PlayerInput: cannot connect '" + c.action + "' to '" + c.handler + "'");
            continue;
        }
        const std::string typeName = c.handler.substr(0, dot);
        const InputHandler* handler = InputHandlerRegistry::Find(typeName, c.handler.substr(dot + 1));
        Component* component = nullptr;
        // With several components of the type on the target, the last one is used.
        for (auto& comp : target->components())
            if (comp->type() && comp->type()->name() == typeName) component = comp.get();
        if (!handler || !component) {
            Log::Warning(object().path() + ": PlayerInput: no handler '" + c.handler + "' on " + target->path());
            continue;
        }
        Ref<Component> ref(component);
        // The component is looked up through the ref on each call, so a connection whose target is
        // gone does nothing.
        auto call = [ref, fn = *handler](const CallbackContext& ctx) {
            if (Component* comp = ref.get()) fn(*comp, ctx);
        };
        subscriptions_.push_back({action, action->started.Add(call), action->performed.Add(call),
                                  action->canceled.Add(call)});
    }
}

void PlayerInput::Disconnect() {
    for (auto& s : subscriptions_) {
        // Asks the set before touching the stored action pointer, which is only usable while the
        // set holds that action.
        if (!asset_ || !asset_->Contains(s.action)) continue;
        s.action->started.Remove(s.started);
        s.action->performed.Remove(s.performed);
        s.action->canceled.Remove(s.canceled);
    }
    subscriptions_.clear();
}

void PlayerInput::ApplyScheme(const InputControlScheme& scheme, std::vector<DeviceId> devices) {
    // Compared before scheme_ is overwritten. Applying the current scheme again with other devices
    // is announced as DevicePaired.
    const bool changed = scheme.name != scheme_;
    scheme_ = scheme.name;
    paired_ = devices;
    asset_->SetBindingMaskAndDevices(InputBindingMask{scheme.bindingGroup}, std::move(devices));
    Announce(changed ? InputUserChange::ControlSchemeChanged : InputUserChange::DevicePaired);
}

// Tries the default scheme first, then the others in the set's order, taking the first that yields
// devices. If none does, mask and devices stay as they were.
void PlayerInput::PickInitialScheme() {
    if (!asset_) return;
    const auto& schemes = asset_->controlSchemes();
    const DeviceId nothing{DeviceKind::Sensor, 0};
    if (const int i = asset_->FindControlSchemeIndex(defaultControlScheme); i >= 0) {
        auto devices = schemes[static_cast<size_t>(i)].PickDevices(nothing);
        if (!devices.empty()) return ApplyScheme(schemes[static_cast<size_t>(i)], std::move(devices));
    }
    for (const InputControlScheme& s : schemes) {
        auto devices = s.PickDevices(nothing);
        if (!devices.empty()) return ApplyScheme(s, std::move(devices));
    }
}

// Returns false and changes nothing when the name is unknown or the scheme's devices cannot be
// found.
bool PlayerInput::SwitchCurrentControlScheme(const std::string& schemeName) {
    if (!asset_) return false;
    const int i = asset_->FindControlSchemeIndex(schemeName);
    if (i < 0) return false;
    const auto& scheme = asset_->controlSchemes()[static_cast<size_t>(i)];
    auto devices = scheme.PickDevices(DeviceId{DeviceKind::Sensor, 0});
    if (devices.empty()) return false;
    ApplyScheme(scheme, std::move(devices));
    return true;
}

void PlayerInput::OnDeviceUsed(const DeviceChange& change) {
    if (!asset_ || !live_ || neverAutoSwitchControlSchemes || asset_->controlSchemes().empty()) return;
    const DeviceId used{change.kind, change.id};
    // Input from a device already paired is the common case and ends here.
    if (std::find(paired_.begin(), paired_.end(), used) != paired_.end()) return;
    // Only devices that some binding of the set reads may take the player over.
    bool bound = false;
    // Looks through the whole set's bindings, not just those of the current scheme, since the new
    // device usually belongs to another one.
    for (const InputBinding* b : asset_->bindings())
        if (b->control.Reads(change.kind)) bound = true;
    if (!bound) return;
    for (const InputControlScheme& s : asset_->controlSchemes()) {
        if (!s.SupportsDevice(used)) continue;
        auto devices = s.PickDevices(used);
        // A scheme may support the device yet lack another it requires; the search then moves on
        // to the next.
        if (devices.empty()) continue;
        ApplyScheme(s, std::move(devices));
        return;
    }
}

}  // namespace platform

void platform::RegisterPlayerInput() {
    ::platform::ComponentRegistry::Add(PlayerInput::Type());
}
