#pragma once
// The input-action system: an asset of action maps, each a list of actions with bindings to control
// paths, and the control schemes that group bindings by the devices they need. Actions move through
// their phases as the device layer reports changes, and tell their listeners.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/actions/CallbackContext.h"
#include "platform/input/actions/ControlPath.h"

namespace platform {

class InputActionMap;
class InputActionAsset;

enum class InputActionType {
    Button,       // press interaction: started and performed on press, canceled on release
    Value,        // started on leaving rest, performed on every change, canceled on returning to rest
    PassThrough,  // performed on every change, nothing else
};

struct InputBinding {
    std::string path;
    std::vector<std::string> groups;  // control schemes this binding belongs to ("" is an empty group)
    ControlPath control;              // parsed path
    bool active = true;               // in the asset's binding mask; kept up to date by the asset

    bool InGroup(std::string_view group) const;
};

// The masks a binding is tested against.
struct InputBindingMask {
    std::string group;
};

// A listener list of one action phase.
class ActionEvent {
public:
    using Handler = std::function<void(const CallbackContext&)>;
    int Add(Handler handler);
    void Remove(int id);
    void Invoke(const CallbackContext& context) const;
    size_t size() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int nextId_ = 1;
};

class InputAction {
public:
    InputAction(std::string name, InputActionType type, bool initialStateCheck)
        : name_(std::move(name)), type_(type), initialStateCheck_(initialStateCheck) {}

    const std::string& name() const { return name_; }
    InputActionType type() const { return type_; }
    bool initialStateCheck() const { return initialStateCheck_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }
    void AddBinding(std::string path, std::vector<std::string> groups);
    // All of the action's bindings replaced at once (the reader rebound it), in force from this moment:
    // a control of the new set already held does not start the action, one released cancels it.
    void SetBindings(std::vector<std::pair<std::string, std::vector<std::string>>> bindings);
    InputActionMap* actionMap() const { return map_; }
    std::vector<InputBinding>& mutableBindings() { return bindings_; }

    bool enabled() const;
    InputActionPhase phase() const { return phase_; }
    Vector2 ReadValue() const { return value_; }
    bool IsPressed() const { return type_ == InputActionType::Button && value_.x >= 0.5f; }

    ActionEvent started, performed, canceled;

    // Re-reads the bound controls and moves through the phases; `initial` when its map has just been
    // switched on (value actions with the initial-state check report a held value then).
    void Evaluate(bool initial = false);
    // Back to waiting; an action in progress is canceled.
    void Reset(bool notify);
    bool ReadsDevice(DeviceKind kind) const { return (deviceKinds_ & (1u << static_cast<unsigned>(kind))) != 0; }

private:
    friend class InputActionMap;
    void Deliver(InputActionPhase phase, Vector2 value);
    Vector2 ReadBindings() const;

    std::string name_;
    InputActionType type_;
    bool initialStateCheck_;
    std::vector<InputBinding> bindings_;
    InputActionMap* map_ = nullptr;
    unsigned deviceKinds_ = 0;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    Vector2 value_{0, 0};
    bool heldAtEnable_ = false;  // a button already held when its map came on does not start
};

class InputActionMap {
public:
    explicit InputActionMap(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    InputActionAsset* asset() const { return asset_; }

    InputAction& AddAction(std::string name, InputActionType type, bool initialStateCheck = false);
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    InputAction* FindAction(std::string_view name) const;

    // The map's bindings in the order they were stored (which need not follow the actions).
    std::vector<const InputBinding*> bindings() const;

    bool enabled() const { return enabled_; }
    void Enable();
    void Disable();

    void OnDeviceChange(const DeviceChange& change);
    // After the binding mask or the devices changed: every action reads its controls again.
    void Reevaluate();

private:
    friend class InputActionAsset;
    friend class InputAction;
    std::string name_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<std::pair<InputAction*, size_t>> bindingOrder_;
    bool enabled_ = false;
};

struct InputControlScheme {
    struct Requirement {
        std::string path;  // "<Keyboard>", "<Gamepad>", ...
        Layout layout = Layout::Unknown;
        bool optional = false;
    };
    std::string name;
    std::string bindingGroup;
    std::vector<Requirement> requirements;

    bool SupportsDevice(const DeviceId& device) const;
    // Devices that satisfy every requirement, starting from `used`; empty when some requirement is unmet.
    std::vector<DeviceId> PickDevices(const DeviceId& used) const;
};

class InputActionAsset : public std::enable_shared_from_this<InputActionAsset> {
public:
    explicit InputActionAsset(std::string name = "") : name_(std::move(name)) {}
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& name() const { return name_; }

    InputActionMap& AddActionMap(std::string name);
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    InputActionMap* FindActionMap(std::string_view name, bool throwIfNotFound = false) const;

    void AddControlScheme(InputControlScheme scheme);
    const std::vector<InputControlScheme>& controlSchemes() const { return schemes_; }
    int FindControlSchemeIndex(std::string_view name) const;  // -1 when missing

    // "Map/Action", or an action name searched in every map in order.
    InputAction* FindAction(std::string_view nameOrPath, bool throwIfNotFound = false) const;
    bool Contains(const InputAction* action) const;
    std::vector<InputAction*> allActions() const;
    std::vector<const InputBinding*> bindings() const;
    // The first binding matching the mask's group, and its action; -1 when none.
    int FindBinding(const InputBindingMask& mask, InputAction*& action) const;

    void Enable();
    void Disable();
    bool enabled() const;

    // Only bindings in this group count; none: all bindings.
    const std::optional<InputBindingMask>& bindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBindingMask> mask);
    // Only these devices are read; none: every device.
    const std::optional<std::vector<DeviceId>>& devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<DeviceId>> devices);
    // Both at once, with one re-reading of the controls.
    void SetBindingMaskAndDevices(std::optional<InputBindingMask> mask, std::optional<std::vector<DeviceId>> devices);

    bool BindingActive(const InputBinding& binding) const;
    const std::vector<DeviceId>* deviceFilter() const { return devices_ ? &*devices_ : nullptr; }

    void OnDeviceChange(const DeviceChange& change);

private:
    void Reevaluate();
    void ApplyMask();
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::optional<InputBindingMask> bindingMask_;
    std::optional<std::vector<DeviceId>> devices_;
};

// Thrown by lookups asked to throw, and by building an action set that names something missing.
struct InputActionNotFound : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace platform
