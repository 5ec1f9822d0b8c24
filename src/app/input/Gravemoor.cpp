/*
 * Builds input action sets from static tables, lays the reader's own key and button choices over
 * them, and hooks callbacks to the result. CreateDefaultAsset turns Definition() and Schemes()
 * into a fresh asset; CreateAsset adds the reader's controls through Apply and records the asset
 * in LiveAssets(), so that ApplyReaderBindings can later change it in place. A Gravemoor object
 * shares one such asset, resolves its maps and actions to raw pointers once, and must unhook its
 * receivers before it lets the asset go.
 */
#include "app/input/Gravemoor.h"

#include <algorithm>

#include "app/input/ReaderBindings.h"

#include "platform/input/actions/ActionSets.h"
#include "app/RegisterTypes.h"

using platform::InputActionType;

namespace {

// These names serve both as binding groups in Definition() and as the names Scheme() searches for,
// so they have to match the spelling in Schemes().
constexpr const char* kKeyboardMouse = "Keyboard&Mouse";
constexpr const char* kGamepad = "Gamepad";
constexpr const char* kTouch = "Touch";
constexpr const char* kJoystick = "Joystick";

using Groups = std::vector<std::string>;
// The group lists are filled at program start and copied on Definition()'s first call. A static
// initialiser in another source file must not build an action set, since the lists could still be
// empty then.
const Groups kKM{kKeyboardMouse};
const Groups kPad{kGamepad};
const Groups kPadAny{kGamepad, kJoystick, kKeyboardMouse};

struct BindingDef {
    const char* path;
    Groups groups;
    bool storedLast = false;  // kept after every other binding of its map
};
struct ActionDef {
    const char* name;
    InputActionType type;
    std::vector<BindingDef> bindings;
};
struct MapDef {
    const char* name;
    std::vector<ActionDef> actions;
};

// The action set's tables. Button actions use a press interaction; value actions check their initial state.
const std::vector<MapDef>& Definition() {
    // Built on the first call and shared from then on. The constructor looks most of these names
    // up again as Map/Action paths, so a rename here has to be made there too or the lookup
    // throws. One control may serve different actions in different maps: the pad's buttonEast is
    // Left in Player but TriggerMenu in UI.
    static const std::vector<MapDef> maps = {
        {"Player",
         {
             {"Left", InputActionType::Button,
              {{"<Gamepad>/buttonEast", kPad}, {"<Gamepad>/buttonWest", kPad}, {"<Gamepad>/dpad/left", kPad},
               {"<Gamepad>/dpad/up", kPad}, {"<Keyboard>/a", kKM}, {"<Keyboard>/leftArrow", kKM}}},
             {"Right", InputActionType::Button,
              {{"<Gamepad>/buttonSouth", kPad}, {"<Gamepad>/dpad/right", kPad}, {"<Gamepad>/dpad/down", kPad},
               {"<Keyboard>/d", kKM}, {"<Keyboard>/rightArrow", kKM}, {"<Keyboard>/space", kKM},
               {"<Keyboard>/enter", kKM}}},
             {"Pan", InputActionType::Value, {{"<Mouse>/position", kKM}, {"<Pointer>/position", kPad}}},
             {"TriggerMenu", InputActionType::Button,
              {{"<Mouse>/middleButton", kKM}, {"<VirtualMouse>/middleButton", kKM}, {"<Keyboard>/backspace", kKM},
               {"<Keyboard>/escape", kKM}, {"<Gamepad>/buttonNorth", kPad, true}}},
             {"MouseClick", InputActionType::Button,
              {{"<Mouse>/leftButton", kKM}, {"<VirtualMouse>/leftButton", kKM}}},
             {"MouseClickRIght", InputActionType::Button,
              {{"<Mouse>/rightButton", kKM}, {"<VirtualMouse>/rightButton", kKM}}},
             // The backlog opens by key and by the wheel turned up (BacklogPanel's handlers).
             {"Backlog", InputActionType::Button, {{"<Keyboard>/b", kKM}, {"<Gamepad>/select", kPad}}},
             {"BacklogWheel", InputActionType::PassThrough, {{"<Mouse>/scroll", {kKeyboardMouse, ""}}}},
             // Hands-free reading on or off (FolioController.ToggleAutoRead). A, the key other readers use
             // for it, steps back here.
             {"AutoRead", InputActionType::Button, {{"<Keyboard>/p", kKM}}},
             {"StickCursor", InputActionType::Value,
              {{"<Gamepad>/leftStick", kPadAny}, {"<DualShockGamepad>/leftStick", kPadAny},
               {"<DualShock4GamepadiOS>/leftStick", kPadAny}, {"<SwitchProControllerHID>/leftStick", kPadAny},
               {"<XInputController>/leftStick", kPadAny}, {"<AndroidGamepad>/leftStick", kPadAny}}},
         }},
        {"UI",
         {
             {"ScrollWheel", InputActionType::PassThrough, {{"<Mouse>/scroll", {kKeyboardMouse, ""}}}},
             {"UIStick", InputActionType::Value,
              {{"<AndroidGamepad>/leftStick", kPadAny}, {"<XInputController>/leftStick", kPadAny},
               {"<SwitchProControllerHID>/leftStick", kPadAny}, {"<DualShock4GamepadiOS>/leftStick", kPadAny},
               {"<DualShockGamepad>/leftStick", kPadAny}, {"<Gamepad>/leftStick", kPadAny}}},
             {"Left", InputActionType::Button,
              {{"<Keyboard>/a", kKM}, {"<Keyboard>/leftArrow", kKM}, {"<Gamepad>/dpad/left", kPadAny}}},
             {"Right", InputActionType::Button,
              {{"<Keyboard>/d", kKM}, {"<Keyboard>/rightArrow", kKM}, {"<Gamepad>/dpad/right", kPadAny}}},
             {"TriggerMenu", InputActionType::Button,
              {{"<Mouse>/middleButton", kKM}, {"<VirtualMouse>/middleButton", kKM}, {"<Keyboard>/backspace", kKM},
               {"<Keyboard>/escape", kKM}, {"<Mouse>/rightButton", kKM}, {"<VirtualMouse>/rightButton", kKM},
               {"<Gamepad>/buttonEast", kPadAny}, {"<Gamepad>/buttonNorth", kPadAny}}},
             {"Submit", InputActionType::Button,
              {{"<Keyboard>/enter", kKM}, {"<Keyboard>/space", kKM}, {"<Gamepad>/buttonSouth", kPadAny},
               {"<Gamepad>/buttonWest", kPadAny}}},
             {"SubmitMouse", InputActionType::Button,
              {{"<Mouse>/leftButton", kKM}, {"<VirtualMouse>/leftButton", kKM}, {"<Touchscreen>/Press", {kTouch}}}},
             {"MoveUp", InputActionType::Button,
              {{"<Gamepad>/dpad/up", kPadAny}, {"<Keyboard>/w", kKM}, {"<Keyboard>/upArrow", kKM}}},
             {"MoveDown", InputActionType::Button,
              {{"<Keyboard>/s", kKM}, {"<Keyboard>/downArrow", kKM}, {"<Gamepad>/dpad/down", kPadAny}}},
         }},
        {"Paused", {}},
    };
    return maps;
}

const std::vector<platform::InputControlScheme>& Schemes() {
    static const std::vector<platform::InputControlScheme> schemes = {
        {"Keyboard&Mouse", "Keyboard&Mouse", {{"<Keyboard>"}, {"<Mouse>"}}},
        {"Gamepad", "Gamepad", {{"<Gamepad>"}}},
        {"Touch", "Touch", {{"<Touchscreen>"}}},
        {"Joystick", "Joystick", {{"<Joystick>"}}},
        {"XR", "XR", {{"<XRController>"}}},
    };
    return schemes;
}

}  // namespace

namespace {

// Weak references, so the list doesn't keep a set alive after its last owner lets go. An entry may
// have expired and has to be locked before use.
std::vector<std::weak_ptr<platform::InputActionAsset>>& LiveAssets() {
    static std::vector<std::weak_ptr<platform::InputActionAsset>> live;
    return live;
}

using BindingList = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The bindings of one rebindable action with the reader's controls in place of the built-in keys and pad
// buttons, where the built-in ones stood; its other bindings (mouse buttons) stay as they are. A control
// that is a built-in one keeps the built-in path, so the defaults give back the built-in set exactly.
BindingList ReaderList(const platform::InputAction& builtIn, const ReaderBindings::ActionBindings& reader) {
    using platform::Control;
    auto isKey = [](const platform::InputBinding& b) { return b.control.control == Control::Key; };
    // Both tests have to hold: a Gamepad control that isn't a PadButton, or a button on another
    // layout, is carried over unchanged.
    auto isPad = [](const platform::InputBinding& b) {
        return b.control.layout == platform::Layout::Gamepad && b.control.control == Control::PadButton;
    };
    // Prefers the path as the table spells it, because Apply compares paths as text: another
    // spelling of the same key would count as a change.
    auto pathOfKey = [&](const std::string& key) {
        for (const auto& b : builtIn.bindings())
            if (isKey(b) && b.control.key == key) return b.path;
        return platform::KeyPath(key);
    };
    auto pathOfButton = [&](const std::string& name) {
        for (const auto& b : builtIn.bindings())
            if (isPad(b) && platform::PadButtonName(b.control.padButton) == name) return b.path;
        platform::PadButton button = platform::PadButton::South;
        platform::ParsePadButton(name, button);
        return platform::PadButtonPath(button);
    };
    BindingList out;
    // Each flag marks that the reader's whole list has gone in at the first built-in binding of
    // its kind. With UI/Submit's table (enter, space, buttonSouth, buttonWest), one reader key and
    // one reader button give two bindings: the key at enter's place and the button at
    // buttonSouth's, with space and buttonWest skipped.
    bool keysPlaced = false, buttonsPlaced = false;
    for (const auto& b : builtIn.bindings()) {
        if (isKey(b)) {
            if (keysPlaced) continue;
            // The reader's keys all take the groups of this first key binding. Empty names are
            // skipped, so a list of nothing but empty names leaves the action without keys.
            keysPlaced = true;
            for (const std::string& k : reader.keys)
                if (!k.empty()) out.emplace_back(pathOfKey(k), b.groups);
        } else if (isPad(b)) {
            if (buttonsPlaced) continue;
            buttonsPlaced = true;
            for (const std::string& name : reader.buttons)
                if (!name.empty()) out.emplace_back(pathOfButton(name), b.groups);
        } else {
            out.emplace_back(b.path, b.groups);
        }
    }
    return out;
}

// Works from the untouched built-in set, not from what the asset holds now, so repeated calls
// don't build on earlier choices and a return to the defaults restores the table's bindings.
void Apply(platform::InputActionAsset& asset) {
    // Kept for the whole run and never destroyed: an action set going away at exit would report to the
    // action system, which may be gone by then.
    static const auto* const builtIn = new std::shared_ptr<platform::InputActionAsset>(Gravemoor::CreateDefaultAsset());
    const ReaderBindings& reader = ReaderBindings::Current();
    for (int i = 0; i < ReaderBindings::ActionCount(); ++i) {
        const std::string path = ReaderBindings::Actions()[static_cast<size_t>(i)].path();
        platform::InputAction* action = asset.FindAction(path);
        const platform::InputAction* original = (*builtIn)->FindAction(path);
        if (!action || !original) continue;
        BindingList wanted = ReaderList(*original, reader.of(i));
        BindingList now;
        for (const auto& b : action->bindings()) now.emplace_back(b.path, b.groups);
        // Paths and groups are compared in order, and an action that already matches isn't
        // touched.
        if (now != wanted) action->SetBindings(std::move(wanted));
    }
}

}  // namespace

std::shared_ptr<platform::InputActionAsset> Gravemoor::CreateAsset() {
    auto asset = CreateDefaultAsset();
    // A fresh set already holds the built-in bindings, so the defaults need no pass.
    // ApplyReaderBindings can't take this shortcut: a live set may still carry earlier choices
    // that have to be undone.
    if (!ReaderBindings::Current().isDefault()) Apply(*asset);
    auto& live = LiveAssets();
    live.erase(std::remove_if(live.begin(), live.end(), [](auto& w) { return w.expired(); }), live.end());
    live.push_back(asset);
    return asset;
}

void Gravemoor::ApplyReaderBindings() {
    // lock() keeps the set alive while Apply works on it and gives null for one that has died.
    for (auto& weak : LiveAssets())
        if (auto asset = weak.lock()) Apply(*asset);
}

void Gravemoor::ResetLiveAssets() { LiveAssets().clear(); }

// Makes an independent set on each call and doesn't enter it in LiveAssets(). Apply takes its
// reference copy from here, since CreateAsset could lead back into Apply.
std::shared_ptr<platform::InputActionAsset> Gravemoor::CreateDefaultAsset() {
    auto asset = std::make_shared<platform::InputActionAsset>("Gravemoor");
    for (const MapDef& m : Definition()) {
        platform::InputActionMap& map = asset->AddActionMap(m.name);
        for (const ActionDef& a : m.actions) {
            platform::InputAction& action = map.AddAction(a.name, a.type, a.type == InputActionType::Value);
            for (const BindingDef& b : a.bindings)
                if (!b.storedLast) action.AddBinding(b.path, b.groups);
        }
        // A second pass over the whole map, so that a storedLast binding follows those of the
        // other actions too: Player/TriggerMenu's buttonNorth is added after StickCursor's sticks.
        // FindAction finds the action because the first pass has just added it.
        for (const ActionDef& a : m.actions)
            for (const BindingDef& b : a.bindings)
                if (b.storedLast) map.FindAction(a.name)->AddBinding(b.path, b.groups);
    }
    for (const auto& s : Schemes()) asset->AddControlScheme(s);
    return asset;
}

// The pointers taken here lead into the asset and are good only while it lives. Backlog,
// BacklogWheel and AutoRead get no member and are reached by name through FindAction.
Gravemoor::Gravemoor() : asset(CreateAsset()) {
    auto map = [&](const char* name) { return asset->FindActionMap(name, true); };
    auto action = [&](const char* path) { return asset->FindAction(path, true); };
    player_ = map("Player");
    playerLeft_ = action("Player/Left");
    playerRight_ = action("Player/Right");
    playerPan_ = action("Player/Pan");
    playerTriggerMenu_ = action("Player/TriggerMenu");
    playerMouseClick_ = action("Player/MouseClick");
    playerMouseClickRIght_ = action("Player/MouseClickRIght");
    playerStickCursor_ = action("Player/StickCursor");
    ui_ = map("UI");
    uiScrollWheel_ = action("UI/ScrollWheel");
    uiUIStick_ = action("UI/UIStick");
    uiLeft_ = action("UI/Left");
    uiRight_ = action("UI/Right");
    uiTriggerMenu_ = action("UI/TriggerMenu");
    uiSubmit_ = action("UI/Submit");
    uiSubmitMouse_ = action("UI/SubmitMouse");
    uiMoveUp_ = action("UI/MoveUp");
    uiMoveDown_ = action("UI/MoveDown");
    paused_ = map("Paused");
}

Gravemoor::~Gravemoor() { Dispose(); }

// Takes effect once: the first call leaves asset null, and a later one, such as the destructor's,
// returns at once.
void Gravemoor::Dispose() {
    if (!asset) return;
    // Unhooking comes first because the hook entries point at actions inside the asset, and so
    // that whatever Disable raises no longer reaches the receivers.
    playerHooks_.Unhook();
    uiHooks_.Unhook();
    asset->Disable();
    asset.reset();
}

// Adds the same handler to all three phases. Braced initialisers are evaluated left to right, so
// the handlers are added in the order started, performed, canceled.
void Gravemoor::Hooks::Hook(Action& action, std::function<void(const Context&)> handler) {
    entries.push_back({&action, action.started.Add(handler), action.performed.Add(handler),
                       action.canceled.Add(handler)});
}

// Needs the actions still alive. Clearing the entries makes a second call do nothing and keeps an
// id from being removed twice.
void Gravemoor::Hooks::Unhook() {
    for (auto& e : entries) {
        e.action->started.Remove(e.started);
        e.action->performed.Remove(e.performed);
        e.action->canceled.Remove(e.canceled);
    }
    entries.clear();
}

// Replaces the receiver: the old one's handlers go before the new ones are added, so an action
// doesn't report to both, and passing null just detaches. The handlers hold the bare pointer, so
// the instance has to outlive its registration.
void Gravemoor::PlayerActions::SetCallbacks(IPlayerActions* instance) const {
    if (w_->playerCallbacks_) w_->playerHooks_.Unhook();
    w_->playerCallbacks_ = instance;
    if (!instance) return;
    auto& h = w_->playerHooks_;
    h.Hook(Left(), [instance](const Context& c) { instance->OnLeft(c); });
    h.Hook(Right(), [instance](const Context& c) { instance->OnRight(c); });
    h.Hook(Pan(), [instance](const Context& c) { instance->OnPan(c); });
    h.Hook(TriggerMenu(), [instance](const Context& c) { instance->OnTriggerMenu(c); });
    h.Hook(MouseClick(), [instance](const Context& c) { instance->OnMouseClick(c); });
    h.Hook(MouseClickRIght(), [instance](const Context& c) { instance->OnMouseClickRIght(c); });
    h.Hook(StickCursor(), [instance](const Context& c) { instance->OnStickCursor(c); });
}

void Gravemoor::UIActions::SetCallbacks(IUIActions* instance) const {
    if (w_->uiCallbacks_) w_->uiHooks_.Unhook();
    w_->uiCallbacks_ = instance;
    if (!instance) return;
    auto& h = w_->uiHooks_;
    h.Hook(ScrollWheel(), [instance](const Context& c) { instance->OnScrollWheel(c); });
    h.Hook(UIStick(), [instance](const Context& c) { instance->OnUIStick(c); });
    h.Hook(Left(), [instance](const Context& c) { instance->OnLeft(c); });
    h.Hook(Right(), [instance](const Context& c) { instance->OnRight(c); });
    h.Hook(TriggerMenu(), [instance](const Context& c) { instance->OnTriggerMenu(c); });
    h.Hook(Submit(), [instance](const Context& c) { instance->OnSubmit(c); });
    h.Hook(SubmitMouse(), [instance](const Context& c) { instance->OnSubmitMouse(c); });
    h.Hook(MoveUp(), [instance](const Context& c) { instance->OnMoveUp(c); });
    h.Hook(MoveDown(), [instance](const Context& c) { instance->OnMoveDown(c); });
}

// The Paused map has no actions: only the registration changes.
void Gravemoor::PausedActions::SetCallbacks(IPausedActions* instance) const { w_->pausedCallbacks_ = instance; }

// The cache argument is one of the index members, with -1 for not looked up yet. If the first call
// for Gamepad stores 1, say, later calls go straight to entry 1 of controlSchemes(). A result of
// -1 throws and is searched for again next time.
const platform::InputControlScheme& Gravemoor::Scheme(int& cache, const char* name) {
    if (cache == -1) cache = asset->FindControlSchemeIndex(name);
    if (cache < 0) throw platform::InputActionNotFound(std::string("no control scheme '") + name + "'");
    return asset->controlSchemes()[static_cast<size_t>(cache)];
}

const platform::InputControlScheme& Gravemoor::KeyboardMouseScheme() {
    return Scheme(keyboardMouseSchemeIndex_, kKeyboardMouse);
}
const platform::InputControlScheme& Gravemoor::GamepadScheme() { return Scheme(gamepadSchemeIndex_, kGamepad); }
const platform::InputControlScheme& Gravemoor::TouchScheme() { return Scheme(touchSchemeIndex_, kTouch); }
const platform::InputControlScheme& Gravemoor::JoystickScheme() { return Scheme(joystickSchemeIndex_, kJoystick); }
const platform::InputControlScheme& Gravemoor::XRScheme() { return Scheme(xrSchemeIndex_, "XR"); }

void RegisterGravemoor() {
    // Registers a function, so a set is built when that is called and not at registration. Going
    // through CreateAsset enters each set in LiveAssets().
    platform::ActionSets::Add("Gravemoor", [] { return Gravemoor::CreateAsset(); });
}
