#pragma once
// The device layer: events in, device state out. Every reader of the keyboard, mouse, touches, gamepads,
// analogue axes and motion sensors goes through here.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

namespace platform {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

enum class PadButton {
    South, East, West, North, DpadLeft, DpadRight, DpadUp, DpadDown, Start, Select, LeftShoulder, RightShoulder,
    Count
};

// Which family a pad belongs to, as far as bindings to specific layouts care.
enum class PadFamily { Generic, DualShock, SwitchPro, XInput };

struct Gamepad {
    int id = 0;
    PadFamily family = PadFamily::Generic;
    bool buttons[static_cast<int>(PadButton::Count)] = {};
    Vector2 leftStick{0, 0};
    Vector2 rightStick{0, 0};
    bool pressed(PadButton b) const { return buttons[static_cast<int>(b)]; }
};

enum class DeviceKind { Keyboard, Mouse, Gamepad, Touchscreen, Sensor };

// One applied change. `used`: a press, a move or a deflection, which makes the device the one in use;
// releases, removals and controls falling back to rest are not uses.
struct DeviceChange {
    DeviceKind kind = DeviceKind::Keyboard;
    int id = 0;  // the gamepad's id; 0 for the others
    bool used = false;
};

class Input {
public:
    // Frame step (1): events that arrived since the last frame, in order, become device state; every
    // event is passed on to the input-action system as it is applied.
    static void BeginFrame(const std::vector<InputEvent>& events);
    static void Reset();

    // Keyboard, by the key names of the input script ("space", "a", "left", ...). A name stands for a place
    // on the keyboard (a scan code), named after the key there on a US layout: "a" is the key the reader's
    // layout may print Q on.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);  // pressed during this frame's events
    static bool GetKeyUp(std::string_view name);
    static std::vector<std::string> pressedKeys();
    // The text typed during this frame's events, UTF-8, in order (what a text field takes; a key press alone
    // types nothing, as on a keyboard whose layout gives the key no character).
    static const std::string& typedText();
    // Keys by a number fixed for the run, for readers that look the same key up often; -1: no such key.
    static int KeyIndexOf(std::string_view name);
    static bool GetKeyAt(int index);
    // The keys that went down during this frame's events, by name.
    static std::vector<std::string> keysDownThisFrame();

    // Mouse: position in screen pixels, origin bottom-left; buttons 0 left, 1 right, 2 middle.
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();  // this frame's wheel movement

    // Touches of this frame, in the order they began. On a handheld device the left mouse button acts
    // as one more finger, with this id.
    static constexpr int kMouseFingerId = -1;
    static int touchCount();
    static Touch GetTouch(int index);  // a default touch for an index out of range
    static const std::vector<Touch>& touches();

    // Gamepads connected now, in the order they were connected.
    static const std::vector<Gamepad>& gamepads();
    static const Gamepad* gamepad(int id);
    // Whether the button went down on any pad during this frame's events.
    static bool GetPadButtonDown(PadButton button);

    // "Horizontal" and "Vertical": a scripted value, else the left stick of the first pad that is
    // deflected, else the arrow keys that no action claims (a key that steps through an action must not
    // drag as well). Other names read 0.
    static float GetAxis(std::string_view name);

    // Motion sensors. Attitude: Euler angles in degrees, each in [0, 360).
    static Vector3 acceleration();
    static Vector3 gyroAttitude();

    // For the trace: the current action map's name ("none" when no action system runs) and whether the
    // pointer is shown.
    static const std::string& activeActionMapName();
    static void SetActiveActionMapName(const std::string& name);
    static bool cursorVisible();
    static void SetCursorVisible(bool visible);

    // The input-action system hears of every change of device state as it is applied, in event order.
    using DeviceListener = std::function<void(const DeviceChange&)>;
    static void SetDeviceListener(DeviceListener listener);
    // Whether a key (by KeyIndexOf) is bound to an action of the action sets in use.
    using KeyClaim = std::function<bool(int keyIndex)>;
    static void SetKeyClaim(KeyClaim claim);
};

// Key names the layer knows; anything else is not a key.
bool IsKeyName(std::string_view name);
// A key's USB HID usage (the physical scan code), 0 for no such key; and back, empty for a code the layer
// does not know.
int KeyScancode(std::string_view name);
std::string_view KeyFromScancode(int scancode);
// Pad button names of the input script ("south", "dpad_left", ...).
bool ParsePadButton(std::string_view name, PadButton& out);
const char* PadButtonName(PadButton b);
// The controller type a connect event names ("ps4", "xboxone", "switchpro", ...) to the pad family.
PadFamily PadFamilyFromName(std::string_view name);

}  // namespace platform
