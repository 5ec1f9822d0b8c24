/*
 * Turns control paths into layout and control enumerators, and reads the current value of such a
 * path as a Vector2. Parsing does the string work once; a reading then works on the enumerators,
 * the key index and the pad button alone. A reading goes through each device the path fits and the
 * caller permits, and keeps the strongest value together with the device it came from. The
 * functions at the end answer which connected devices can meet a layout, which is how control
 * schemes choose their devices.
 */
#include "platform/input/actions/ControlPath.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {
namespace {

// Names are compared exactly, with case. The array size must equal the number of entries: a larger
// one would leave entries with an empty name that map to the first enumerator, Keyboard.
constexpr std::array<std::pair<std::string_view, Layout>, 13> kLayouts = {{
    {"Keyboard", Layout::Keyboard},
    {"Mouse", Layout::Mouse},
    {"Pointer", Layout::Pointer},
    {"VirtualMouse", Layout::VirtualMouse},
    {"Touchscreen", Layout::Touchscreen},
    {"Gamepad", Layout::Gamepad},
    {"DualShockGamepad", Layout::DualShockGamepad},
    {"DualShock4GamepadiOS", Layout::DualShock4GamepadiOS},
    {"SwitchProControllerHID", Layout::SwitchProControllerHID},
    {"XInputController", Layout::XInputController},
    {"AndroidGamepad", Layout::AndroidGamepad},
    {"Joystick", Layout::Joystick},
    {"XRController", Layout::XRController},
}};

// Used in both directions, by Parse from name to button and by PadButtonPath from button to name,
// so each button should stand here once.
constexpr std::array<std::pair<std::string_view, PadButton>, 12> kPadControls = {{
    {"buttonSouth", PadButton::South},
    {"buttonEast", PadButton::East},
    {"buttonWest", PadButton::West},
    {"buttonNorth", PadButton::North},
    {"dpad/left", PadButton::DpadLeft},
    {"dpad/right", PadButton::DpadRight},
    {"dpad/up", PadButton::DpadUp},
    {"dpad/down", PadButton::DpadDown},
    {"start", PadButton::Start},
    {"select", PadButton::Select},
    {"leftShoulder", PadButton::LeftShoulder},
    {"rightShoulder", PadButton::RightShoulder},
}};

// Key controls as the action set names them, to the device layer's key names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kKeyAliases = {{
    {"leftArrow", "left"},
    {"rightArrow", "right"},
    {"upArrow", "up"},
    {"downArrow", "down"},
    {"space", "space"},
    {"enter", "enter"},
    {"escape", "escape"},
    {"backspace", "backspace"},
}};

// Decides which layouts reach the pad loop in ReadControl. A new gamepad layout has to be added
// here and in Matches before it can read anything.
bool IsGamepadLayout(Layout l) {
    return l == Layout::Gamepad || l == Layout::DualShockGamepad || l == Layout::DualShock4GamepadiOS ||
           l == Layout::SwitchProControllerHID || l == Layout::XInputController || l == Layout::AndroidGamepad;
}

// A null list means no restriction, while an empty list admits no device.
bool Allowed(const std::vector<DeviceId>* devices, DeviceId d) {
    return !devices || std::find(devices->begin(), devices->end(), d) != devices->end();
}

// The squared length. It orders vectors just as the length does, so no square root is needed.
float Magnitude(Vector2 v) { return v.x * v.x + v.y * v.y; }

// The first offer is taken even when it is zero, so the reading names a device as soon as one
// exists. After that only a strictly stronger value replaces it, and on a tie the earlier device
// stays.
void Offer(ControlReading& r, Vector2 v, DeviceId d) {
    if (!r.any || Magnitude(v) > Magnitude(r.value)) {
        r.value = v;
        r.device = d;
    }
    r.any = true;
}

Vector2 Button(bool on) { return on ? Vector2(1, 0) : Vector2(0, 0); }

// Touches that have ended or been canceled can still be in the list, so its length alone would not
// tell whether a finger is down.
bool AnyTouchDown() {
    for (const Touch& t : Input::touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return true;
    return false;
}

}  // namespace

Layout ParseLayout(std::string_view name) {
    // The brackets come off only as a pair, so "<Mouse>" and "Mouse" give the same layout.
    if (name.size() >= 2 && name.front() == '<' && name.back() == '>') name = name.substr(1, name.size() - 2);
    for (auto& [n, l] : kLayouts)
        if (n == name) return l;
    return Layout::Unknown;
}

// For "<Gamepad>/dpad/left" the first ">/" is at index 8, so the layout name is the 7 characters
// from index 1 and the control is everything from index 10, "dpad/left", with its own slash kept.
// A path without this form comes back with both parts unknown, and valid() is then false.
ControlPath ControlPath::Parse(std::string_view path) {
    ControlPath out;
    if (path.size() < 3 || path.front() != '<') return out;
    const size_t close = path.find(">/");
    if (close == std::string_view::npos) return out;
    const std::string_view control = path.substr(close + 2);
    out.layout = ParseLayout(path.substr(1, close - 1));

    switch (out.layout) {
    case Layout::Keyboard:
        // Aliases come first, so "leftArrow" becomes the key "left". Names without an alias are
        // taken as they are if the device layer knows them, which is what lets the result of
        // KeyPath parse back.
        for (auto& [alias, key] : kKeyAliases)
            if (alias == control) out.key = key;
        if (out.key.empty() && IsKeyName(control)) out.key = control;
        // The index is looked up once here because ReadControl uses only the index. A negative one
        // leaves the control unknown, so the path never reads.
        out.keyIndex = Input::KeyIndexOf(out.key);
        if (out.keyIndex >= 0) out.control = Control::Key;
        break;
    case Layout::Mouse:
    case Layout::VirtualMouse:
    case Layout::Pointer:
        if (control == "leftButton") out.control = Control::LeftButton;
        if (control == "rightButton") out.control = Control::RightButton;
        if (control == "middleButton") out.control = Control::MiddleButton;
        if (control == "position") out.control = Control::Position;
        if (control == "scroll") out.control = Control::Scroll;
        break;
    case Layout::Touchscreen:
        // Both spellings are accepted for the touchscreen, although names are otherwise compared
        // with case.
        if (control == "Press" || control == "press") out.control = Control::Press;
        if (control == "position") out.control = Control::Position;
        break;
    case Layout::Unknown:
    case Layout::Joystick:
    case Layout::XRController:
        break;
    default:  // gamepads
        if (control == "leftStick") out.control = Control::LeftStick;
        if (control == "rightStick") out.control = Control::RightStick;
        for (auto& [name, b] : kPadControls)
            if (name == control) {
                out.control = Control::PadButton;
                out.padButton = b;
            }
        break;
    }
    return out;
}

std::string KeyPath(std::string_view keyName) { return "<Keyboard>/" + std::string(keyName); }

// Uses the general gamepad layout, so the path fits a pad of any family. A button that is not in
// the table gives an empty string.
std::string PadButtonPath(PadButton button) {
    for (auto& [name, b] : kPadControls)
        if (b == button) return "<Gamepad>/" + std::string(name);
    return {};
}

bool ControlPath::isButton() const {
    return control == Control::Key || control == Control::LeftButton || control == Control::RightButton ||
           control == Control::MiddleButton || control == Control::Press || control == Control::PadButton;
}

// InputAction::AddBinding asks this to decide which device changes concern an action. It looks at
// the kind only; whether a given pad fits is left to Matches.
bool ControlPath::Reads(DeviceKind kind) const {
    switch (layout) {
    case Layout::Keyboard: return kind == DeviceKind::Keyboard;
    case Layout::Mouse: return kind == DeviceKind::Mouse;
    case Layout::Pointer: return kind == DeviceKind::Mouse;
    case Layout::Touchscreen: return kind == DeviceKind::Touchscreen;
    default: return IsGamepadLayout(layout) && kind == DeviceKind::Gamepad;
    }
}

// The general layout takes every pad, the others compare the family. A DualShock path therefore
// ignores an XInput pad even though both are of the gamepad kind.
bool ControlPath::Matches(const Gamepad& pad) const {
    switch (layout) {
    case Layout::Gamepad: return true;
    case Layout::DualShockGamepad: return pad.family == PadFamily::DualShock;
    case Layout::SwitchProControllerHID: return pad.family == PadFamily::SwitchPro;
    case Layout::XInputController: return pad.family == PadFamily::XInput;
    default: return false;  // iOS and Android pads never appear on this platform
    }
}

// With two pads whose left sticks stand at (0.3, 0) and (0, 0.8), the squared lengths are 0.09 and
// 0.64, so the second pad supplies both value and device. If no device qualifies, `any` stays
// false and the value is zero.
ControlReading ReadControl(const ControlPath& path, const std::vector<DeviceId>* devices) {
    ControlReading r;
    if (!path.valid()) return r;
    switch (path.layout) {
    case Layout::Keyboard: {
        // Keyboard, mouse and touchscreen each count as one device with id 0; only pads carry ids
        // of their own. A device list must use the same ids to match.
        const DeviceId kb{DeviceKind::Keyboard, 0};
        if (Allowed(devices, kb)) Offer(r, Button(Input::GetKeyAt(path.keyIndex)), kb);
        return r;
    }
    case Layout::Mouse:
    case Layout::Pointer: {
        const DeviceId mouse{DeviceKind::Mouse, 0};
        if (!Allowed(devices, mouse)) return r;
        switch (path.control) {
        case Control::LeftButton: Offer(r, Button(Input::GetMouseButton(0)), mouse); break;
        case Control::RightButton: Offer(r, Button(Input::GetMouseButton(1)), mouse); break;
        case Control::MiddleButton: Offer(r, Button(Input::GetMouseButton(2)), mouse); break;
        case Control::Position: Offer(r, Input::mousePosition(), mouse); break;
        case Control::Scroll: Offer(r, Input::mouseScrollDelta(), mouse); break;
        default: break;
        }
        return r;
    }
    case Layout::Touchscreen: {
        const DeviceId screen{DeviceKind::Touchscreen, 0};
        if (!Allowed(devices, screen)) return r;
        if (path.control == Control::Press) Offer(r, Button(AnyTouchDown()), screen);
        // Without a touch there is no position, so nothing is offered and `any` stays false. Press
        // above differs: it offers a released button even when no finger is down.
        if (path.control == Control::Position && Input::touchCount() > 0)
            Offer(r, Input::GetTouch(0).position, screen);
        return r;
    }
    default:
        break;
    }
    if (!IsGamepadLayout(path.layout)) return r;  // no virtual mice, joysticks or XR controllers here
    // Each fitting pad makes an offer, so a button counts as pressed when any one of them holds it
    // down.
    for (const Gamepad& pad : Input::gamepads()) {
        const DeviceId d{DeviceKind::Gamepad, pad.id};
        if (!path.Matches(pad) || !Allowed(devices, d)) continue;
        switch (path.control) {
        case Control::PadButton: Offer(r, Button(pad.pressed(path.padButton)), d); break;
        case Control::LeftStick: Offer(r, pad.leftStick, d); break;
        case Control::RightStick: Offer(r, pad.rightStick, d); break;
        default: break;
        }
    }
    return r;
}

bool DeviceMatches(Layout layout, const DeviceId& device) {
    switch (layout) {
    case Layout::Keyboard: return device.kind == DeviceKind::Keyboard;
    case Layout::Mouse: return device.kind == DeviceKind::Mouse;
    case Layout::Touchscreen: return device.kind == DeviceKind::Touchscreen;
    // A pad must also be known to the device layer at this moment, so an id kept from a pad that
    // has gone does not match.
    case Layout::Gamepad: return device.kind == DeviceKind::Gamepad && Input::gamepad(device.id);
    default: return false;
    }
}

std::vector<DeviceId> DevicesFor(Layout layout) {
    switch (layout) {
    case Layout::Keyboard: return {{DeviceKind::Keyboard, 0}};
    case Layout::Mouse: return {{DeviceKind::Mouse, 0}};
    case Layout::Touchscreen: return {{DeviceKind::Touchscreen, 0}};
    // Pads come in the order of the device layer, and PickDevices takes the first. Keyboard, mouse
    // and touchscreen are listed without asking whether one is connected.
    case Layout::Gamepad: {
        std::vector<DeviceId> out;
        for (const Gamepad& p : Input::gamepads()) out.push_back({DeviceKind::Gamepad, p.id});
        return out;
    }
    default: return {};  // no joysticks or XR controllers
    }
}

}  // namespace platform
