/*
 * Runs a list that can be longer than its panel through a fixed set of rows. Update turns keys,
 * pad presses and wheel movement into selection, scrolling, text edits or a call to the derived
 * panel, and Refresh then redraws everything from topItem and selectedItem. Both are item indexes,
 * so a row's item is topItem plus the row index, and the selected item is kept inside the visible
 * window. Open records who opened the panel, and Back uses that to restore the right menu, map and
 * time scale.
 */
#include "app/menus/ReaderPanel.h"

#include <algorithm>
#include <cmath>

#include "app/menus/InGameMenu.h"
#include "app/menus/MenuElements.h"
#include "app/menus/UiManager.h"
#include "platform/base/Time.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/ui/widgets/Button.h"

namespace {
// One notch of the wheel (120) moves the list this many rows.
constexpr int kRowsPerNotch = 1;
constexpr const char* kCaret = "\u2502";
}  // namespace

// The in-game menu wins over the main menu's manager when both exist. The result is null when
// neither does, so callers check it.
MenuOwner* ReaderPanel::Owner() const {
    if (InGameMenu* m = InGameMenu::_inGameMenu().get()) return m;
    return UiManager::instance().get();
}

void ReaderPanel::PlayUIClick(bool started) {
    if (MenuOwner* o = Owner()) o->PlayUIClick(started);
}

bool ReaderPanel::shown() const { return MenuElements::Shown(ContentPanel.get()); }

void ReaderPanel::Start() {
    ListenToPointer();
    // A click on a row chooses its item.
    for (size_t i = 0; i < buttons.size(); ++i) {
        platform::Object* row = buttons[i].get();
        auto* button = row ? row->GetComponent<platform::Button>() : nullptr;
        if (!button) continue;
        // The listener holds a Ref and checks it on each click, so it does not depend on a raw
        // pointer to the panel.
        platform::Ref<ReaderPanel> self(this);
        const int index = static_cast<int>(i);
        button->onClick.AddListener([self, index] {
            ReaderPanel* p = self.get();
            if (!p || !p->shown()) return;
            // topItem is read at click time, so the same row gives different items as the list
            // scrolls: with topItem 5, row 2 chooses item 7. Rows past the end of the list choose
            // nothing.
            const int item = p->topItem + index;
            if (item < p->ItemCount()) p->Choose(item);
        });
    }
    MenuElements::SetShown(ContentPanel.get(), false);
}

void ReaderPanel::Open(Opener from) {
    if (shown()) return;
    opener_ = from;
    openedFrame_ = platform::Time::frameCount;  // the press that opened it is not read again
    fieldText.clear();
    padHeld_.fill(true);  // a pad button held as the panel opens is pressed only after its release
    if (MenuOwner* o = Owner()) o->SwitchActionMap("Paused");
    // Only opening from reading stops time here; from the two menus the time scale is left as it
    // was, and Back likewise resets it only for Reading.
    if (from == Opener::Reading) platform::Time::timeScale = 0.0f;
    MenuElements::SetShown(ContentPanel.get(), true);
    // Runs before Refresh, so whatever the derived panel prepares here is in the first drawing.
    Opened();
    Refresh();
}

void ReaderPanel::Back() {
    if (!shown()) return;
    MenuElements::SetShown(ContentPanel.get(), false);
    ShowSelectionImage(false);
    hoovering = false;
    switch (opener_) {
        case Opener::Reading:
            platform::Time::timeScale = 1.0f;
            if (MenuOwner* o = Owner()) o->SwitchActionMap("Player");
            break;
        case Opener::PauseMenu:
            if (InGameMenu* m = InGameMenu::_inGameMenu().get()) m->ShowAgain();
            break;
        case Opener::MainMenu:
            if (UiManager* m = UiManager::instance().get()) {
                m->SwitchActionMap("UI");
                m->ResetMenu();
            }
            break;
    }
    platform::FrameDemand::Redraw();
}

// Unlike Back, this ignores opener_: even a panel opened from the pause menu goes straight to the
// comic.
void ReaderPanel::LeaveForReading() {
    MenuElements::SetShown(ContentPanel.get(), false);
    ShowSelectionImage(false);
    hoovering = false;
    if (InGameMenu* m = InGameMenu::_inGameMenu().get()) {
        m->ContinueGame();  // the pause menu closed, the comic moving again, the Player map on
    } else {
        platform::Time::timeScale = 1.0f;
    }
}

void ReaderPanel::buttonHover(int buttonIndex) {
    if (buttonIndex < 0 || buttonIndex >= buttonCount() || topItem + buttonIndex >= ItemCount()) return;
    hoovering = true;
    // The click sounds only when the selection really changes, so hovering over the selected row
    // again is silent.
    if (topItem + buttonIndex != selectedItem) {
        PlayUIClick(true);
        SelectItem(topItem + buttonIndex);
    }
}

bool ReaderPanel::PadPressed(const char* name) const {
    platform::PadButton b;
    // An unknown name gives false, and the short circuit keeps b from being used before it is set.
    return platform::ParsePadButton(name, b) && padPressed_[static_cast<size_t>(b)];
}

// Merges all pads into one state and reports only the change from up to down. A button held on one
// pad therefore hides a press of the same button on another. Since Open marks every button as
// held, one that is down at that moment must be seen up once before it counts.
void ReaderPanel::ReadPads() {
    std::array<bool, 16> now{};
    for (const platform::Gamepad& pad : platform::Input::gamepads())
        for (int b = 0; b < static_cast<int>(platform::PadButton::Count); ++b)
            now[static_cast<size_t>(b)] = now[static_cast<size_t>(b)] || pad.buttons[b];
    for (size_t b = 0; b < now.size(); ++b) {
        padPressed_[b] = now[b] && !padHeld_[b];
        padHeld_[b] = now[b];
    }
}

std::string ReaderPanel::WithoutLastCharacter(const std::string& text) {
    if (text.empty()) return text;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a character is
    // never cut in half. For "é", bytes C3 A9, cut moves from A9 to C3 and both go.
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

std::string ReaderPanel::FieldShown() const { return TakesText() ? fieldText + kCaret : fieldText; }

void ReaderPanel::Update() {
    if (!shown()) return;
    // Read even in the opening frame, before the return below, so that padHeld_ already follows
    // the real buttons when input starts to count.
    ReadPads();
    if (platform::Time::frameCount == openedFrame_) return;
    using platform::Input;
    bool changed = false;
    if (TakesText()) {
        std::string typed;
        // Drops control characters such as the backspace itself. The unsigned cast lets the bytes
        // of multi-byte characters, which may be negative as char, pass.
        for (char c : Input::typedText())
            if (static_cast<unsigned char>(c) >= 0x20) typed += c;
        if (!typed.empty() || Input::GetKeyDown("backspace")) {
            // Typed text wins when it arrives in the same frame as a backspace: the text is
            // appended and nothing is deleted.
            fieldText = Input::GetKeyDown("backspace") && typed.empty() ? WithoutLastCharacter(fieldText) : fieldText + typed;
            FieldChanged();
            changed = true;
        }
    }
    const bool enter = Input::GetKeyDown("enter") || PadPressed("south");
    const bool escape = Input::GetKeyDown("escape") || PadPressed("east");
    if (escape) {
        PlayUIClick(true);
        // The derived panel gets the first claim on the key; only when it declines does the panel
        // close. Escape is tested before enter, so it wins if both come in one frame.
        if (!FieldEscape()) Back();
        return;
    }
    if (enter) {
        PlayUIClick(true);
        if (!FieldEnter() && selectedItem < ItemCount()) Choose(selectedItem);
        // Also draws text typed in this same frame, since the return skips the Refresh at the end.
        Refresh();
        return;
    }
    if (OwnInput()) {
        Refresh();
        return;
    }
    int move = 0;
    if (Input::GetKeyDown("up") || PadPressed("dpad_up")) move = -1;
    if (Input::GetKeyDown("down") || PadPressed("dpad_down")) move = 1;
    if (move != 0) {
        PlayUIClick(true);
        SelectItem(selectedItem + move);
    }
    // The wheel over the list scrolls it; notches add up across frames of a smooth wheel.
    wheel_ += Input::mouseScrollDelta().y / 120.0f;
    // Truncation keeps the fraction for later frames. Three frames of 48 units add up to 0.4, 0.8
    // and 1.2: the third gives one notch and leaves 0.2. A positive notch moves topItem down by
    // one, towards the start of the list.
    const int notches = static_cast<int>(std::trunc(wheel_));
    if (notches != 0) {
        wheel_ -= static_cast<float>(notches);
        ScrollBy(-notches * kRowsPerNotch);
    }
    if (changed) Refresh();
}

void ReaderPanel::ScrollBy(int items) {
    // With 12 items and 5 rows the last possible top is 7. The inner max keeps the upper bound
    // from falling below 0 when the list is shorter than the window, as std::clamp requires.
    const int top = std::clamp(topItem + items, 0, std::max(0, ItemCount() - rowCount()));
    if (top == topItem) return;
    topItem = top;
    // The selection stays on screen: it moves with the window's edge.
    selectedItem = std::clamp(selectedItem, topItem, topItem + rowCount() - 1);
    Refresh();
}

// Stops at both ends without wrapping and scrolls no further than needed. With 5 rows and topItem
// 0, selecting item 5 of 12 sets topItem to 1, so the item appears in the last row.
void ReaderPanel::SelectItem(int item) {
    const int count = ItemCount();
    selectedItem = std::clamp(item, 0, std::max(0, count - 1));
    if (selectedItem < topItem) topItem = selectedItem;
    if (selectedItem >= topItem + rowCount()) topItem = selectedItem - rowCount() + 1;
    topItem = std::clamp(topItem, 0, std::max(0, count - rowCount()));
    Refresh();
}

// Clamps both indexes again because the list may have shrunk since the last drawing. With 5 rows,
// topItem 7 and selectedItem 11, a list cut to 6 items gives selectedItem 5 and topItem 1, so the
// frame goes to row 4.
void ReaderPanel::Refresh() {
    const int count = ItemCount();
    selectedItem = std::clamp(selectedItem, 0, std::max(0, count - 1));
    topItem = std::clamp(topItem, 0, std::max(0, count - rowCount()));
    for (int r = 0; r < rowCount(); ++r) {
        platform::Object* row = buttons[static_cast<size_t>(r)].get();
        if (!row) continue;
        const int item = topItem + r;
        MenuElements::SetShown(row, item < count);
        if (item < count) FillRow(*row, item);
    }
    MenuElements::SetShown(emptyNote.get(), count == 0);
    MenuElements::SetText(field.get(), FieldShown());
    MenuElements::SetText(position.get(), count == 0 ? std::string()
                                                     : std::to_string(selectedItem + 1) + " / " + std::to_string(count));
    currentButtonIndex = selectedItem - topItem;
    ShowSelectionImage(count > 0);
    PlaceSelectionImage();
    platform::FrameDemand::Redraw();
}
