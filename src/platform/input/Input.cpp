/*
 * Turns a frame's batch of input events into device state that the static getters read. BeginFrame
 * clears the one-frame flags, ages the touches and runs the events in order through Apply, which
 * edits the file-level state and calls the listener through Notify after a change. A listener
 * therefore sees the state as it stands in the middle of the batch, while code that runs after
 * BeginFrame sees the finished frame. Scripted axes and motion readings change without a
 * notification and are simply read later. Nothing here locks, so calls must not overlap between
 * threads.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "platform/core/Engine.h"
#include "platform/input/Cursor.h"
#include "platform/input/InputWatch.h"
#include "platform/input/sdl/SdlSensors.h"
#include "platform/system/Device.h"

namespace platform {
namespace {

// The keys the layer knows, by where they sit on the keyboard: each is named after the key at that place
// on a US layout and carries its USB HID usage (the scan code SDL reports too), whatever the reader's layout
// prints on it.
struct KeyDef {
    std::string_view name;
    int scancode;
};
// A key's position in this table is its index in the State arrays and the number KeyClaim
// receives; it is not the scan code. "a" has index 0 and code 4, while "semicolon", after a gap in
// the codes, has index 46 and code 51. Names and codes must stay unique, because the lookups
// return the first match.
constexpr KeyDef kKeys[] = {
    {"a", 4}, {"b", 5}, {"c", 6}, {"d", 7}, {"e", 8}, {"f", 9}, {"g", 10}, {"h", 11}, {"i", 12}, {"j", 13},
    {"k", 14}, {"l", 15}, {"m", 16}, {"n", 17}, {"o", 18}, {"p", 19}, {"q", 20}, {"r", 21}, {"s", 22}, {"t", 23},
    {"u", 24}, {"v", 25}, {"w", 26}, {"x", 27}, {"y", 28}, {"z", 29},
    {"1", 30}, {"2", 31}, {"3", 32}, {"4", 33}, {"5", 34}, {"6", 35}, {"7", 36}, {"8", 37}, {"9", 38}, {"0", 39},
    {"enter", 40}, {"escape", 41}, {"backspace", 42}, {"tab", 43}, {"space", 44},
    {"minus", 45}, {"equals", 46}, {"left_bracket", 47}, {"right_bracket", 48}, {"backslash", 49},
    {"semicolon", 51}, {"apostrophe", 52}, {"grave", 53}, {"comma", 54}, {"period", 55}, {"slash", 56},
    {"caps_lock", 57},
    {"f1", 58}, {"f2", 59}, {"f3", 60}, {"f4", 61}, {"f5", 62}, {"f6", 63}, {"f7", 64}, {"f8", 65}, {"f9", 66},
    {"f10", 67}, {"f11", 68}, {"f12", 69},
    {"insert", 73}, {"home", 74}, {"page_up", 75}, {"delete", 76}, {"end", 77}, {"page_down", 78},
    {"right", 79}, {"left", 80}, {"down", 81}, {"up", 82},
    {"kp_divide", 84}, {"kp_multiply", 85}, {"kp_minus", 86}, {"kp_plus", 87},
    {"kp_1", 89}, {"kp_2", 90}, {"kp_3", 91}, {"kp_4", 92}, {"kp_5", 93}, {"kp_6", 94}, {"kp_7", 95},
    {"kp_8", 96}, {"kp_9", 97}, {"kp_0", 98}, {"kp_period", 99},
    {"nonus_backslash", 100},  // the key beside left shift on ISO keyboards
    {"left_ctrl", 224}, {"left_shift", 225}, {"left_alt", 226}, {"right_ctrl", 228}, {"right_shift", 229},
    {"right_alt", 230},
};
constexpr int kKeyCount = static_cast<int>(std::size(kKeys));

// The order has to follow PadButton, since ParsePadButton casts a position here straight to the
// enum: "west" at position 2 becomes PadButton::West. A button added to the enum without a name
// here still compiles and leaves an empty entry.
constexpr std::array<std::string_view, static_cast<int>(PadButton::Count)> kPadButtonNames = {
    "south", "east", "west", "north", "dpad_left", "dpad_right", "dpad_up", "dpad_down", "start", "select",
    "left_shoulder", "right_shoulder"};

// Stick deflection below this does not count as using the pad, and the axes ignore it.
constexpr float kStickDeadZone = 0.125f;

// Exact, case-sensitive search; -1 for a name outside the table, which must be tested before it is
// used as an index.
int KeyIndex(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (kKeys[i].name == name) return i;
    return -1;
}

// No range check: callers stay within 0 to kKeyCount - 1.
std::string_view KeyNameAt(int i) { return kKeys[i].name; }

// A lift that arrives in the same frame as the touch's start is held back here, because a reader
// polling once per frame would otherwise miss Began.
struct TouchState {
    Touch touch;
    bool endPending = false;       // began and ended within one frame: report the end next frame
    TouchPhase pendingPhase = TouchPhase::Ended;
};

// Reset swaps the whole struct for a fresh one, so a field added here is cleared without further
// code. The listener and the key claim sit outside it and survive a reset.
struct State {
    std::array<bool, kKeyCount> keys{};
    std::array<bool, kKeyCount> keysDown{};
    std::array<bool, kKeyCount> keysUp{};
    Vector2 mouse{0, 0};
    std::array<bool, 3> buttons{};
    std::array<bool, 3> buttonsDown{};
    std::array<bool, 3> buttonsUp{};
    Vector2 scroll{0, 0};
    std::string typed;
    std::vector<TouchState> touchStates;
    std::vector<Touch> touches;  // the frame's view of touchStates
    std::vector<Gamepad> pads;
    std::array<bool, static_cast<size_t>(PadButton::Count)> padButtonsDown{};  // on any pad, this frame
    // Ids of pads that were unplugged. Without them a late button or stick event would bring the
    // pad back through PadFor; apart from Reset, only PadConnected takes an id out again.
    std::set<int> removedPads;
    float scriptedHorizontal = 0, scriptedVertical = 0;
    Vector3 accel{0, 0, 0};
    Vector3 gyro{0, 0, 0};
};

State state;
std::string actionMapName = "none";
bool cursorShown = true;
Input::DeviceListener listener;
Input::KeyClaim keyClaim;

bool Finite(float v) { return std::isfinite(v); }
// NaN and the infinities become 0 rather than a limit: 2.5 gives 1, infinity gives 0.
float ClampUnit(float v) { return Finite(v) ? Clamp(v, -1.0f, 1.0f) : 0.0f; }

// fmod keeps the sign of its input, so a negative remainder is moved up by one turn: -90 becomes
// 270, while 725 becomes 5. Apply filters out non-finite values beforehand.
float NormalizeDegrees(float v) {
    float r = std::fmod(v, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r = 0.0f;  // -tiny + 360 rounds up to 360
    return r;
}


int MouseButtonIndex(std::string_view name) {
    if (name == "left") return 0;
    if (name == "right") return 1;
    if (name == "middle") return 2;
    return -1;
}

// The pointer goes into touchStates and is stale after the next insertion or removal there.
TouchState* FindTouch(int id) {
    for (auto& t : state.touchStates)
        if (t.touch.fingerId == id) return &t;
    return nullptr;
}

void RebuildTouchView() {
    state.touches.clear();
    for (auto& t : state.touchStates) state.touches.push_back(t.touch);
}

// Call it only after the state has been changed, because the listener may read the getters
// straight away.
void Notify(DeviceKind kind, int id, bool used) {
    if (kind == DeviceKind::Touchscreen) RebuildTouchView();  // listeners read touches()
    if (listener) listener(DeviceChange{kind, id, used});
}

// Touches age by one frame: ended ones go, the rest stand still until an event moves them.
void AgeTouches() {
    auto& ts = state.touchStates;
    // Removal comes before the phase change below: a touch whose delayed end only now turns into
    // Ended must stay for this frame and go in the next one.
    ts.erase(std::remove_if(ts.begin(), ts.end(),
                            [](const TouchState& t) {
                                return !t.endPending && (t.touch.phase == TouchPhase::Ended ||
                                                         t.touch.phase == TouchPhase::Canceled);
                            }),
             ts.end());
    for (auto& t : ts) {
        if (t.endPending) {
            t.touch.phase = t.pendingPhase;
            t.endPending = false;
        } else {
            t.touch.phase = TouchPhase::Stationary;
        }
    }
}

// False from the moment the lift arrives, even while the touch still shows Began with its end
// pending.
bool TouchActive(const TouchState& t) {
    return !t.endPending && t.touch.phase != TouchPhase::Ended && t.touch.phase != TouchPhase::Canceled;
}

void TouchBegin(int id, Vector2 p) {
    // Keeps at most one entry per finger id, so FindTouch cannot meet two.
    if (TouchState* t = FindTouch(id)) {
        if (TouchActive(*t)) {  // a second begin for a live finger is a move
            t->touch.position = p;
            // Began outlasts moves within the same frame, or readers would miss the start.
            if (t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
            Notify(DeviceKind::Touchscreen, 0, true);
            return;
        }
        // The same finger id lifted and put down again: the old touch ends, a new one begins.
        state.touchStates.erase(state.touchStates.begin() + (t - state.touchStates.data()));
    }
    TouchState ts;
    ts.touch = Touch{id, p, TouchPhase::Began};
    state.touchStates.push_back(ts);
    Notify(DeviceKind::Touchscreen, 0, true);
}

// A tap that begins and ends in frame 10 reads Began in frame 10, Ended in frame 11 and is gone in
// frame 12. If the touch began in an earlier frame, the end shows in the frame it arrives. The
// listener hears of the lift at once in both cases.
void TouchUpdate(int id, Vector2 p, TouchPhase phase) {
    TouchState* t = FindTouch(id);
    if (!t || !TouchActive(*t)) return;  // unknown or already lifted
    t->touch.position = p;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        if (t->touch.phase == TouchPhase::Began) {
            t->endPending = true;
            t->pendingPhase = phase;
        } else {
            t->touch.phase = phase;
        }
        Notify(DeviceKind::Touchscreen, 0, false);
        return;
    }
    // A stationary report stores the position but leaves the phase alone, so a Moved from earlier
    // in the frame survives it.
    if (phase == TouchPhase::Moved && t->touch.phase != TouchPhase::Began) t->touch.phase = TouchPhase::Moved;
    Notify(DeviceKind::Touchscreen, 0, phase == TouchPhase::Moved);
}

// Null for an id that is not connected; the pointer goes stale when state.pads grows or shrinks.
Gamepad* FindPad(int id) {
    for (auto& p : state.pads)
        if (p.id == id) return &p;
    return nullptr;
}

// The pad an event is for; a pad never seen before connects, a removed one stays gone.
Gamepad* PadFor(int id) {
    if (Gamepad* p = FindPad(id)) return p;
    if (state.removedPads.count(id)) return nullptr;
    Gamepad pad;
    pad.id = id;
    state.pads.push_back(pad);
    return &state.pads.back();
}

bool HandheldMouse() { return Device::type() == DeviceType::Handheld; }

// Applies one event. Unknown names and repeated button states return early, without a
// notification.
void Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp: {
        const int k = KeyIndex(e.name);
        if (k < 0) return;
        const bool down = e.kind == K::KeyDown;
        if (state.keys[static_cast<size_t>(k)] == down) return;  // key repeat or a release without a press
        // The edge flags are separate from the held state: a key pressed and released within one
        // batch leaves keys false but both keysDown and keysUp true, so a quick tap is still seen.
        state.keys[static_cast<size_t>(k)] = down;
        (down ? state.keysDown : state.keysUp)[static_cast<size_t>(k)] = true;
        Notify(DeviceKind::Keyboard, 0, down);
        return;
    }
    case K::MouseMove: {
        if (!Finite(e.x) || !Finite(e.y)) return;
        state.mouse = {e.x, e.y};
        // On a handheld the mouse stands in for a finger: its movement updates the stored
        // position, reaches the touches only while the left button's touch exists, and is not
        // reported as a Mouse change.
        if (HandheldMouse()) {
            if (FindTouch(Input::kMouseFingerId)) TouchUpdate(Input::kMouseFingerId, state.mouse, TouchPhase::Moved);
            return;
        }
        Notify(DeviceKind::Mouse, 0, true);
        return;
    }
    case K::MouseDown:
    case K::MouseUp: {
        const int b = MouseButtonIndex(e.name);
        if (b < 0) return;
        const bool down = e.kind == K::MouseDown;
        // The touch takes the place of the button state here, so buttons[0] and its edge flags are
        // left alone.
        if (b == 0 && HandheldMouse()) {
            if (down)
                TouchBegin(Input::kMouseFingerId, state.mouse);
            else
                TouchUpdate(Input::kMouseFingerId, state.mouse, TouchPhase::Ended);
            return;
        }
        if (state.buttons[static_cast<size_t>(b)] == down) return;
        state.buttons[static_cast<size_t>(b)] = down;
        (down ? state.buttonsDown : state.buttonsUp)[static_cast<size_t>(b)] = true;
        Notify(DeviceKind::Mouse, 0, down);
        return;
    }
    case K::Wheel: {
        if (!Finite(e.x) || !Finite(e.y)) return;
        // Several wheel events in a batch add up: two with y 1 read as 2 for this frame.
        state.scroll += Vector2(e.x, e.y);
        Notify(DeviceKind::Mouse, 0, e.x != 0 || e.y != 0);
        return;
    }
    case K::TouchBegin:
        if (Finite(e.x) && Finite(e.y)) TouchBegin(e.id, {e.x, e.y});
        return;
    case K::TouchMove:
    case K::TouchStationary:
    case K::TouchEnd:
    case K::TouchCancel: {
        if (!Finite(e.x) || !Finite(e.y)) return;
        const TouchPhase phase = e.kind == K::TouchMove         ? TouchPhase::Moved
                                 : e.kind == K::TouchStationary ? TouchPhase::Stationary
                                 : e.kind == K::TouchEnd        ? TouchPhase::Ended
                                                                : TouchPhase::Canceled;
        TouchUpdate(e.id, {e.x, e.y}, phase);
        return;
    }
    case K::PadConnected: {
        // This must come before PadFor, which returns null for a removed id; p is used below
        // without a test.
        if (state.removedPads.count(e.id)) state.removedPads.erase(e.id);  // an id handed out again
        Gamepad* p = PadFor(e.id);
        p->family = PadFamilyFromName(e.name);
        Notify(DeviceKind::Gamepad, e.id, false);
        return;
    }
    case K::PadRemoved: {
        auto it = std::find_if(state.pads.begin(), state.pads.end(), [&](const Gamepad& p) { return p.id == e.id; });
        if (it == state.pads.end()) return;
        // The pad goes with whatever it held. Its buttons get no release of their own, so a
        // listener has to take the removal as their end.
        state.pads.erase(it);
        state.removedPads.insert(e.id);
        Notify(DeviceKind::Gamepad, e.id, false);
        return;
    }
    case K::PadDown:
    case K::PadUp: {
        PadButton b;
        if (!ParsePadButton(e.name, b)) return;
        Gamepad* p = PadFor(e.id);
        if (!p) return;
        const bool down = e.kind == K::PadDown;
        if (p->buttons[static_cast<int>(b)] == down) return;
        p->buttons[static_cast<int>(b)] = down;
        // Kept apart from the pad itself, so a press still counts this frame when its pad is
        // removed later in the batch.
        if (down) state.padButtonsDown[static_cast<size_t>(b)] = true;
        Notify(DeviceKind::Gamepad, e.id, down);
        return;
    }
    case K::PadStick: {
        if (e.name != "left" && e.name != "right") return;
        Gamepad* p = PadFor(e.id);
        if (!p) return;
        Vector2& stick = e.name == "left" ? p->leftStick : p->rightStick;
        // Clamping comes before the comparison, so a stick reported at 1.2 and then at 1.3 counts
        // as unchanged at 1.
        const Vector2 v{ClampUnit(e.x), ClampUnit(e.y)};
        if (v == stick) return;
        stick = v;
        // Small deflections are stored as they are but are not a use: 0.1 on both axes reports
        // false, and so does exactly 0.125.
        Notify(DeviceKind::Gamepad, e.id, std::abs(v.x) > kStickDeadZone || std::abs(v.y) > kStickDeadZone);
        return;
    }
    // A scripted value holds until the next Axis event of that name or a Reset; it is not cleared
    // per frame.
    case K::Axis:
        if (e.name == "Horizontal")
            state.scriptedHorizontal = ClampUnit(e.x);
        else if (e.name == "Vertical")
            state.scriptedVertical = ClampUnit(e.x);
        return;
    case K::Accel:
        // A reading is taken whole or not at all, so one bad component cannot leave a mix of old
        // and new values.
        if (Finite(e.x) && Finite(e.y) && Finite(e.z)) state.accel = {e.x, e.y, e.z};
        return;
    case K::Gyro:
        if (Finite(e.x) && Finite(e.y) && Finite(e.z))
            state.gyro = {NormalizeDegrees(e.x), NormalizeDegrees(e.y), NormalizeDegrees(e.z)};
        return;
    case K::Resize:
        return;  // the screen size belongs to the display, which the driver tells
    case K::Text:
        state.typed += e.name;
        Notify(DeviceKind::Keyboard, 0, !e.name.empty());
        return;
    case K::Quit:
        Engine::RequestQuit();
        return;
    case K::Pause:
        return;  // the run's, not a device's
    }
}

// A held key that no action claims reads 1.
float Free(std::string_view key) {
    // An unknown name gives -1, for which GetKeyAt is false, so keyClaim is not asked about it.
    const int k = KeyIndex(key);
    return Input::GetKeyAt(k) && !(keyClaim && keyClaim(k)) ? 1.0f : 0.0f;
}

// Both keys held cancel out: 1 - 1 gives 0.
float Digital(std::string_view negative, std::string_view positive) { return Free(positive) - Free(negative); }

// On equal magnitude the first argument wins: Strongest(-0.5, 0.5) is -0.5.
float Strongest(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

}  // namespace

// Flags are cleared and touches aged before the first event is applied; the other way round, this
// frame's presses would be wiped and a fresh Began turned into Stationary.
void Input::BeginFrame(const std::vector<InputEvent>& events) {
    EnsureSdlSensors();  // their readings arrive with the window's events from the next poll on
    state.keysDown.fill(false);
    state.keysUp.fill(false);
    state.buttonsDown.fill(false);
    state.buttonsUp.fill(false);
    state.padButtonsDown.fill(false);
    state.typed.clear();
    AgeTouches();
    if (state.scroll != Vector2(0, 0)) {  // the wheel reports movement per frame
        state.scroll = {0, 0};
        // The scroll value falls back to rest here, which listeners hear as a change but not as a
        // use.
        Notify(DeviceKind::Mouse, 0, false);
    }
    for (const InputEvent& e : events) Apply(e);
    // AgeTouches edits touchStates without notifying, so the view has to be rebuilt even when the
    // batch holds no touch event.
    RebuildTouchView();
    RefreshInputWatch();
}

// The listener is not called for the state cleared here.
void Input::Reset() {
    state = State{};
    RefreshInputWatch();
    actionMapName = "none";
    cursorShown = true;
}

bool Input::GetKey(std::string_view name) {
    const int k = KeyIndex(name);
    return k >= 0 && state.keys[static_cast<size_t>(k)];
}
bool Input::GetKeyDown(std::string_view name) {
    const int k = KeyIndex(name);
    return k >= 0 && state.keysDown[static_cast<size_t>(k)];
}
bool Input::GetKeyUp(std::string_view name) {
    const int k = KeyIndex(name);
    return k >= 0 && state.keysUp[static_cast<size_t>(k)];
}
// The names come in table order, not in the order of the presses.
std::vector<std::string> Input::pressedKeys() {
    std::vector<std::string> out;
    for (int i = 0; i < kKeyCount; ++i)
        if (state.keys[static_cast<size_t>(i)]) out.emplace_back(KeyNameAt(i));
    return out;
}

int Input::KeyIndexOf(std::string_view name) { return KeyIndex(name); }
std::vector<std::string> Input::keysDownThisFrame() {
    std::vector<std::string> out;
    for (int i = 0; i < kKeyCount; ++i)
        if (state.keysDown[static_cast<size_t>(i)]) out.emplace_back(KeyNameAt(i));
    return out;
}
// The range test also covers PadButton::Count, which would index one past the end.
bool Input::GetPadButtonDown(PadButton b) {
    const int i = static_cast<int>(b);
    return i >= 0 && i < static_cast<int>(PadButton::Count) && state.padButtonsDown[static_cast<size_t>(i)];
}
// Accepts the -1 that KeyIndexOf gives for an unknown name and reads it as not held.
bool Input::GetKeyAt(int k) { return k >= 0 && k < kKeyCount && state.keys[static_cast<size_t>(k)]; }

Vector2 Input::mousePosition() { return state.mouse; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && state.buttons[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && state.buttonsDown[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && state.buttonsUp[static_cast<size_t>(b)]; }
Vector2 Input::mouseScrollDelta() { return state.scroll; }
const std::string& Input::typedText() { return state.typed; }

int Input::touchCount() { return static_cast<int>(state.touches.size()); }
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return Touch{};
    return state.touches[static_cast<size_t>(index)];
}
// BeginFrame and touch notifications rebuild the contents, so references to single elements must
// not be kept across them.
const std::vector<Touch>& Input::touches() { return state.touches; }

const std::vector<Gamepad>& Input::gamepads() { return state.pads; }
// Look the pad up again after a BeginFrame, which may add or remove pads and move the others in
// memory.
const Gamepad* Input::gamepad(int id) { return FindPad(id); }

// The source with the largest magnitude wins. With a scripted 0.3, a stick at -0.8 and the
// unclaimed right arrow held, Strongest first picks -0.8 and then 1. On a tie the earlier source
// stays, in the order script, stick, keys.
float Input::GetAxis(std::string_view name) {
    const bool horizontal = name == "Horizontal";
    if (!horizontal && name != "Vertical") return 0.0f;
    float v = horizontal ? state.scriptedHorizontal : state.scriptedVertical;
    for (const Gamepad& p : state.pads) {
        const float s = horizontal ? p.leftStick.x : p.leftStick.y;
        if (std::abs(s) > kStickDeadZone) {
            v = Strongest(v, s);
            // Only the first pad past the dead zone on this axis counts, even if a later one is
            // pushed further.
            break;
        }
    }
    return Strongest(v, horizontal ? Digital("left", "right") : Digital("down", "up"));
}

Vector3 Input::acceleration() { return state.accel; }
Vector3 Input::gyroAttitude() { return state.gyro; }

const std::string& Input::activeActionMapName() { return actionMapName; }
void Input::SetActiveActionMapName(const std::string& name) { actionMapName = name; }
bool Input::cursorVisible() { return cursorShown; }
void Input::SetCursorVisible(bool visible) {
    cursorShown = visible;
    ApplyCursorVisibility(visible);
}

// An empty function switches the notifications off, since Notify tests it before the call.
void Input::SetDeviceListener(DeviceListener l) { listener = std::move(l); }
void Input::SetKeyClaim(KeyClaim claim) { keyClaim = std::move(claim); }

bool IsKeyName(std::string_view name) { return KeyIndex(name) >= 0; }

int KeyScancode(std::string_view name) {
    const int k = KeyIndex(name);
    // 0 can stand for no key because no entry in kKeys uses it.
    return k < 0 ? 0 : kKeys[k].scancode;
}

std::string_view KeyFromScancode(int scancode) {
    for (const KeyDef& k : kKeys)
        if (k.scancode == scancode) return k.name;
    return {};
}

// out is left untouched when the name is unknown, so read it only after a true result.
bool ParsePadButton(std::string_view name, PadButton& out) {
    for (size_t i = 0; i < kPadButtonNames.size(); ++i)
        if (kPadButtonNames[i] == name) {
            out = static_cast<PadButton>(i);
            return true;
        }
    return false;
}

const char* PadButtonName(PadButton b) {
    const int i = static_cast<int>(b);
    // data() serves as a C string because the names are whole string literals, each with its
    // terminator.
    return i >= 0 && i < static_cast<int>(PadButton::Count) ? kPadButtonNames[static_cast<size_t>(i)].data() : "";
}

// Exact names only; anything else, including an empty name, is Generic.
PadFamily PadFamilyFromName(std::string_view name) {
    if (name == "ps3" || name == "ps4" || name == "ps5") return PadFamily::DualShock;
    if (name == "switchpro") return PadFamily::SwitchPro;
    if (name == "xbox360" || name == "xboxone") return PadFamily::XInput;
    return PadFamily::Generic;
}

}  // namespace platform
