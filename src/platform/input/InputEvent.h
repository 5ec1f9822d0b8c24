#pragma once
// One device event, from SDL in a window or from an input script headless. Positions are pixels with
// the origin at the bottom-left.
#include <string>

namespace platform {

struct InputEvent {
    enum class Kind {
        KeyDown, KeyUp,                   // name: a-z 0-9 space enter escape backspace left right up down tab f3 f11 ...
        MouseMove,                        // x, y
        MouseDown, MouseUp,               // name: left | right | middle
        Wheel,                            // x, y
        TouchBegin, TouchMove, TouchStationary, TouchEnd, TouchCancel,  // id, x, y
        PadDown, PadUp,                   // name: south east west north dpad_left ... start select
        PadStick,                         // name: left | right; x, y in -1..1
        PadConnected, PadRemoved,         // id; name on connect: controller type ("ps4", "xboxone", "switchpro", "")
        Axis,                             // name: Horizontal | Vertical; x
        Accel,                            // x, y, z
        Gyro,                             // x, y, z: attitude Euler angles in degrees
        Resize,                           // x, y: new screen size
        Text,                             // name: UTF-8 text typed (a key's character, an input method's word)
        Quit,
        // Not a device event: the run waits here for a line on standard input (a script that edits the
        // comic's files at a known frame); the run takes it out before the devices see the frame.
        Pause,
    };
    Kind kind = Kind::Quit;
    std::string name;
    int id = 0;  // touch finger or gamepad instance; a pad event for an id never seen connects that pad
    float x = 0, y = 0, z = 0;
};

}  // namespace platform
