/*
 * Mirrors the live input state into a set of static fields that a field table exposes under the
 * record name "Input". Registration hands that table to the global registry. The refresh then
 * overwrites the same fields in place, so the addresses in the table stay good for the whole run.
 * Nothing updates between refreshes: a watcher sees the state as of the last one.
 */
#include "platform/input/InputWatch.h"

#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"
#include "platform/RegisterTypes.h"

namespace platform {
namespace {

struct Watched {
    static inline Vector2 mousePosition{0, 0};
    static inline std::vector<std::string> mouseButtons;
    static inline Vector2 scroll{0, 0};
    static inline std::vector<std::string> pressedKeys;
    static inline int touchCount = 0;
    static inline std::vector<Vector2> touchPositions;
    static inline std::vector<int> touchPhases;
    static inline int padCount = 0;
    static inline std::vector<std::string> padButtons;  // of every connected pad
    static inline Vector2 leftStick{0, 0};               // of the first pad
    static inline Vector2 rightStick{0, 0};
    static inline float horizontal = 0;
    static inline float vertical = 0;
    static inline Vector3 acceleration{0, 0, 0};
    static inline Vector3 gyroAttitude{0, 0, 0};
};

// Built on the first call and then shared. The table holds the addresses of the static fields, so
// a new field shows up in a trace only once it is listed here, and it also needs a line in the
// refresh to change.
const FieldTable& InputGlobals() {
    static const FieldTable table("Input", {
        {"mousePosition", &Watched::mousePosition},
        {"mouseButtons", &Watched::mouseButtons},
        {"scroll", &Watched::scroll},
        {"pressedKeys", &Watched::pressedKeys},
        {"touchCount", &Watched::touchCount},
        {"touchPositions", &Watched::touchPositions},
        {"touchPhases", &Watched::touchPhases},
        {"padCount", &Watched::padCount},
        {"padButtons", &Watched::padButtons},
        {"leftStick", &Watched::leftStick},
        {"rightStick", &Watched::rightStick},
        {"horizontal", &Watched::horizontal},
        {"vertical", &Watched::vertical},
        {"acceleration", &Watched::acceleration},
        {"gyroAttitude", &Watched::gyroAttitude},
    });
    return table;
}

}  // namespace

void RefreshInputWatch() {
    Watched::mousePosition = Input::mousePosition();
    Watched::mouseButtons.clear();
    // The position in this array is the button number given to the device layer. With buttons 0
    // and 2 down the list becomes "left", "middle".
    static const char* kButtons[] = {"left", "right", "middle"};
    for (int b = 0; b < 3; ++b)
        if (Input::GetMouseButton(b)) Watched::mouseButtons.emplace_back(kButtons[b]);
    Watched::scroll = Input::mouseScrollDelta();
    Watched::pressedKeys = Input::pressedKeys();
    Watched::touchCount = Input::touchCount();
    Watched::touchPositions.clear();
    Watched::touchPhases.clear();
    // Positions and phases are filled in one loop, so the same index in both lists means the same
    // touch. The phase is stored as the number of its enumerator.
    for (const Touch& t : Input::touches()) {
        Watched::touchPositions.push_back(t.position);
        Watched::touchPhases.push_back(static_cast<int>(t.phase));
    }
    const auto& pads = Input::gamepads();
    Watched::padCount = static_cast<int>(pads.size());
    Watched::padButtons.clear();
    // The names of all pads go into one list, so a button held on two pads appears twice.
    for (const Gamepad& p : pads)
        for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
            if (p.buttons[b]) Watched::padButtons.emplace_back(PadButtonName(static_cast<PadButton>(b)));
    // Without a pad the sticks go back to zero; otherwise the last values of a disconnected pad
    // would stay in the record.
    Watched::leftStick = pads.empty() ? Vector2(0, 0) : pads.front().leftStick;
    Watched::rightStick = pads.empty() ? Vector2(0, 0) : pads.front().rightStick;
    Watched::horizontal = Input::GetAxis("Horizontal");
    Watched::vertical = Input::GetAxis("Vertical");
    Watched::acceleration = Input::acceleration();
    Watched::gyroAttitude = Input::gyroAttitude();
}

}  // namespace platform

void platform::RegisterInputWatch() {
    ::platform::GlobalRegistry::Add(InputGlobals());
}
