#pragma once
// Control paths such as "<Keyboard>/space", "<Gamepad>/dpad/left" or "<Mouse>/position": what a binding
// points at, parsed once, and read from the device layer.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace platform {

// Device layouts a path may name. The specific gamepad layouts match pads of their family only.
enum class Layout {
    Keyboard, Mouse, Pointer, VirtualMouse, Touchscreen,
    Gamepad, DualShockGamepad, DualShock4GamepadiOS, SwitchProControllerHID, XInputController, AndroidGamepad,
    Joystick, XRController,
    Unknown,
};

enum class Control {
    Key,                                       // keyIndex below
    LeftButton, RightButton, MiddleButton,     // mouse
    Position, Scroll,                          // mouse, pointer
    Press,                                     // touchscreen
    PadButton,                                 // padButton below
    LeftStick, RightStick,
    Unknown,
};

// "<Gamepad>" or "Gamepad" to its layout.
Layout ParseLayout(std::string_view name);

// One concrete device, as a user pairs with it.
struct DeviceId {
    DeviceKind kind = DeviceKind::Keyboard;
    int id = 0;
    friend bool operator==(const DeviceId&, const DeviceId&) = default;
};

struct ControlPath {
    Layout layout = Layout::Unknown;
    Control control = Control::Unknown;
    std::string key;                    // for Control::Key
    int keyIndex = -1;                  // Input::KeyIndexOf(key)
    PadButton padButton = PadButton::South;

    // "<Layout>/control"; anything unknown parses to an unknown layout or control, which reads nothing.
    static ControlPath Parse(std::string_view path);

    bool valid() const { return layout != Layout::Unknown && control != Control::Unknown; }
    bool isButton() const;
    // The kind of device this path can read from (several layouts share one kind).
    bool Reads(DeviceKind kind) const;
    bool Matches(const Gamepad& pad) const;  // for gamepad layouts
};

// The current values of every device a path reads, restricted to `devices` unless that is null.
// Buttons read (1, 0) pressed and (0, 0) released. Returns the strongest value and whether any control
// exists at all.
struct ControlReading {
    Vector2 value{0, 0};
    bool any = false;
    DeviceId device;
};
ControlReading ReadControl(const ControlPath& path, const std::vector<DeviceId>* devices);

// The paths of a key of the device layer ("<Keyboard>/left_shift") and of a button on any gamepad
// ("<Gamepad>/buttonSouth"); both parse back to that control.
std::string KeyPath(std::string_view keyName);
std::string PadButtonPath(PadButton button);

// Devices connected now that a layout's requirement can be met by.
std::vector<DeviceId> DevicesFor(Layout layout);
bool DeviceMatches(Layout layout, const DeviceId& device);

}  // namespace platform
