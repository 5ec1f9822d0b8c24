/*
 * Turns each SDL event into zero or more InputEvents appended to the caller's list, with key,
 * button and pad names as plain strings. TranslateSdlEvent is the entry point: it picks the case,
 * converts positions or axis values with the small helpers, and passes whatever it does not handle
 * to the sensor code. The map behind Pads() is the state shared between calls, holding open
 * controllers and their last axis values by instance id. CloseSdlControllers empties it and closes
 * the sensors too.
 */
#include "platform/input/sdl/SdlEvents.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/sdl/SdlSensors.h"
#include "platform/system/Display.h"

namespace platform {
namespace {
struct Pad {
    // This handle is owned here: it is closed on removal or in CloseSdlControllers.
    SDL_GameController* controller = nullptr;
    // SDL reports one axis at a time while a stick event carries two, so the last value of each
    // axis is remembered.
    float axes[SDL_CONTROLLER_AXIS_MAX] = {};
};
std::map<SDL_JoystickID, Pad>& Pads() {
    static std::map<SDL_JoystickID, Pad> pads;
    return pads;
}

// Keys go by where they sit (the scan code), not by what the layout prints on them: a binding stays on
// the same finger whatever layout the reader types with.
std::string KeyName(SDL_Scancode code) {
    if (code == SDL_SCANCODE_KP_ENTER) return "enter";  // both enter keys are one to the reader
    const std::string_view known = KeyFromScancode(static_cast<int>(code));
    if (!known.empty()) return std::string(known);
    // Anything else keeps SDL's own name, lower case with underscores; the device layer ignores it.
    std::string name = SDL_GetScancodeName(code);
    // The cast to unsigned char matters because tolower is undefined for negative values, which a
    // plain char may hold for non-ASCII bytes.
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Null for the extra side buttons; the caller then drops the event.
const char* ButtonName(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return "left";
        case SDL_BUTTON_RIGHT: return "right";
        case SDL_BUTTON_MIDDLE: return "middle";
        default: return nullptr;
    }
}

// Face buttons are named by position, so SDL's A is "south" whatever is printed on the pad.
// Buttons not listed give null and produce no event.
const char* PadButtonName(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return "south";
        case SDL_CONTROLLER_BUTTON_B: return "east";
        case SDL_CONTROLLER_BUTTON_X: return "west";
        case SDL_CONTROLLER_BUTTON_Y: return "north";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad_left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad_right";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad_up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad_down";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_BACK: return "select";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "left_shoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "right_shoulder";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "left_stick";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "right_stick";
        default: return nullptr;
    }
}

// Sint16 runs from -32768 to 32767, so the lowest value divides to slightly below -1 and the clamp
// brings it back to exactly -1.
float AxisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// Sizes are read at each call, so positions follow a resize as soon as Display has been told of
// it.
Vector2 ToScreen(float wx, float wy) {
    return WindowToScreen(wx, wy, Display::windowWidth(), Display::windowHeight(), Display::screenWidth(),
                          Display::screenHeight());
}

// The controller family, for bindings to specific layouts.
const char* PadTypeName(SDL_GameController* c) {
    switch (SDL_GameControllerGetType(c)) {
        case SDL_CONTROLLER_TYPE_XBOX360: return "xbox360";
        case SDL_CONTROLLER_TYPE_XBOXONE: return "xboxone";
        case SDL_CONTROLLER_TYPE_PS3: return "ps3";
        case SDL_CONTROLLER_TYPE_PS4: return "ps4";
        case SDL_CONTROLLER_TYPE_PS5: return "ps5";
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return "switchpro";
        // An unlisted family still connects; its PadConnected event just carries an empty name.
        default: return "";
    }
}

InputEvent Make(InputEvent::Kind kind, std::string name = {}, int id = 0, float x = 0, float y = 0) {
    InputEvent e;
    e.kind = kind;
    e.name = std::move(name);
    e.id = id;
    e.x = x;
    e.y = y;
    return e;
}
}  // namespace

Vector2 WindowToScreen(float wx, float wy, int ww, int wh, int sw, int sh) {
    // Without usable sizes the scale below would be zero or a division by zero, so the point is
    // only flipped, not scaled.
    if (ww <= 0 || wh <= 0 || sw <= 0 || sh <= 0) return {wx, static_cast<float>(sh) - wy};
    // The smaller ratio makes the whole screen fit, and the rest is split into equal bars. A
    // 960x540 screen in a 1920x1200 window gets scale 2, ox 0 and oy 60, so window point (960,
    // 600) becomes (480, 270), the centre. Points over the bars are not clamped: y 0 in the window
    // gives 570, above the screen's 540.
    const float scale = std::min(static_cast<float>(ww) / sw, static_cast<float>(wh) / sh);
    const float ox = (ww - sw * scale) * 0.5f, oy = (wh - sh * scale) * 0.5f;
    const float upY = static_cast<float>(wh) - wy;  // flip to bottom-left
    return {(wx - ox) / scale, (upY - oy) / scale};
}

void TranslateSdlEvent(const SDL_Event& e, std::vector<InputEvent>& out) {
    using K = InputEvent::Kind;
    switch (e.type) {
        case SDL_QUIT:
            out.push_back(Make(K::Quit));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes SDL repeat KEYDOWN; dropping those leaves one KeyDown per press.
            if (e.key.repeat) break;
            out.push_back(Make(e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp, KeyName(e.key.keysym.scancode)));
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events
            const Vector2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            out.push_back(Make(K::MouseMove, {}, 0, p.x, p.y));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also imitates a mouse for touches, and letting that through would report each
            // touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const char* name = ButtonName(e.button.button);
            if (!name) break;
            // The press also says where the pointer is.
            const Vector2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // The move goes first, so whoever reads the list in order has the pointer in place
            // before the button changes.
            out.push_back(Make(K::MouseMove, {}, 0, p.x, p.y));
            out.push_back(Make(e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp, name, 0, p.x, p.y));
            break;
        }
        case SDL_TEXTINPUT:
            // The typed text, UTF-8 from SDL, travels in the event's name.
            out.push_back(Make(K::Text, e.text.text, 0, 0, 0));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // One notch is 120, as the input scripts write it.
            float x = e.wheel.preciseX * 120.0f, y = e.wheel.preciseY * 120.0f;
            // A flipped wheel reports both axes with the opposite sign, so a preciseY of -1 ends
            // as 120 rather than -120.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) x = -x, y = -y;
            out.push_back(Make(K::Wheel, {}, 0, x, y));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window, so they are scaled to window units
            // first: 0.5 across a 1920 wide window is 960.
            const Vector2 p = ToScreen(e.tfinger.x * Display::windowWidth(), e.tfinger.y * Display::windowHeight());
            const K kind = e.type == SDL_FINGERDOWN ? K::TouchBegin : e.type == SDL_FINGERUP ? K::TouchEnd : K::TouchMove;
            out.push_back(Make(kind, {}, static_cast<int>(e.tfinger.fingerId), p.x, p.y));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // For this event alone `which` is a device index; the other controller events carry
            // the instance id, so the id is asked of the opened joystick.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) break;
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (Pads().count(id)) {
                // Gives back the open made just above. The entry in the map stays as it is and no
                // second PadConnected goes out.
                SDL_GameControllerClose(c);
                break;
            }
            Pads()[id].controller = c;
            out.push_back(Make(K::PadConnected, PadTypeName(c), id));
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = Pads().find(e.cdevice.which);
            // An id that is not in the map sends no PadRemoved.
            if (it == Pads().end()) break;
            // Axis motion can create an entry by itself, so the handle may be null.
            if (it->second.controller) SDL_GameControllerClose(it->second.controller);
            Pads().erase(it);
            out.push_back(Make(K::PadRemoved, {}, e.cdevice.which));
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = PadButtonName(e.cbutton.button);
            if (!name) break;
            out.push_back(Make(e.type == SDL_CONTROLLERBUTTONDOWN ? K::PadDown : K::PadUp, name, e.cbutton.which));
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad& pad = Pads()[e.caxis.which];
            if (e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) break;
            // Stored before the event is built, since that sends both axes of the stick. With X
            // already at 1, a Y of -32767 sends (1, 1).
            pad.axes[e.caxis.axis] = AxisValue(e.caxis.value);
            // Sticks report up as positive, like screen y.
            if (e.caxis.axis <= SDL_CONTROLLER_AXIS_LEFTY)
                out.push_back(Make(K::PadStick, "left", e.caxis.which, pad.axes[SDL_CONTROLLER_AXIS_LEFTX],
                                   -pad.axes[SDL_CONTROLLER_AXIS_LEFTY]));
            else if (e.caxis.axis <= SDL_CONTROLLER_AXIS_RIGHTY)
                out.push_back(Make(K::PadStick, "right", e.caxis.which, pad.axes[SDL_CONTROLLER_AXIS_RIGHTX],
                                   -pad.axes[SDL_CONTROLLER_AXIS_RIGHTY]));
            // The triggers are numbered after both sticks and match neither branch, so their
            // values are stored but no event is sent.
            break;
        }
        case SDL_WINDOWEVENT: {
            // The window changed size: the screen keeps its resolution and is letterboxed into it. (Whether
            // that is full screen the window's owner knows: it may cover the display by itself.)
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Display::ReportWindowSize(e.window.data1, e.window.data2);
            break;
        }
        default:
            TranslateSdlSensorEvent(e, out);
            break;
    }
}

void CloseSdlControllers() {
    // No PadRemoved events are sent here. Clearing the map afterwards keeps a later call from
    // closing the same handles again.
    for (auto& [id, pad] : Pads())
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    Pads().clear();
    CloseSdlSensors();
}

}  // namespace platform
