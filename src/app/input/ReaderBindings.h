#pragma once
// The reader's own controls: for every action of the Player and UI maps that a key or a pad button
// triggers, four key places and four pad buttons, which the Controls panel changes. Keys are kept by
// their place on the keyboard (the device layer's names, stored as USB HID scan codes), so a binding
// stays under the same finger whatever layout the reader types with. The rules: within one map no
// control serves two actions, and the actions that open the menu and move through menus keep at least
// one key and one button. The record lives in "bindings.json" in the data directory, beside the save
// and the settings, and is the Gravemoor action set's override (Gravemoor.h applies it).
#include <array>
#include <optional>
#include <string>
#include <vector>

class ReaderBindings {
public:
    static constexpr int kPlaces = 4;
    static constexpr int kVersion = 1;
    static constexpr const char* kFileName = "bindings.json";

    enum class Device { Keyboard, Gamepad };

    struct ActionInfo {
        const char* map;
        const char* action;
        const char* textKey;  // its name for the reader, a locale key
        bool kept;            // must keep at least one key and one button
        std::string path() const { return std::string(map) + "/" + action; }
    };
    // The actions a reader can rebind, in the Controls panel's order.
    static const std::vector<ActionInfo>& Actions();
    static int ActionCount() { return static_cast<int>(Actions().size()); }
    // The index of "Map/Action" in Actions(), -1 when it is not one.
    static int ActionIndex(const std::string& path);

    // One place: an action, a device, and which of its four.
    struct Place {
        int action = 0;
        Device device = Device::Keyboard;
        int index = 0;
        friend bool operator==(const Place&, const Place&) = default;
    };

    // Key names of the device layer ("a", "left", "left_shift") or pad button names ("south", "dpad_up");
    // "" for an empty place.
    using Places = std::array<std::string, kPlaces>;
    struct ActionBindings {
        Places keys, buttons;
        friend bool operator==(const ActionBindings&, const ActionBindings&) = default;
        const Places& of(Device d) const { return d == Device::Keyboard ? keys : buttons; }
        Places& of(Device d) { return d == Device::Keyboard ? keys : buttons; }
    };

    enum class Outcome {
        Done,       // in force
        Unchanged,  // the place held that control already
        Taken,      // another action of the map has it: nothing changed, `other` says where (swap or replace?)
        Refused,    // it would leave a kept action without a key or a button: nothing changed, `refused` names it
        Invalid,    // not a control of that device, or no such place
    };
    struct Result {
        Outcome outcome;
        std::optional<Place> other;  // Taken: the other action's place
        int refused;                 // Refused: the action that would be left without
        Device refusedDevice;
        Result(Outcome o = Outcome::Invalid, std::optional<Place> otherPlace = std::nullopt, int refusedAction = -1,
               Device device = Device::Keyboard)
            : outcome(o), other(otherPlace), refused(refusedAction), refusedDevice(device) {}
    };

    // The built-in bindings of the action set.
    static const ReaderBindings& Defaults();

    const ActionBindings& of(int action) const { return actions_.at(static_cast<size_t>(action)); }
    const std::string& At(const Place& place) const;
    // Where another action of the same map holds `control` of that device, if one does.
    std::optional<Place> Holder(int action, Device device, const std::string& control) const;

    // Puts `control` at `place`. Held by another place of the same action: the two places trade. Held by
    // another action of the map: Taken, and nothing changes.
    Result Bind(const Place& place, const std::string& control);
    // As Bind; another action holding it gets this place's old control where it had it.
    Result Swap(const Place& place, const std::string& control);
    // As Bind; another action holding it loses it.
    Result Replace(const Place& place, const std::string& control);
    Result Unbind(const Place& place);
    // One action back to its built-in controls, taken from whoever holds them unless that leaves a kept
    // action without; refused when the action itself would be left without.
    Result Reset(int action);
    void ResetAll();
    bool isDefault() const;

    // The rules hold: every control is one the device layer knows, none twice in one map, every kept
    // action has a key and a button.
    bool Valid(std::string* why = nullptr) const;

    // JSON with a version number; keys as scan codes, 0 an empty place; buttons by name, "" empty.
    std::string Encode() const;
    // None, with `why`, for anything that is not a valid record of this version.
    static std::optional<ReaderBindings> Decode(const std::string& text, std::string* why = nullptr);

    friend bool operator==(const ReaderBindings&, const ReaderBindings&) = default;

    // The bindings in force for this run (process-wide): the defaults until Load.
    static ReaderBindings& Current();
    // Reads the file from the data directory: none gives the defaults; a corrupt one gives the defaults
    // and one log line.
    static void Load();
    // Makes `next` current, writes it (atomically) and puts it in force in every live action set.
    static bool Commit(const ReaderBindings& next);
    static std::string FilePath();
    static void ResetState();

    static bool IsControl(Device device, const std::string& control);

private:
    std::vector<ActionBindings> actions_;
    bool Keeps(int action, Device device) const;
    bool SameMap(int a, int b) const;
};
