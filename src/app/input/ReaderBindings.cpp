/*
 * Holds, edits, checks and stores the controls a reader can rebind. Bind, Swap, Replace, Unbind
 * and Reset change the record they are called on only when they return Done, so a caller can work
 * on a copy and hand it to Commit. Commit validates that copy, makes it the process-wide record,
 * has Gravemoor apply it and then writes the file; Load comes back the other way through Decode,
 * which ends in the same Valid check. An action is known by its position in Actions(), so actions_
 * has to run parallel to that table, and Defaults() is what first fills it.
 */
#include "app/input/ReaderBindings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/save/ReaderFile.h"
#include "app/input/Gravemoor.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/input/actions/ControlPath.h"
#include "platform/system/Files.h"

namespace {

using Device = ReaderBindings::Device;
constexpr Device kDevices[] = {Device::Keyboard, Device::Gamepad};

// The stored file is small; anything far larger is not one of ours.
constexpr size_t kMaxFileBytes = 64 * 1024;

// Only whether the name parses matters here; the button it parses to is dropped.
bool IsPadButtonName(const std::string& name) {
    platform::PadButton b;
    return platform::ParsePadButton(name, b);
}

// Being a function-local static, the record is built on first use, so it does not depend on the
// order in which other files' globals are set up.
ReaderBindings& CurrentRecord() {
    static ReaderBindings current = ReaderBindings::Defaults();
    return current;
}

}  // namespace

// The position here is the index used by Place and actions_. The stored file goes by path instead,
// so reordering the rows leaves old files readable, while renaming or removing one makes Decode
// refuse a file that still lists it. Player/Left and Player/Right are not kept, so a reader may
// unbind them completely.
const std::vector<ReaderBindings::ActionInfo>& ReaderBindings::Actions() {
    static const std::vector<ActionInfo> actions = {
        {"Player", "Left", "controls.player.left", false},
        {"Player", "Right", "controls.player.right", false},
        {"Player", "TriggerMenu", "controls.player.menu", true},
        {"UI", "MoveUp", "controls.ui.up", true},
        {"UI", "MoveDown", "controls.ui.down", true},
        {"UI", "Left", "controls.ui.left", true},
        {"UI", "Right", "controls.ui.right", true},
        {"UI", "Submit", "controls.ui.submit", true},
        {"UI", "TriggerMenu", "controls.ui.back", true},
    };
    return actions;
}

// The map is part of the name because Left, Right and TriggerMenu occur in both maps:
// "Player/Left" gives 0, "UI/Left" gives 5.
int ReaderBindings::ActionIndex(const std::string& path) {
    for (int i = 0; i < ActionCount(); ++i)
        if (Actions()[static_cast<size_t>(i)].path() == path) return i;
    return -1;
}

bool ReaderBindings::IsControl(Device device, const std::string& control) {
    return device == Device::Keyboard ? platform::IsKeyName(control) : IsPadButtonName(control);
}

// Built once, by reading a fresh default asset rather than a live one, so bindings the reader has
// already changed cannot leak into the defaults.
const ReaderBindings& ReaderBindings::Defaults() {
    static const ReaderBindings defaults = [] {
        ReaderBindings d;
        const auto asset = Gravemoor::CreateDefaultAsset();
        for (const ActionInfo& info : Actions()) {
            ActionBindings a;
            int keys = 0, buttons = 0;
            if (const platform::InputAction* action = asset->FindAction(info.path()))
                for (const platform::InputBinding& b : action->bindings()) {
                    const platform::ControlPath& c = b.control;
                    // Places fill in the order the asset lists its bindings. A fifth key is
                    // dropped, and a binding that is neither a key nor a pad button, such as a
                    // stick, takes no place.
                    if (c.control == platform::Control::Key && keys < kPlaces) a.keys[keys++] = c.key;
                    if (c.layout == platform::Layout::Gamepad && c.control == platform::Control::PadButton &&
                        buttons < kPlaces)
                        a.buttons[buttons++] = platform::PadButtonName(c.padButton);
                }
            // Pushed even when the asset has no such action, since a skipped entry would shift the
            // index of every later one.
            d.actions_.push_back(a);
        }
        return d;
    }();
    return defaults;
}

// A place out of range reads as an empty one. Otherwise the reference points into this record and
// shows later edits to it.
const std::string& ReaderBindings::At(const Place& p) const {
    static const std::string none;
    if (p.action < 0 || p.action >= ActionCount() || p.index < 0 || p.index >= kPlaces) return none;
    return of(p.action).of(p.device)[static_cast<size_t>(p.index)];
}

// The string_view on one side makes this compare the characters; two bare const char* would
// compare addresses.
bool ReaderBindings::SameMap(int a, int b) const {
    return std::string_view(Actions()[static_cast<size_t>(a)].map) == Actions()[static_cast<size_t>(b)].map;
}

std::optional<ReaderBindings::Place> ReaderBindings::Holder(int action, Device device,
                                                            const std::string& control) const {
    // Without this, the first empty place of another action would count as holding the "control".
    if (control.empty()) return std::nullopt;
    for (int other = 0; other < ActionCount(); ++other) {
        // The action itself is skipped, so a control it holds twice does not show up here; Bind
        // and Valid look for that themselves. Actions of the other map are skipped too, which lets
        // Player/Left and UI/Left share a key.
        if (other == action || !SameMap(action, other)) continue;
        const Places& places = of(other).of(device);
        for (int i = 0; i < kPlaces; ++i)
            if (places[static_cast<size_t>(i)] == control) return Place{other, device, i};
    }
    return std::nullopt;
}

// Counted per device: four keys do not make up for a missing button. An action that is not kept
// passes even with no control at all.
bool ReaderBindings::Keeps(int action, Device device) const {
    if (!Actions()[static_cast<size_t>(action)].kept) return true;
    const Places& places = of(action).of(device);
    return std::any_of(places.begin(), places.end(), [](const std::string& c) { return !c.empty(); });
}

namespace {
bool ValidPlace(const ReaderBindings::Place& p) {
    return p.action >= 0 && p.action < ReaderBindings::ActionCount() && p.index >= 0 &&
           p.index < ReaderBindings::kPlaces;
}
}  // namespace

// Neither path that returns Done lowers the number of controls the action has, so Keeps need not
// be asked here.
ReaderBindings::Result ReaderBindings::Bind(const Place& p, const std::string& control) {
    if (!ValidPlace(p) || !IsControl(p.device, control)) return {Outcome::Invalid};
    Places& mine = actions_[static_cast<size_t>(p.action)].of(p.device);
    std::string& slot = mine[static_cast<size_t>(p.index)];
    if (slot == control) return {Outcome::Unchanged};
    if (auto other = Holder(p.action, p.device, control)) return {Outcome::Taken, other};
    // Already at another place of this action: the two places trade, the action keeps as many.
    for (std::string& c : mine)
        if (c == control) {
            // With places "a", "left", "", "", binding "left" at index 0 gives "left", "a", "",
            // "". If the chosen place is empty the control simply moves: "a" bound at index 2
            // gives "", "left", "a", "".
            std::swap(c, slot);
            return {Outcome::Done};
        }
    slot = control;
    return {Outcome::Done};
}

// Bind settles every case but Taken. The exchange is then made on a copy, so a refusal has nothing
// to undo.
ReaderBindings::Result ReaderBindings::Swap(const Place& p, const std::string& control) {
    Result r = Bind(p, control);
    if (r.outcome != Outcome::Taken) return r;
    ReaderBindings next = *this;
    std::string& theirs =
        next.actions_[static_cast<size_t>(r.other->action)].of(p.device)[static_cast<size_t>(r.other->index)];
    // Both references point into the copy. Their place must take the old control before mine is
    // overwritten, or that control would be lost.
    std::string& mine = next.actions_[static_cast<size_t>(p.action)].of(p.device)[static_cast<size_t>(p.index)];
    // My old control is no other action's in this map, so it can go to theirs as it is.
    theirs = mine;
    mine = control;
    // Only the other action can end up short, as this one gains a control. That happens when my
    // place was empty and theirs was its last: the empty string goes across and a kept action has
    // nothing left on the device.
    if (!next.Keeps(r.other->action, p.device)) return {Outcome::Refused, r.other, r.other->action, p.device};
    *this = std::move(next);
    return {Outcome::Done, r.other};
}

// Unlike Swap, the old control of this place goes to nobody and the other action's place becomes
// empty. If MoveUp has "w" as its only key, replacing with "w" elsewhere in the UI map is
// therefore refused.
ReaderBindings::Result ReaderBindings::Replace(const Place& p, const std::string& control) {
    Result r = Bind(p, control);
    if (r.outcome != Outcome::Taken) return r;
    ReaderBindings next = *this;
    next.actions_[static_cast<size_t>(r.other->action)].of(p.device)[static_cast<size_t>(r.other->index)].clear();
    next.actions_[static_cast<size_t>(p.action)].of(p.device)[static_cast<size_t>(p.index)] = control;
    if (!next.Keeps(r.other->action, p.device)) return {Outcome::Refused, r.other, r.other->action, p.device};
    *this = std::move(next);
    return {Outcome::Done, r.other};
}

// Keeps reads the record itself, so the place is cleared first and filled again if the answer is
// no.
ReaderBindings::Result ReaderBindings::Unbind(const Place& p) {
    if (!ValidPlace(p)) return {Outcome::Invalid};
    std::string& slot = actions_[static_cast<size_t>(p.action)].of(p.device)[static_cast<size_t>(p.index)];
    if (slot.empty()) return {Outcome::Unchanged};
    const std::string was = slot;
    slot.clear();
    if (!Keeps(p.action, p.device)) {
        slot = was;
        return {Outcome::Refused, std::nullopt, p.action, p.device};
    }
    return {Outcome::Done};
}

// Works on a copy, device by device. A refusal for the gamepad thus also discards the keys already
// put back.
ReaderBindings::Result ReaderBindings::Reset(int action) {
    if (action < 0 || action >= ActionCount()) return {Outcome::Invalid};
    const ActionBindings& wanted = Defaults().of(action);
    if (of(action) == wanted) return {Outcome::Unchanged};
    ReaderBindings next = *this;
    ActionBindings& mine = next.actions_[static_cast<size_t>(action)];
    for (Device d : kDevices) {
        Places& places = mine.of(d);
        // Emptied first, so that a built-in control which stays with another action leaves a gap
        // here instead of the reader's old control.
        places = {};
        for (int i = 0; i < kPlaces; ++i) {
            const std::string& control = wanted.of(d)[static_cast<size_t>(i)];
            if (control.empty()) continue;
            if (auto other = next.Holder(action, d, control)) {
                std::string& theirs =
                    next.actions_[static_cast<size_t>(other->action)].of(d)[static_cast<size_t>(other->index)];
                theirs.clear();
                // If MoveUp's built-in key is now the only key of Submit, it stays with Submit and
                // MoveUp goes on to its next built-in key. Done can therefore mean fewer controls
                // than the defaults give.
                if (!next.Keeps(other->action, d)) {
                    theirs = control;  // they keep it; this place stays empty
                    continue;
                }
            }
            places[static_cast<size_t>(i)] = control;
        }
        if (!next.Keeps(action, d)) return {Outcome::Refused, std::nullopt, action, d};
    }
    *this = std::move(next);
    return {Outcome::Done};
}

void ReaderBindings::ResetAll() { *this = Defaults(); }

bool ReaderBindings::isDefault() const { return *this == Defaults(); }

// Stops at the first broken rule and describes it in `why`, which may be null and is left alone
// when the record is valid.
bool ReaderBindings::Valid(std::string* why) const {
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    // Checked first, because the loop below reads an entry for each action in the table.
    if (static_cast<int>(actions_.size()) != ActionCount()) return fail("not every action is listed");
    for (int a = 0; a < ActionCount(); ++a) {
        const std::string name = Actions()[static_cast<size_t>(a)].path();
        for (Device d : kDevices) {
            const Places& places = of(a).of(d);
            for (int i = 0; i < kPlaces; ++i) {
                const std::string& c = places[static_cast<size_t>(i)];
                if (c.empty()) continue;
                if (!IsControl(d, c)) return fail(name + ": \"" + c + "\" is not a control");
                // Comparing only with earlier places finds each pair once and keeps a place from
                // matching itself.
                for (int j = 0; j < i; ++j)
                    if (places[static_cast<size_t>(j)] == c) return fail(name + ": \"" + c + "\" is bound twice");
                if (auto other = Holder(a, d, c))
                    return fail(name + " and " + Actions()[static_cast<size_t>(other->action)].path() + " share \"" +
                                c + "\"");
            }
            if (!Keeps(a, d))
                return fail(name + " has no " + (d == Device::Keyboard ? "key" : "button") + " left");
        }
    }
    return true;
}

// ordered_json keeps the actions in table order, where plain json would sort them by name. Each
// list has all four entries, empty ones included, so a control comes back at the same place.
std::string ReaderBindings::Encode() const {
    nlohmann::ordered_json actions = nlohmann::ordered_json::object();
    for (int a = 0; a < ActionCount(); ++a) {
        nlohmann::ordered_json keys = nlohmann::ordered_json::array();
        nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
        for (const std::string& k : of(a).keys) keys.push_back(platform::KeyScancode(k));
        for (const std::string& b : of(a).buttons) buttons.push_back(b);
        actions[Actions()[static_cast<size_t>(a)].path()] = {{"keys", keys}, {"buttons", buttons}};
    }
    // A braced list made of pairs that start with a string becomes a JSON object, not an array.
    nlohmann::ordered_json doc = {{"version", kVersion}, {"actions", actions}};
    return doc.dump(2) + "\n";
}

std::optional<ReaderBindings> ReaderBindings::Decode(const std::string& text, std::string* why) {
    auto fail = [&](const std::string& w) -> std::optional<ReaderBindings> {
        if (why) *why = w;
        return std::nullopt;
    };
    // With exceptions off, bad text gives a discarded value, tested on the next line, instead of a
    // throw.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return fail("not JSON");
    if (!doc.is_object()) return fail("not a JSON object");
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) return fail("no version number");
    // An older version is refused just like a newer one; nothing is converted.
    if (*version != kVersion) return fail("version " + version->dump() + ", not " + std::to_string(kVersion));
    const auto actions = doc.find("actions");
    if (actions == doc.end() || !actions->is_object()) return fail("no actions");
    // An action the file leaves out keeps its built-in controls.
    ReaderBindings out = Defaults();
    for (const auto& [path, entry] : actions->items()) {
        const int a = ActionIndex(path);
        if (a < 0) return fail("no action \"" + path + "\"");
        if (!entry.is_object()) return fail(path + " is not an object");
        ActionBindings& mine = out.actions_[static_cast<size_t>(a)];
        const auto keys = entry.find("keys");
        const auto buttons = entry.find("buttons");
        if (keys == entry.end() || !keys->is_array() || keys->size() > kPlaces)
            return fail(path + ": keys is not a list of at most " + std::to_string(kPlaces));
        if (buttons == entry.end() || !buttons->is_array() || buttons->size() > kPlaces)
            return fail(path + ": buttons is not a list of at most " + std::to_string(kPlaces));
        // A listed action starts from nothing, so its controls replace the defaults and do not mix
        // with them. Lists shorter than four leave the remaining places empty.
        mine = {};
        for (size_t i = 0; i < keys->size(); ++i) {
            const auto& k = (*keys)[i];
            if (!k.is_number_integer()) return fail(path + ": a key is not a scan code");
            const int code = k.get<int>();
            // Skipping keeps the position: [0, 4] leaves the first place empty and puts the key
            // with scan code 4 in the second.
            if (code == 0) continue;
            const std::string_view name = platform::KeyFromScancode(code);
            if (name.empty()) return fail(path + ": no key has scan code " + std::to_string(code));
            mine.keys[i] = std::string(name);
        }
        for (size_t i = 0; i < buttons->size(); ++i) {
            const auto& b = (*buttons)[i];
            if (!b.is_string()) return fail(path + ": a button is not a name");
            // Stored unchecked; Valid below refuses a name that is no pad button.
            mine.buttons[i] = b.get<std::string>();
        }
    }
    std::string invalid;
    // Also catches clashes between listed actions and those left at their defaults: a file that
    // gives only UI/Submit, with a key UI/MoveUp has by default, is refused as a whole.
    if (!out.Valid(&invalid)) return fail(invalid);
    return out;
}

ReaderBindings& ReaderBindings::Current() { return CurrentRecord(); }

std::string ReaderBindings::FilePath() { return platform::Files::dataDirectory() + "/" + kFileName; }

void ReaderBindings::Load() {
    // Set before reading, so the defaults stand when no usable record comes back.
    CurrentRecord() = Defaults();
    std::optional<ReaderBindings> read = ReadReaderFile<ReaderBindings>(
        FilePath(), kMaxFileBytes, [](const std::string& text, std::string& why) { return Decode(text, &why); },
        "not a record of controls", "the controls are the defaults");
    if (!read) return;
    CurrentRecord() = std::move(*read);
    Gravemoor::ApplyReaderBindings();
}

// False has two meanings. For an invalid record nothing has changed; after a failed write the new
// bindings are already current and applied, but the file does not have them.
bool ReaderBindings::Commit(const ReaderBindings& next) {
    if (!next.Valid()) return false;
    CurrentRecord() = next;
    Gravemoor::ApplyReaderBindings();
    return platform::Files::WriteFileAtomic(FilePath(), next.Encode());
}

// Touches the record alone: the file stays and no action set is told.
void ReaderBindings::ResetState() { CurrentRecord() = Defaults(); }
