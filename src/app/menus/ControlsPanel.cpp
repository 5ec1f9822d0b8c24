/*
 * Lets the reader change which keys and pad buttons do what, in a grid of places with a bottom row
 * for resetting everything and going back. OnEnable fills the button list the first time and
 * borrows the menu owner's input slots, which OnDisable returns. Choosing a place starts a
 * capture; Update waits for the press, and Capture, Empty or Answer changes a copy of the current
 * bindings that takes effect only through Apply. The flags capturing and asking steer the input
 * handlers: they ignore input during a capture, and while a question is open they act on its
 * answers instead of the grid.
 */
#include "app/menus/ControlsPanel.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "app/menus/MenuElements.h"
#include "app/menus/MenuNavigation.h"
#include "app/menus/MenuOwner.h"
#include "app/menus/OptionsPanel.h"
#include "folio/captions/AbstractLocalizer.h"
#include "folio/captions/TranslationCheck.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/input/KeyboardLayout.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/events/PointerEvents.h"
#include "platform/ui/events/UiEvent.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Image.h"
#include "app/RegisterTypes.h"

using Device = ReaderBindings::Device;
using Outcome = ReaderBindings::Outcome;

const platform::ComponentType& ControlsPanel::Type() {
    using platform::FieldRole;
    // The navigation fields are listed one by one instead of through NavigationFields because
    // their roles differ here: buttons is Output, as Build fills it from rows, and OnEnable resets
    // the index and the two flags.
    static const auto type = platform::ComponentType::Of<ControlsPanel>("ControlsPanel", {
        {"rows", &ControlsPanel::rows},
        {"resetAllButton", &ControlsPanel::resetAllButton},
        {"backButton", &ControlsPanel::backButton},
        {"message", &ControlsPanel::message},
        {"question", &ControlsPanel::question},
        {"questionText", &ControlsPanel::questionText},
        {"questionButtons", &ControlsPanel::questionButtons},
        {"questionSelection", &ControlsPanel::questionSelection},
        {"localizer", &ControlsPanel::localizer},
        {"currentSelectionImage", static_cast<platform::Ref<platform::Object> ControlsPanel::*>(
                                      &ButtonMenu::currentSelectionImage)},
        {"selectionImageSpeed", static_cast<float ControlsPanel::*>(&ButtonMenu::selectionImageSpeed)},
        {"buttons", static_cast<std::vector<platform::Ref<platform::Object>> ControlsPanel::*>(&ButtonMenu::buttons),
         FieldRole::Output},
        {"currentButtonIndex", static_cast<int ControlsPanel::*>(&ButtonMenu::currentButtonIndex), FieldRole::Output},
        {"hoovering", static_cast<bool ControlsPanel::*>(&ButtonMenu::hoovering), FieldRole::Output},
        {"uiDelay", static_cast<bool ControlsPanel::*>(&ButtonMenu::uiDelay), FieldRole::Output},
        {"capturing", &ControlsPanel::capturing, FieldRole::Output},
        {"asking", &ControlsPanel::asking, FieldRole::Output},
        {"questionIndex", &ControlsPanel::questionIndex, FieldRole::Output},
        {"status", &ControlsPanel::status, FieldRole::Output},
    });
    return type;
}

namespace {

// These are also positions in questionButtons, since Build passes each button's position as its
// answer. The content must list swap, replace and cancel in this order.
constexpr int kSwap = 0, kReplace = 1, kCancel = 2;
const char* const kEmpty = "\u2014";    // an empty place
const char* const kWaiting = "\u2026";  // the place waiting for a key

// A child called Label decides alone: if it carries no text the result is null, even when the
// element has a text of its own.
platform::Text* LabelOf(platform::Object* element) {
    if (!element) return nullptr;
    platform::Object* label = element->FindChild("Label");
    return label ? label->GetComponent<platform::Text>() : element->GetComponent<platform::Text>();
}

// The search goes on after the inserted value, so a value that contains the mark itself is not
// filled in again and the loop ends.
std::string Replace(std::string text, const std::string& field, const std::string& value) {
    const std::string mark = "{" + field + "}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

// Keys that type no character, named in the reader's language.
bool HasOwnName(const std::string& key) {
    // A name added here also needs a "controls.key." entry in Texts, or the reader sees the bare
    // text key.
    static const std::vector<std::string> named = {
        "space", "enter", "escape", "backspace", "tab", "delete", "insert", "home", "end", "page_up", "page_down",
        "left", "right", "up", "down", "left_shift", "right_shift", "left_ctrl", "right_ctrl", "left_alt",
        "right_alt", "caps_lock"};
    return std::find(named.begin(), named.end(), key) != named.end();
}

}  // namespace

// Serves twice: as the English wording when no translation is found, and as the list of keys that
// RegisterControlsPanel reports as used. The words in braces are filled by Replace, so a
// translation has to keep them spelled exactly so.
const std::vector<std::pair<std::string, std::string>>& ControlsPanel::Texts() {
    static const std::vector<std::pair<std::string, std::string>> texts = {
        {"controls.player.left", "Step back"},
        {"controls.player.right", "Step forward"},
        {"controls.player.menu", "Open the menu"},
        {"controls.ui.up", "Menu up"},
        {"controls.ui.down", "Menu down"},
        {"controls.ui.left", "Menu left"},
        {"controls.ui.right", "Menu right"},
        {"controls.ui.submit", "Confirm"},
        {"controls.ui.back", "Back"},
        {"controls.hint", "Choose a place and confirm to change it."},
        {"controls.press-key", "Press a key for \u201c{action}\u201d. Delete leaves the place empty."},
        {"controls.press-button", "Press a pad button for \u201c{action}\u201d. Select leaves the place empty."},
        {"controls.bound", "{control} now does \u201c{action}\u201d."},
        {"controls.emptied", "One place of \u201c{action}\u201d is empty now."},
        {"controls.kept", "Nothing changed."},
        {"controls.taken", "{control} already does \u201c{other}\u201d."},
        {"controls.refused-key", "\u201c{action}\u201d must keep at least one key."},
        {"controls.refused-button", "\u201c{action}\u201d must keep at least one button."},
        {"controls.reset-one", "\u201c{action}\u201d has its first controls again."},
        {"controls.reset-all", "Every control is back as it first was."},
        {"controls.not-saved", "The change is in force, but could not be saved for the next start."},
        {"controls.key.space", "Space"},
        {"controls.key.enter", "Enter"},
        {"controls.key.escape", "Esc"},
        {"controls.key.backspace", "\u232b"},
        {"controls.key.tab", "Tab"},
        {"controls.key.delete", "Del"},
        {"controls.key.insert", "Ins"},
        {"controls.key.home", "Home"},
        {"controls.key.end", "End"},
        {"controls.key.page_up", "Page \u2191"},
        {"controls.key.page_down", "Page \u2193"},
        {"controls.key.left", "\u2190"},
        {"controls.key.right", "\u2192"},
        {"controls.key.up", "\u2191"},
        {"controls.key.down", "\u2193"},
        {"controls.key.left_shift", "\u21e7 left"},
        {"controls.key.right_shift", "\u21e7 right"},
        {"controls.key.left_ctrl", "Ctrl left"},
        {"controls.key.right_ctrl", "Ctrl right"},
        {"controls.key.left_alt", "Alt"},
        {"controls.key.right_alt", "Alt Gr"},
        {"controls.key.caps_lock", "Caps"},
        {"controls.key.keypad", "Num {key}"},
        {"controls.pad.dpad", "D-pad {direction}"},
        {"controls.pad.cross", "Cross"},
        {"controls.pad.circle", "Circle"},
        {"controls.pad.square", "Square"},
        {"controls.pad.triangle", "Triangle"},
    };
    return texts;
}

// Tries the localizer, then the English list, then gives the key itself, so a missing text shows
// up on screen as its key instead of as a blank.
std::string ControlsPanel::Text(const std::string& key) const {
    if (localizer)
        if (auto text = localizer->GetLocalizedText(key)) return *text;
    for (auto& [k, english] : Texts())
        if (k == key) return english;
    return key;
}

// Goes from the special names to the general: keys with a name of their own, function keys, the
// keypad, and last whatever the keyboard layout prints on the key.
std::string ControlsPanel::KeyName(const std::string& key) const {
    if (HasOwnName(key)) return Text("controls.key." + key);
    // The digit test keeps the letter f out of this branch: "f5" becomes "F5", while "f" goes on
    // to the layout label below.
    if (key.size() >= 2 && key[0] == 'f' && std::isdigit(static_cast<unsigned char>(key[1]))) return "F" + key.substr(1);
    if (key.rfind("kp_", 0) == 0) {
        static const std::map<std::string, std::string> signs = {
            {"period", "."}, {"plus", "+"}, {"minus", "-"}, {"multiply", "*"}, {"divide", "/"}};
        // Only the signs need the table; what it lacks is shown as it stands. "kp_plus" gives "Num
        // +" and "kp_7" gives "Num 7" in English.
        const std::string rest = key.substr(3);
        const auto sign = signs.find(rest);
        return Replace(Text("controls.key.keypad"), "key", sign == signs.end() ? rest : sign->second);
    }
    std::string label = platform::KeyLayoutLabel(key);
    if (label.empty()) {  // no layout to ask: the name, in capitals
        label = key;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a char outside ASCII can have. An underscore becomes a space.
        for (char& c : label) c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return label;
}

// Names follow the first pad in the list, so the same binding can read differently once another
// pad comes first. Without a pad the family is Generic, which uses the Xbox names.
std::string ControlsPanel::ButtonName(const std::string& button) const {
    using platform::PadFamily;
    const auto& pads = platform::Input::gamepads();
    const PadFamily family = pads.empty() ? PadFamily::Generic : pads.front().family;
    static const std::map<std::string, const char*> arrows = {
        {"dpad_left", "\u2190"}, {"dpad_right", "\u2192"}, {"dpad_up", "\u2191"}, {"dpad_down", "\u2193"}};
    // Looked up before the family matters, since the arrows read the same on all pads.
    if (auto arrow = arrows.find(button); arrow != arrows.end())
        return Replace(Text("controls.pad.dpad"), "direction", arrow->second);
    // The face buttons, the shoulders and the middle buttons by what the pad in use prints on them.
    struct Faces {
        const char *south, *east, *west, *north, *start, *select, *left, *right;
    };
    // Bindings are stored by position and named only here: "south" reads A in this table and B in
    // the next one.
    static const Faces xbox{"A", "B", "X", "Y", "Start", "Select", "LB", "RB"};
    static const Faces nintendo{"B", "A", "Y", "X", "+", "\u2212", "L", "R"};
    const Faces& f = family == PadFamily::SwitchPro ? nintendo : xbox;
    // Names not handled in this branch fall through to the table below, and from there to the raw
    // button name.
    if (family == PadFamily::DualShock) {
        if (button == "south") return Text("controls.pad.cross");
        if (button == "east") return Text("controls.pad.circle");
        if (button == "west") return Text("controls.pad.square");
        if (button == "north") return Text("controls.pad.triangle");
        if (button == "start") return "Options";
        if (button == "select") return "Share";
        if (button == "left_shoulder") return "L1";
        if (button == "right_shoulder") return "R1";
    }
    // Built anew on each call, unlike the tables above, because its values depend on the pad in
    // use. A static map would keep the names of the first pad asked about.
    const std::map<std::string, const char*> names = {
        {"south", f.south}, {"east", f.east},     {"west", f.west},          {"north", f.north},
        {"start", f.start}, {"select", f.select}, {"left_shoulder", f.left}, {"right_shoulder", f.right}};
    const auto it = names.find(button);
    return it == names.end() ? button : it->second;
}

std::string ControlsPanel::ActionName(int action) const {
    // Outside the table the name is empty, which keeps the lookup below from reading past its end.
    if (action < 0 || action >= ReaderBindings::ActionCount()) return {};
    return Text(ReaderBindings::Actions()[static_cast<size_t>(action)].textKey);
}

std::string ControlsPanel::ControlName(Device device, const std::string& control) const {
    return device == Device::Keyboard ? KeyName(control) : ButtonName(control);
}

OptionsPanel* ControlsPanel::optionsPanel() const {
    // The search starts at the parent and takes the nearest options panel above. Without one,
    // owner gives null too: clicks are then silent and TakeSlots leaves the input alone.
    for (platform::Object* o = object().parent(); o; o = o->parent())
        if (auto* panel = o->GetComponent<OptionsPanel>()) return panel;
    return nullptr;
}

MenuOwner* ControlsPanel::owner() const {
    OptionsPanel* panel = optionsPanel();
    return panel ? panel->owner() : nullptr;
}

void ControlsPanel::PlayUIClick(bool started) {
    if (MenuOwner* o = owner()) o->PlayUIClick(started);
}

// ---- the grid ----

int ControlsPanel::IndexOf(int row, int column) const {
    // Places are numbered row by row, with the two bottom buttons after the last row. With 5
    // columns and 9 action rows, row 2 column 3 is 13, and the bottom buttons are 45 and 46. Build
    // must fill the list in this same order.
    if (row < actionRows()) return row * kColumns + column;
    return actionRows() * kColumns + std::clamp(column, 0, 1);
}

// Inverse of IndexOf: with those numbers, 13 / 5 is row 2, while 45 and 46 both give row 9, the
// bottom one. The cap keeps a larger index in that row as well.
int ControlsPanel::rowOf(int index) const {
    return std::min(index / kColumns, actionRows());
}

// The bottom row counts from its own first index, so 46 gives column 1.
int ControlsPanel::columnOf(int index) const {
    return rowOf(index) < actionRows() ? index % kColumns : index - actionRows() * kColumns;
}

// False for the reset column and the bottom row, which hold no binding; place is then left
// untouched. With two places per device, columns 0 and 1 are keys and columns 2 and 3 are pad
// places 0 and 1.
bool ControlsPanel::PlaceOf(int index, Place& place) const {
    const int row = rowOf(index), column = columnOf(index);
    if (row >= actionRows() || column >= kResetColumn) return false;
    place = {row, column < ReaderBindings::kPlaces ? Device::Keyboard : Device::Gamepad,
             column % ReaderBindings::kPlaces};
    return true;
}

// Moves by one step with wrap-around on both axes. The column last used among the actions is
// remembered, so going down through the bottom row and on returns to the column the reader came
// from, even though that row has only two buttons.
void ControlsPanel::Move(int down, int right) {
    if (buttonCount() == 0) return;
    int row = rowOf(currentButtonIndex), column = columnOf(currentButtonIndex);
    const int rowCount = actionRows() + 1;
    if (down != 0) {
        // Adding rowCount first keeps the remainder from going negative: from row 0 of 10, up
        // gives (0 - 1 + 10) % 10 = 9.
        row = (row + down + rowCount) % rowCount;
        // The bottom row's two buttons stand under the keys and under the pad buttons.
        column = row < actionRows() ? lastActionColumn_ : (lastActionColumn_ >= ReaderBindings::kPlaces ? 1 : 0);
    }
    if (right != 0) {
        const int width = row < actionRows() ? kColumns : 2;
        column = (column + right + width) % width;
    }
    currentButtonIndex = IndexOf(row, column);
    // Not updated in the bottom row, whose columns 0 and 1 would otherwise be taken for the first
    // two places of an action.
    if (row < actionRows()) lastActionColumn_ = column;
    PlaceHighlight();
}

// Changes only the size of the image. Its position follows by GlideSelectionImage in Update, or at
// once by PlaceSelectionImage.
void ControlsPanel::PlaceHighlight() {
    platform::Object* image = currentSelectionImage.get();
    platform::Object* target = SelectedButton();
    // The highlight takes the size of what it frames: places and buttons differ.
    if (image && target && image->rect && target->rect) {
        // Before the first layout the width can still be 0; the size set in the content stands in
        // for it.
        const platform::Vector2 size = target->rect->rect.width > 0
                                           ? platform::Vector2(target->rect->rect.width, target->rect->rect.height)
                                           : target->rect->sizeDelta;
        image->rect->sizeDelta = size + platform::Vector2(14, 14);
    }
    platform::FrameDemand::Redraw();
}

void ControlsPanel::buttonHover(int index) {
    // The selection stays where it was while a press is awaited or a question is open, so the
    // highlight does not wander off the place being changed.
    if (capturing || asking) return;
    ButtonMenu::buttonHover(index);
    // Read from currentButtonIndex and not from index, because the base ignores an index outside
    // the list. Later steps by key or stick then start from the column the pointer chose.
    if (rowOf(currentButtonIndex) < actionRows()) lastActionColumn_ = columnOf(currentButtonIndex);
    PlaceHighlight();
}

// ---- choosing ----

void ControlsPanel::Activate(int index) {
    // Does what the chosen button stands for: reset everything, close, reset one action, or begin
    // a capture. The first three finish here; a capture only sets the state that Update picks up.
    if (index < 0 || index >= buttonCount()) return;
    currentButtonIndex = index;
    PlaceHighlight();
    const int row = rowOf(index), column = columnOf(index);
    if (row == actionRows()) {
        if (column == 0) {
            // Changes are made to a copy, and Current keeps its bindings until Apply commits it.
            // The other changes in this panel follow the same pattern.
            ReaderBindings next = ReaderBindings::Current();
            next.ResetAll();
            Apply(next, Text("controls.reset-all"));
        } else {
            Close();
        }
        return;
    }
    if (column == kResetColumn) {
        ReaderBindings next = ReaderBindings::Current();
        const auto r = next.Reset(row);
        // A refused reset skips Apply, so the copy is dropped and the bindings in force stay. The
        // cells need no refresh then, as nothing they show has changed.
        if (r.outcome == Outcome::Refused)
            Say(RefusedLine(r));
        else
            Apply(next, Replace(Text("controls.reset-one"), "action", ActionName(row)));
        return;
    }
    // The result can be ignored: the bottom row and the reset column have returned above, so the
    // index names a place. pending_ must last beyond the capture, since Answer uses it too.
    PlaceOf(index, pending_);
    capturing = true;
    // The press that chose the place is not the one it waits for.
    captureFrom_ = platform::Time::frameCount + 1;
    Say(Replace(Text(pending_.device == Device::Keyboard ? "controls.press-key" : "controls.press-button"), "action",
                ActionName(pending_.action)));
    // Has to come after capturing and pending_ are set, because Refresh reads both to draw the
    // waiting mark.
    Refresh();
}

void ControlsPanel::Capture(const std::string& control, Device device) {
    // Cleared before anything else, so the refreshes below draw the place's binding again and not
    // the waiting mark.
    capturing = false;
    if (device != pending_.device) {  // a press of the other device leaves the place as it was
        Say(Text("controls.kept"));
        Refresh();
        return;
    }
    ReaderBindings next = ReaderBindings::Current();
    // Bind reports what happened instead of deciding: a control already in use gives Taken, and
    // the reader is asked before anything changes.
    const auto r = next.Bind(pending_, control);
    const std::string name = ControlName(device, control);
    switch (r.outcome) {
    case Outcome::Done:
        Apply(next, Replace(Replace(Text("controls.bound"), "control", name), "action", ActionName(pending_.action)));
        return;
    case Outcome::Taken:
        // The copy in next is dropped here. Answer needs only the place and this control to make
        // the change afresh.
        pendingControl_ = control;
        MenuElements::SetText(questionText.get(), Replace(Replace(Text("controls.taken"), "control", name), "other",
                                                          ActionName(r.other->action)));
        ShowQuestion(true);
        // An empty line brings the usual hint back in place of the request to press something,
        // while the question itself carries the news.
        Say({});
        Refresh();
        return;
    // Any other outcome leaves the bindings in force alone, because next is never committed.
    default:
        Say(Text("controls.kept"));
        Refresh();
        return;
    }
}

void ControlsPanel::Answer(int which) {
    // Closed first, so that asking is false again whichever way the answer goes.
    ShowQuestion(false);
    if (which == kCancel) {
        Say(Text("controls.kept"));
        Refresh();
        return;
    }
    ReaderBindings next = ReaderBindings::Current();
    // Anything other than swap or cancel counts as replace. The work starts from the current
    // bindings, with the place and control that Capture left behind.
    const auto r = which == kSwap ? next.Swap(pending_, pendingControl_) : next.Replace(pending_, pendingControl_);
    // Either answer can be refused, and the line then names the action that would be left without
    // a control, which need not be the one being changed.
    if (r.outcome == Outcome::Refused) {
        Say(RefusedLine(r));
        Refresh();
        return;
    }
    Apply(next, Replace(Replace(Text("controls.bound"), "control", ControlName(pending_.device, pendingControl_)),
                        "action", ActionName(pending_.action)));
}

// Both the device and the action come from the result and not from pending_, so the line also fits
// a reset, which has no pending place.
std::string ControlsPanel::RefusedLine(const ReaderBindings::Result& r) const {
    return Replace(Text(r.refusedDevice == Device::Keyboard ? "controls.refused-key" : "controls.refused-button"),
                   "action", ActionName(r.refused));
}

// The one way a change gets into force. When Commit returns false the reader is told about the
// saving instead of the change; the cells are redrawn in both cases, since Refresh reads the
// bindings then current.
void ControlsPanel::Apply(const ReaderBindings& next, const std::string& line) {
    const bool stored = ReaderBindings::Commit(next);
    Say(stored ? line : Text("controls.not-saved"));
    Refresh();
}

void ControlsPanel::ShowQuestion(bool shown) {
    // The flag changes together with what is on screen, so the handlers switch to the answers
    // exactly while the question is shown.
    asking = shown;
    MenuElements::SetShown(question.get(), shown);
    MenuElements::SetShown(questionSelection.get(), shown);
    if (!shown) return;
    // Cancel first: the harmless answer is the one a stray press gives.
    questionIndex = kCancel;
    ShowQuestionSelection();
}

// ---- what the reader sees ----

void ControlsPanel::Say(const std::string& line) {
    // status keeps the line as given, so it is empty while the message shows the hint.
    status = line;
    MenuElements::SetText(message.get(), line.empty() ? Text("controls.hint") : line);
}

// Writes a cell's text, dims it when empty and fits its size to the cell. It can be called again
// and again on the same cell with the same result.
void ControlsPanel::Show(platform::Object* place, const std::string& text, bool empty) {
    platform::Text* label = LabelOf(place);
    if (!label) return;
    label->SetText(text);
    // An empty place reads fainter than a bound one.
    platform::Color c = label->color;
    c.a = empty ? 0.45f : 1.0f;
    if (c != label->color) label->SetColor(c);
    // Long names (a French key name, "Backspace") shrink to their place rather than run over it.
    const int size = labelSizes_.emplace(label, label->fontSize).first->second;
    // Restored before measuring, because preferredWidth depends on the font size.
    label->fontSize = size;
    const platform::RectTransform* r = place->rect ? &*place->rect : nullptr;
    // The frame's rounded ends take their share of the width.
    float ends = 0;
    if (const auto* frame = place->GetComponent<platform::Image>(); frame && frame->imageType == platform::ImageType::Sliced)
        ends = frame->border.x + frame->border.z;
    // The larger of the laid-out and the configured width is used, as the first may still be 0. A
    // cell 120 wide with ends of 15 each leaves 90 for the text. Without a rect the room is
    // practically endless, and the label keeps its size. The loop stops at kSmallestLabel even if
    // the text is still too wide.
    const float room = r ? std::max(r->rect.width, r->sizeDelta.x) - ends : 1e9f;
    while (label->fontSize > kSmallestLabel && label->preferredWidth() > room) --label->fontSize;
}

// Redraws the whole grid from the bindings in force, so a change must be committed before this
// runs. The cells are found by name, "Key0" or "Pad1" for example, and the loop ends at the
// shorter of the rows and the actions.
void ControlsPanel::Refresh() {
    const ReaderBindings& b = ReaderBindings::Current();
    for (int a = 0; a < actionRows() && a < ReaderBindings::ActionCount(); ++a) {
        platform::Object* row = rows[static_cast<size_t>(a)].get();
        if (!row) continue;
        MenuElements::SetText(row->FindChild("Label"), ActionName(a));
        for (int i = 0; i < ReaderBindings::kPlaces; ++i)
            for (Device d : {Device::Keyboard, Device::Gamepad}) {
                const Place place{a, d, i};
                const std::string& control = b.At(place);
                platform::Object* cell = row->FindChild((d == Device::Keyboard ? "Key" : "Pad") + std::to_string(i));
                // The mark depends on capturing as well as on the place, since pending_ keeps its
                // old value after a capture ends.
                if (capturing && place == pending_)
                    Show(cell, kWaiting, false);
                else
                    Show(cell, control.empty() ? kEmpty : ControlName(d, control), control.empty());
            }
    }
    platform::FrameDemand::Redraw();
}

// ---- input ----

void ControlsPanel::Submit(const Context& c) {
    // Only the start of a press counts, so letting go of the key does not choose a second time.
    if (!c.started() || capturing) return;  // while capturing, the key itself is the answer
    if (asking)
        Answer(questionIndex);
    else
        Activate(currentButtonIndex);
}

// Pointer clicks reach the places themselves.
void ControlsPanel::SubmitMouse(const Context&) {}

void ControlsPanel::TriggerMenu(const Context& c) {
    // With a question open, back answers cancel and the panel stays; it takes another press to
    // close it.
    if (!c.started() || capturing) return;
    if (asking)
        Answer(kCancel);
    else
        Close();
}

namespace {
// The remainder of a negative number is negative in C++, so n is added before the second one: for
// -1 of 3 that is (-1 + 3) % 3 = 2. An empty list gives 0, which avoids a division by zero.
int Wrap(int i, int n) { return n <= 0 ? 0 : ((i % n) + n) % n; }
}  // namespace

// In a question left and up both go to the previous answer, and right and down to the next,
// however the buttons are laid out. In the grid each moves along its own axis.
void ControlsPanel::Left(const Context& c) {
    if (!c.started() || capturing) return;
    if (asking) {
        questionIndex = Wrap(questionIndex - 1, static_cast<int>(questionButtons.size()));
        ShowQuestionSelection();
        return;
    }
    Move(0, -1);
}

void ControlsPanel::Right(const Context& c) {
    if (!c.started() || capturing) return;
    if (asking) {
        // From the last of three answers, 2 + 1 wraps to 0.
        questionIndex = Wrap(questionIndex + 1, static_cast<int>(questionButtons.size()));
        ShowQuestionSelection();
        return;
    }
    Move(0, +1);
}

void ControlsPanel::MoveUp(const Context& c) {
    if (!c.started() || capturing) return;
    if (asking) {
        questionIndex = Wrap(questionIndex - 1, static_cast<int>(questionButtons.size()));
        ShowQuestionSelection();
        return;
    }
    Move(-1, 0);
}

void ControlsPanel::MoveDown(const Context& c) {
    if (!c.started() || capturing) return;
    if (asking) {
        questionIndex = Wrap(questionIndex + 1, static_cast<int>(questionButtons.size()));
        ShowQuestionSelection();
        return;
    }
    Move(+1, 0);
}

void ControlsPanel::ScrollUI(const Context& c) {
    if (capturing || asking || !object().activeInHierarchy()) return;
    // Scroll reports nothing back and may ignore the event, so comparing the index tells whether
    // it stepped. It does not go through Move, which is why the remembered column and the
    // highlight are brought up to date here.
    const int before = currentButtonIndex;
    Scroll(c.ReadValueVector2());
    if (currentButtonIndex != before) {
        if (rowOf(currentButtonIndex) < actionRows()) lastActionColumn_ = columnOf(currentButtonIndex);
        PlaceHighlight();
    }
}

void ControlsPanel::StickUi(const Context& c) {
    if (capturing || uiDelay || !object().activeInHierarchy()) return;
    const platform::Vector2 v = c.ReadValueVector2();
    // Sideways wins only when x is the larger part and beyond the dead zone; a tie counts as
    // vertical. A stick at (0.9, 0.4) moves sideways if 0.9 is beyond the zone.
    const bool horizontal = std::abs(v.x) > std::abs(v.y) && MenuNavigation::BeyondDeadZone(v.x);
    if (!horizontal && !MenuNavigation::BeyondDeadZone(v.y)) return;
    // Asked last, because accepting sounds the click and starts the lockout; a stick at rest must
    // do neither.
    if (!AcceptAxisMovement()) return;
    // Up on the stick is a positive y but a smaller row number, hence the turned sign.
    const int step = horizontal ? (v.x > 0 ? 1 : -1) : (v.y > 0 ? -1 : 1);
    if (asking) {
        questionIndex = Wrap(questionIndex + step, static_cast<int>(questionButtons.size()));
        ShowQuestionSelection();
        return;
    }
    if (horizontal)
        Move(0, step);
    else
        Move(step, 0);
}

void ControlsPanel::ShowQuestionSelection() {
    // With fewer answer buttons than answers, or one that names no object, the frame stays where
    // it was.
    if (questionIndex >= 0 && questionIndex < static_cast<int>(questionButtons.size()) && questionSelection &&
        questionButtons[questionIndex])
        MenuElements::PlaceOn(*questionSelection, *questionButtons[questionIndex]);
}

// Runs the highlight and, during a capture, watches the raw devices itself, since the input
// handlers ignore presses then. The first press found ends the capture: mouse before keys, keys
// before pad buttons.
void ControlsPanel::Update() {
    if (snapHighlight_) {
        // The first frame it is shown has laid the places out: the highlight goes straight there.
        snapHighlight_ = false;
        // Sized first, then put in place, so the glide below starts with no distance left.
        PlaceHighlight();
        PlaceSelectionImage();
    }
    GlideSelectionImage();
    // Kept through the frame of the release, as the click belonging to it may still be on its way.
    // Pressed in frame 10 and let go in frame 14, the flag is dropped in frame 15 if no click has
    // used it up.
    if (swallowClick_ && !platform::Input::GetMouseButton(0) && !platform::Input::GetMouseButtonUp(0))
        swallowClick_ = false;
    if (!capturing || platform::Time::frameCount < captureFrom_) return;
    using platform::Input;
    for (int button = 0; button < 3; ++button)
        if (Input::GetMouseButtonDown(button)) {
            // A click leaves the place as it was, and the click's own release chooses nothing.
            swallowClick_ = true;
            // Naming the other device on purpose takes Capture's first branch, which keeps the
            // binding and never looks at the empty control.
            Capture({}, pending_.device == Device::Keyboard ? Device::Gamepad : Device::Keyboard);
            return;
        }
    for (const std::string& key : Input::keysDownThisFrame()) {
        if (key == "f3") continue;  // the author overlay's
        // Delete empties a keyboard place and so cannot be bound to one. For a pad place it is
        // just a key of the wrong device, and Capture leaves the place as it was.
        if (pending_.device == Device::Keyboard && key == "delete") {
            Empty();
            return;
        }
        Capture(key, Device::Keyboard);
        return;
    }
    for (int b = 0; b < static_cast<int>(platform::PadButton::Count); ++b) {
        const auto button = static_cast<platform::PadButton>(b);
        if (!Input::GetPadButtonDown(button)) continue;
        // Select plays the same part for a pad place as delete does for a key.
        if (pending_.device == Device::Gamepad && button == platform::PadButton::Select) {
            Empty();
            return;
        }
        Capture(platform::PadButtonName(button), Device::Gamepad);
        return;
    }
}

void ControlsPanel::Empty() {
    // As in Capture, this comes before the refreshes, or the place would go on showing the waiting
    // mark.
    capturing = false;
    ReaderBindings next = ReaderBindings::Current();
    const auto r = next.Unbind(pending_);
    // An action has to keep a control on each device, so emptying its last one is refused and the
    // line says why.
    if (r.outcome == Outcome::Refused) {
        Say(RefusedLine(r));
        Refresh();
    } else if (r.outcome == Outcome::Done) {
        Apply(next, Replace(Text("controls.emptied"), "action", ActionName(pending_.action)));
    } else {
        Say(Text("controls.kept"));
        Refresh();
    }
}

// ---- shown and hidden ----

void ControlsPanel::Listen(platform::Object& element, int questionAnswer, int index) {
    // Connects one element either as an answer or as a button of the grid; the argument that does
    // not apply is -1. An existing trigger is reused, so listeners it already has stay connected.
    auto* trigger = element.GetComponent<platform::EventTrigger>();
    if (!trigger) trigger = element.AddComponent<platform::EventTrigger>();
    const platform::Ref<ControlsPanel> self(this);
    if (questionAnswer >= 0) {
        trigger->onPointerEnter.AddListener([self, questionAnswer] {
            // The answers react only while the question is open, so a late event cannot change a
            // binding after it has closed.
            if (ControlsPanel* p = self.get(); p && p->asking) {
                p->questionIndex = questionAnswer;
                p->ShowQuestionSelection();
            }
        });
        trigger->onPointerClick.AddListener([self, questionAnswer] {
            if (ControlsPanel* p = self.get(); p && p->asking) p->Answer(questionAnswer);
        });
        return;
    }
    trigger->onPointerEnter.AddListener([self, index] {
        if (ControlsPanel* p = self.get()) p->buttonHover(index);
    });
    trigger->onPointerExit.AddListener([self] {
        if (ControlsPanel* p = self.get()) p->buttonExit();
    });
    // Chooses on the click and not on the press as the base does, so ListenToPointer is not used
    // for this panel.
    trigger->onPointerClick.AddListener([self, index] {
        ControlsPanel* p = self.get();
        if (!p || p->capturing || p->asking) return;
        // The press that ended a capture has already cleared capturing, so the test above lets its
        // click through. Without this flag, clicking away from a waiting place would choose
        // whatever lies under the pointer.
        if (p->swallowClick_) {
            p->swallowClick_ = false;
            return;
        }
        p->PlayUIClick(true);
        p->Activate(index);
    });
}

// Runs once, from the first OnEnable: a second run would connect the listeners twice.
void ControlsPanel::Build() {
    built_ = true;
    buttons.clear();
    for (auto& row : rows) {
        for (int column = 0; column < kColumns; ++column) {
            const std::string name = column < ReaderBindings::kPlaces ? "Key" + std::to_string(column)
                                     : column < kResetColumn ? "Pad" + std::to_string(column - ReaderBindings::kPlaces)
                                                             : std::string("Reset");
            // A missing row or child still takes up an entry. Leaving it out would shift the later
            // ones, and IndexOf, rowOf and columnOf would point at the wrong buttons.
            buttons.emplace_back(row ? row->FindChild(name) : nullptr);
        }
    }
    // The order matters: Activate takes column 0 of the bottom row as reset and column 1 as back.
    buttons.emplace_back(resetAllButton.get());
    buttons.emplace_back(backButton.get());
    ReportContentFaults("ControlsPanel");
    // A mismatch is only logged. Refresh fills the rows that have an action, and ActionName gives
    // nothing for a row beyond them.
    if (static_cast<int>(rows.size()) != ReaderBindings::ActionCount())
        platform::Log::Warning(object().path() + ": ControlsPanel: rows lists " + std::to_string(rows.size()) +
                               " rows; the controls are " + std::to_string(ReaderBindings::ActionCount()));
    for (size_t i = 0; i < buttons.size(); ++i)
        if (platform::Object* b = buttons[i].get()) Listen(*b, -1, static_cast<int>(i));
    for (size_t i = 0; i < questionButtons.size(); ++i)
        if (platform::Object* b = questionButtons[i].get()) Listen(*b, static_cast<int>(i), -1);
}

void ControlsPanel::Start() {}

void ControlsPanel::OnEnable() {
    // Comes first because the selection and the cells below rely on the finished list. The rest
    // puts the panel in its opening state, whatever it was doing when it was last hidden.
    if (!built_) Build();
    capturing = false;
    ShowQuestion(false);
    hoovering = false;
    // A lockout left over from the last time would otherwise swallow the first step.
    uiDelay = false;
    currentButtonIndex = 0;
    lastActionColumn_ = 0;
    Say({});
    Refresh();
    ShowSelectionImage(true);
    // Left to the next Update, because the places have no laid-out positions yet at this point.
    snapHighlight_ = true;
    TakeSlots();
}

void ControlsPanel::OnDisable() {
    // Hiding drops a running capture or an open question without changing a binding, since both
    // work on copies that were not committed.
    capturing = false;
    ShowQuestion(false);
    ShowSelectionImage(false);
    hoovering = false;
    GiveSlotsBack();
    // Hidden with the options panel it stands on: it stays hidden when that panel comes back.
    if (object().activeSelf()) object().SetActive(false);
}

// Only switches the object on; OnEnable does the preparing and takes the input.
void ControlsPanel::Open() {
    object().SetActive(true);
}

// The counterpart of Open: the slots go back through OnDisable, so hiding the panel in some other
// way returns them as well.
void ControlsPanel::Close() { object().SetActive(false); }

void ControlsPanel::TakeSlots() {
    MenuOwner* o = owner();
    if (!o) return;
    // Copies just the handlers out of the owner. This has to happen before the assignments below,
    // or the options panel's handlers would be lost.
    saved_ = static_cast<InputSlots&>(*o);
    o->LendSlots(*this);
    const platform::Ref<ControlsPanel> self(this);
    // Turns a member function into a slot handler that holds a Ref and checks it on each call, so
    // the owner never calls into a panel that is gone.
    const auto to = [self](void (ControlsPanel::*handler)(const Context&)) {
        return [self, handler](const Context& c) {
            if (ControlsPanel* panel = self.get()) (panel->*handler)(c);
        };
    };
    o->submitAction = to(&ControlsPanel::Submit);
    o->submitActionMouse = to(&ControlsPanel::SubmitMouse);
    o->triggerAction = to(&ControlsPanel::TriggerMenu);
    o->leftAction = to(&ControlsPanel::Left);
    o->rightAction = to(&ControlsPanel::Right);
    o->upAction = to(&ControlsPanel::MoveUp);
    o->downAction = to(&ControlsPanel::MoveDown);
    o->scrollAction = to(&ControlsPanel::ScrollUI);
    o->stickAction = to(&ControlsPanel::StickUi);
    // Set only after the slots are really taken; with no owner GiveSlotsBack then has nothing to
    // undo.
    holdsSlots_ = true;
}

void ControlsPanel::GiveSlotsBack() {
    if (!holdsSlots_) return;
    // Cleared before the checks, so a second call does nothing, even when the slots turn out to
    // belong to someone else.
    holdsSlots_ = false;
    MenuOwner* o = owner();
    // The options panel's handlers come back, unless someone else has the slots by now (the whole menu
    // closed, and the owner took its own).
    if (!o || !o->slotsLentTo(*this)) return;
    // Writes only the handlers back and leaves the rest of the owner alone. The options panel is
    // then named as the borrower again, matching the handlers now in place.
    static_cast<InputSlots&>(*o) = saved_;
    if (OptionsPanel* panel = optionsPanel()) o->LendSlots(*panel);
}

// Makes the panel known to the program: its component type, the texts it shows, and Open and Close
// under the names by which handlers are looked up.
void RegisterControlsPanel() {
    ::platform::ComponentRegistry::Add(ControlsPanel::Type());
    // The panel writes its texts from code, by these keys: the translation check counts them as used.
    std::vector<std::string> keys;
    for (const auto& [key, english] : ControlsPanel::Texts()) keys.push_back(key);
    Inkwell::Folio::ProgramTexts::Add(keys, nullptr);
    ::platform::UiHandlerRegistry::AddAll<ControlsPanel>({
        {"Open", &ControlsPanel::Open},
        {"Close", &ControlsPanel::Close},
    });
}
