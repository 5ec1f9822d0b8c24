/*
 * Turns device values into action phases and reports them to handlers. A device change reaches an
 * asset, goes on to its enabled maps and from there to the actions bound to that kind of device;
 * each such action reads its bindings again and moves its phase by its type. A binding mask and a
 * device list on the asset narrow what the actions read, and changing either evaluates them again
 * at once. Handlers run in the middle of all this and may disable maps or drop the asset, so the
 * code checks the phase after each report, loops by index and holds a reference to the asset.
 */
#include "platform/input/actions/InputAction.h"

#include <algorithm>

#include "platform/input/actions/ActionSystem.h"

namespace platform {

const std::string& CallbackContext::actionName() const {
    // The function returns a reference, so the empty name needs an object that outlives the call.
    static const std::string none;
    return action ? action->name() : none;
}

bool InputBinding::InGroup(std::string_view group) const {
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

int ActionEvent::Add(Handler handler) {
    // The handler is stored under the current id and the counter moves on afterwards. Ids are not
    // given out again, so an old id cannot remove a later handler.
    handlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}

// An unknown id changes nothing. A handler removed while Invoke runs is still called in that
// round, because Invoke walks its copy.
void ActionEvent::Remove(int id) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [&](auto& h) { return h.first == id; }),
                    handlers_.end());
}

void ActionEvent::Invoke(const CallbackContext& context) const {
    if (handlers_.empty()) return;
    // A handler may add or remove handlers (switching callback objects); this call keeps its list.
    const auto copy = handlers_;
    for (auto& [id, h] : copy) h(context);
}

// ---- InputAction ----

void InputAction::AddBinding(std::string path, std::vector<std::string> groups) {
    InputBinding b;
    // Parse has to come before the move on the next line, which takes the text out of `path`.
    b.control = ControlPath::Parse(path);
    b.path = std::move(path);
    b.groups = std::move(groups);
    // Collects one bit for each device kind the binding can read, so that a map can skip this
    // action when some other kind of device changes.
    for (DeviceKind k : {DeviceKind::Keyboard, DeviceKind::Mouse, DeviceKind::Gamepad, DeviceKind::Touchscreen})
        if (b.control.Reads(k)) deviceKinds_ |= 1u << static_cast<unsigned>(k);
    if (map_ && map_->asset()) b.active = map_->asset()->BindingActive(b);
    bindings_.push_back(std::move(b));
    // The order holds the action and an index, not a pointer to the binding, because bindings_ may
    // move its elements as it grows.
    if (map_) map_->bindingOrder_.emplace_back(this, bindings_.size() - 1);
}

// Replaces all bindings, keeping the action's place in its map. If the order is A0, B0, A1, C0 and
// B gets two bindings, `at` is 1, removal leaves A0, A1, C0, and insertion gives A0, B0, B1, A1,
// C0. An action that had no bindings goes to the end.
void InputAction::SetBindings(std::vector<std::pair<std::string, std::vector<std::string>>> bindings) {
    // The map's stored order keeps the action where its first binding stood.
    size_t at = 0;
    if (map_) {
        auto& order = map_->bindingOrder_;
        at = order.size();
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i].first == this) {
                at = std::min(at, i);
            }
        order.erase(std::remove_if(order.begin(), order.end(), [this](auto& e) { return e.first == this; }),
                    order.end());
        at = std::min(at, order.size());
    }
    bindings_.clear();
    deviceKinds_ = 0;
    InputActionMap* map = map_;
    map_ = nullptr;  // AddBinding must not append to the map's order: it is placed below
    for (auto& [path, groups] : bindings) AddBinding(std::move(path), std::move(groups));
    map_ = map;
    if (map_) {
        auto& order = map_->bindingOrder_;
        for (size_t i = 0; i < bindings_.size(); ++i)
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(at + i), {this, i});
        // AddBinding ran with no map set and so could not apply the mask; it is applied here,
        // before anything is read.
        if (map_->asset())
            for (auto& b : bindings_) b.active = map_->asset()->BindingActive(b);
    }
    // A disabled action needs no more: enabling its map evaluates it with the new bindings.
    if (!enabled()) return;
    if (type_ == InputActionType::Button) {
        const bool pressed = ReadBindings().x >= 0.5f;
        const bool inProgress = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
        if (!inProgress) {
            // The key that was just bound is still down: its release must not be the first thing heard.
            heldAtEnable_ = pressed;
            return;
        }
    }
    // An action already in progress, or one that is not a button, goes through the normal
    // evaluation. If the new bindings are at rest, it is canceled here and does not stay pressed.
    Evaluate();
}

bool InputAction::enabled() const { return phase_ != InputActionPhase::Disabled; }

// The strongest active binding wins by squared length, and on a tie the earlier one. A stick at
// (0.6, 0) gives 0.36 and loses to a pressed key at (1, 0), which gives 1. Without any reading the
// result is (0, 0).
Vector2 InputAction::ReadBindings() const {
    const InputActionAsset* asset = map_ ? map_->asset() : nullptr;
    const std::vector<DeviceId>* devices = asset ? asset->deviceFilter() : nullptr;
    ControlReading best;
    auto strength = [](Vector2 v) { return v.x * v.x + v.y * v.y; };
    for (const InputBinding& b : bindings_) {
        if (!b.active) continue;
        const ControlReading r = ReadControl(b.control, devices);
        if (r.any && (!best.any || strength(r.value) > strength(best.value))) best = r;
    }
    return best.value;
}

// Phase and value are set before the handlers run, so a handler that asks the action sees the new
// state. A handler may also change the phase, for example by disabling the map, so callers must
// look at phase_ again afterwards.
void InputAction::Deliver(InputActionPhase phase, Vector2 value) {
    phase_ = phase;
    value_ = value;
    const CallbackContext context{phase, this, value};
    switch (phase) {
    case InputActionPhase::Started: started.Invoke(context); break;
    case InputActionPhase::Performed: performed.Invoke(context); break;
    case InputActionPhase::Canceled: canceled.Invoke(context); break;
    default: break;
    }
}

// The one place where readings become phases. `initial` marks the evaluation made while the map is
// being enabled, when a control may already be held.
void InputAction::Evaluate(bool initial) {
    if (!enabled()) return;
    const Vector2 v = ReadBindings();
    const bool atRest = v == Vector2(0, 0);
    switch (type_) {
    case InputActionType::Button: {
        const bool pressed = v.x >= 0.5f;
        // A button held while the map comes on is only remembered. It stays silent until it has
        // been released, and the next press reports Started and Performed. Without this, the key
        // press that switched maps would also trigger an action in the new map.
        if (initial) {
            heldAtEnable_ = pressed;
            return;
        }
        if (!pressed) {
            heldAtEnable_ = false;
            if (phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed) {
                Deliver(InputActionPhase::Canceled, {0, 0});
                // Goes back to Waiting only if the handler left the phase alone; otherwise an
                // action disabled by its own handler would come to life again.
                if (phase_ == InputActionPhase::Canceled) phase_ = InputActionPhase::Waiting;
            }
            return;
        }
        // A button that is already Performed stops here, so holding it reports nothing more.
        if (phase_ != InputActionPhase::Waiting || heldAtEnable_) return;
        Deliver(InputActionPhase::Started, {1, 0});
        // A started handler may have switched the map off; then nothing more is told.
        if (phase_ == InputActionPhase::Started) Deliver(InputActionPhase::Performed, {1, 0});
        return;
    }
    // A stick going (0, 0), (0.5, 0), (1, 0), (0, 0) reports Started and Performed at 0.5,
    // Performed at 1 and Canceled at the end. With the initial check on, a value already held when
    // the map is enabled takes the same path and is reported at once.
    case InputActionType::Value: {
        if (initial && !initialStateCheck_) {
            value_ = v;  // without the check, a held value is reported only once it changes
            // Counts as in progress without a report, so the next change gives Performed and the
            // return to rest gives Canceled, with no Started before them.
            if (!atRest) phase_ = InputActionPhase::Performed;
            return;
        }
        if (phase_ == InputActionPhase::Waiting) {
            if (atRest) return;
            Deliver(InputActionPhase::Started, v);
            if (phase_ == InputActionPhase::Started) Deliver(InputActionPhase::Performed, v);
            return;
        }
        if (atRest) {
            Deliver(InputActionPhase::Canceled, v);
            if (phase_ == InputActionPhase::Canceled) phase_ = InputActionPhase::Waiting;
            return;
        }
        if (v != value_) Deliver(InputActionPhase::Performed, v);
        return;
    }
    // Reports each change as Performed, including the change to zero, and has no Started or
    // Canceled. The phase returns to Waiting after each report.
    case InputActionType::PassThrough: {
        if (initial) {
            value_ = v;
            return;
        }
        if (v != value_) {
            Deliver(InputActionPhase::Performed, v);
            if (phase_ == InputActionPhase::Performed) phase_ = InputActionPhase::Waiting;
        }
        return;
    }
    }
}

// Ends the action by hand and not through Deliver, since the phase has to read Waiting while the
// canceled handlers run. It always ends in Waiting, so Disable must set Disabled after this call.
void InputAction::Reset(bool notify) {
    const bool inProgress = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    if (notify && inProgress && type_ != InputActionType::PassThrough) {
        phase_ = InputActionPhase::Waiting;  // a handler that asks the phase now sees it over
        const CallbackContext context{InputActionPhase::Canceled, this, {0, 0}};
        canceled.Invoke(context);
    }
    phase_ = InputActionPhase::Waiting;
    value_ = {0, 0};
    heldAtEnable_ = false;
}

// ---- InputActionMap ----

InputAction& InputActionMap::AddAction(std::string name, InputActionType type, bool initialStateCheck) {
    // Each action is allocated on its own, so the returned reference stays good when more are
    // added.
    actions_.push_back(std::make_unique<InputAction>(std::move(name), type, initialStateCheck));
    actions_.back()->map_ = this;
    return *actions_.back();
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
    for (auto& a : actions_)
        if (a->name() == name) return a.get();
    return nullptr;
}

// Lists the bindings in the map's stored order, which can mix actions. The pointers lead into the
// actions' own lists and must not be kept across a change of bindings.
std::vector<const InputBinding*> InputActionMap::bindings() const {
    std::vector<const InputBinding*> out;
    for (auto& [action, index] : bindingOrder_) out.push_back(&action->bindings()[index]);
    return out;
}

void InputActionMap::Enable() {
    if (enabled_) return;
    enabled_ = true;
    // All actions leave Disabled before the first one is evaluated, because Evaluate ignores a
    // disabled action and a handler may ask about any action of the map.
    for (auto& a : actions_) {
        a->phase_ = InputActionPhase::Waiting;
        a->value_ = {0, 0};
    }
    if (asset_) ActionSystem::Track(*asset_);
    // Holding a reference: an initial report may switch maps or detach the asset.
    auto keep = asset_ ? asset_->weak_from_this().lock() : nullptr;
    // The loop tests enabled_ on each round, so if a handler disables the map the remaining
    // actions are not evaluated.
    for (size_t i = 0; i < actions_.size() && enabled_; ++i) actions_[i]->Evaluate(true);
}

void InputActionMap::Disable() {
    if (!enabled_) return;
    // Cleared before the handlers run: they see the map as off, a nested Disable returns at once,
    // and an evaluation loop of this map further up the stack stops.
    enabled_ = false;
    auto keep = asset_ ? asset_->weak_from_this().lock() : nullptr;
    for (auto& a : actions_) {
        a->Reset(true);
        a->phase_ = InputActionPhase::Disabled;
    }
}

void InputActionMap::OnDeviceChange(const DeviceChange& change) {
    // Only actions with a binding for this kind of device are read again, so moving the mouse does
    // not evaluate an action bound to keys alone.
    for (size_t i = 0; i < actions_.size() && enabled_; ++i)
        if (actions_[i]->ReadsDevice(change.kind)) actions_[i]->Evaluate();
}

void InputActionMap::Reevaluate() {
    // Asks every action regardless of device kind, because a new mask or device list can change
    // what any of them reads.
    for (size_t i = 0; i < actions_.size() && enabled_; ++i) actions_[i]->Evaluate();
}

// ---- InputControlScheme ----

bool InputControlScheme::SupportsDevice(const DeviceId& device) const {
    for (auto& r : requirements)
        if (DeviceMatches(r.layout, device)) return true;
    return false;
}

// Chooses one device per requirement: the one just used where it fits, else the first connected
// one. For a keyboard and mouse scheme with the mouse in use, the result is the keyboard and that
// mouse. A missing optional device is skipped, while a missing required one makes the whole result
// empty.
std::vector<DeviceId> InputControlScheme::PickDevices(const DeviceId& used) const {
    std::vector<DeviceId> out;
    for (auto& r : requirements) {
        if (DeviceMatches(r.layout, used)) {
            out.push_back(used);
            continue;
        }
        const auto candidates = DevicesFor(r.layout);
        if (candidates.empty()) {
            if (r.optional) continue;
            return {};
        }
        out.push_back(candidates.front());
    }
    return out;
}

// ---- InputActionAsset ----

InputActionAsset::~InputActionAsset() { ActionSystem::Untrack(*this); }

InputActionMap& InputActionAsset::AddActionMap(std::string name) {
    maps_.push_back(std::make_unique<InputActionMap>(std::move(name)));
    maps_.back()->asset_ = this;
    return *maps_.back();
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name, bool throwIfNotFound) const {
    for (auto& m : maps_)
        if (m->name() == name) return m.get();
    if (throwIfNotFound) throw InputActionNotFound("no action map '" + std::string(name) + "' in " + name_);
    return nullptr;
}

void InputActionAsset::AddControlScheme(InputControlScheme scheme) {
    // The layout is worked out once here, since device matching compares layouts and not path
    // text.
    for (auto& r : scheme.requirements) r.layout = ParseLayout(r.path);
    schemes_.push_back(std::move(scheme));
}

int InputActionAsset::FindControlSchemeIndex(std::string_view name) const {
    for (size_t i = 0; i < schemes_.size(); ++i)
        if (schemes_[i].name == name) return static_cast<int>(i);
    return -1;
}

// With a slash, as in "Menu/Submit", only the map named before the first slash is searched. A bare
// name gives the first match in the order the maps were added, so a name used in several maps
// needs the longer form.
InputAction* InputActionAsset::FindAction(std::string_view nameOrPath, bool throwIfNotFound) const {
    InputAction* found = nullptr;
    if (const size_t slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        if (InputActionMap* m = FindActionMap(nameOrPath.substr(0, slash)))
            found = m->FindAction(nameOrPath.substr(slash + 1));
    } else {
        for (auto& m : maps_)
            if ((found = m->FindAction(nameOrPath))) break;
    }
    if (!found && throwIfNotFound)
        throw InputActionNotFound("no action '" + std::string(nameOrPath) + "' in " + name_);
    return found;
}

bool InputActionAsset::Contains(const InputAction* action) const {
    return action && action->actionMap() && action->actionMap()->asset() == this;
}

std::vector<InputAction*> InputActionAsset::allActions() const {
    std::vector<InputAction*> out;
    for (auto& m : maps_)
        for (auto& a : m->actions()) out.push_back(a.get());
    return out;
}

std::vector<const InputBinding*> InputActionAsset::bindings() const {
    std::vector<const InputBinding*> out;
    for (auto& m : maps_)
        for (const InputBinding* b : m->bindings()) out.push_back(b);
    return out;
}

// The index counts across all maps in the same order as bindings(). If the first map has 3
// bindings and the second binding of the next map matches, the result is 4. Without a match the
// action is set to null and the result is -1.
int InputActionAsset::FindBinding(const InputBindingMask& mask, InputAction*& action) const {
    int index = 0;
    for (auto& m : maps_)
        for (auto& [a, i] : m->bindingOrder_) {
            if (mask.group.empty() || a->bindings()[i].InGroup(mask.group)) {
                action = a;
                return index;
            }
            ++index;
        }
    action = nullptr;
    return -1;
}

void InputActionAsset::Enable() {
    for (auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : maps_) m->Disable();
}

bool InputActionAsset::enabled() const {
    for (auto& m : maps_)
        if (m->enabled()) return true;
    return false;
}

// Stores the mask's verdict in each binding, so ReadBindings tests a flag and does not compare
// group names on every read.
void InputActionAsset::ApplyMask() {
    for (auto& m : maps_)
        for (auto& a : m->actions())
            for (auto& b : a->mutableBindings()) b.active = BindingActive(b);
}

void InputActionAsset::SetBindingMask(std::optional<InputBindingMask> mask) {
    bindingMask_ = std::move(mask);
    ApplyMask();
    // A control held through a binding that has just become inactive is canceled here, without
    // waiting for a device change.
    Reevaluate();
}

void InputActionAsset::SetDevices(std::optional<std::vector<DeviceId>> devices) {
    devices_ = std::move(devices);
    Reevaluate();
}

void InputActionAsset::SetBindingMaskAndDevices(std::optional<InputBindingMask> mask,
                                                std::optional<std::vector<DeviceId>> devices) {
    // Both are stored before the single evaluation. Setting them one after the other would let
    // handlers hear of a state with the new mask and the old devices.
    bindingMask_ = std::move(mask);
    devices_ = std::move(devices);
    ApplyMask();
    Reevaluate();
}

bool InputActionAsset::BindingActive(const InputBinding& binding) const {
    // Without a mask every binding counts. With one, a binding that lists no groups is inactive.
    return !bindingMask_ || binding.InGroup(bindingMask_->group);
}

void InputActionAsset::Reevaluate() {
    // A handler may drop the last owner of the asset in the middle of the loop; this reference
    // keeps it alive until the loop ends. For an asset not owned by a shared_ptr, the lock gives
    // null and holds nothing.
    auto keep = weak_from_this().lock();
    for (size_t i = 0; i < maps_.size(); ++i) maps_[i]->Reevaluate();
}

void InputActionAsset::OnDeviceChange(const DeviceChange& change) {
    auto keep = weak_from_this().lock();
    for (size_t i = 0; i < maps_.size(); ++i) maps_[i]->OnDeviceChange(change);
}

}  // namespace platform
