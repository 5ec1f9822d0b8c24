#pragma once
// What the backlog and the bookmarks panels share: a card over the comic or the main menu with a list longer
// than the card, shown a window of rows at a time (the rows are the content's; the code fills them), one
// item selected under the selection frame, a text field, and the way back to whatever opened the panel.
// While a panel is shown it takes the keyboard, the pads and the wheel itself, with every action map off
// (the Paused map): its text field takes letters that the menus' maps would read as moves.
#include <array>
#include <string>

#include "app/menus/ButtonMenu.h"
#include "platform/core/Ref.h"

class MenuOwner;

class ReaderPanel : public ButtonMenu {
public:
    // Content: `buttons` are the rows, top first.
    platform::Ref<platform::Object> ContentPanel;
    platform::Ref<platform::Object> field;     // the text field's Text
    platform::Ref<platform::Object> emptyNote;  // shown when the list has nothing to show
    platform::Ref<platform::Object> position;  // "4 / 12"
    // State.
    int selectedItem = 0;
    int topItem = 0;
    std::string fieldText;

    enum class Opener { Reading, PauseMenu, MainMenu };

    ReaderPanel() { currentButtonIndex = 0; }

    void Open(Opener from);
    // Back to what opened it: the comic, the pause menu, the main menu.
    void Back();
    bool shown() const;
    Opener opener() const { return opener_; }

    void PlayUIClick(bool started) override;
    bool writesItsRows() const override { return true; }
    void buttonHover(int buttonIndex) override;

    void Start() override;
    void Update() override;

    template <class Panel>
    static std::vector<platform::Field> PanelFields();

protected:
    virtual int ItemCount() const = 0;
    virtual void FillRow(platform::Object& row, int item) = 0;
    virtual void Choose(int item) = 0;
    // Keys and pad buttons of the panel's own; true when one was taken.
    virtual bool OwnInput() { return false; }
    // Whether typed text goes into the field now, and what follows a change of it.
    virtual bool TakesText() const = 0;
    virtual void FieldChanged() {}
    // Enter and escape while the field is being edited (the bookmarks' rename); false: the list's own.
    virtual bool FieldEnter() { return false; }
    virtual bool FieldEscape() { return false; }
    virtual void Opened() {}
    // Leaving the panel for good (a jump): the opener is not shown again; the comic reads on.
    void LeaveForReading();

    // Rows, selection frame, field and notes drawn for the current items.
    void Refresh();
    void SelectItem(int item);
    // Presses since the last frame of a pad button, by name ("south", "dpad_up", ...), on any pad.
    bool PadPressed(const char* button) const;
    // The field's text as shown, with the caret while it takes text.
    virtual std::string FieldShown() const;
    static std::string WithoutLastCharacter(const std::string& text);
    MenuOwner* Owner() const;
    int rowCount() const { return buttonCount(); }

private:
    void ScrollBy(int items);
    void ReadPads();
    Opener opener_ = Opener::Reading;
    long openedFrame_ = -1;
    std::array<bool, 16> padHeld_{}, padPressed_{};
    float wheel_ = 0;
};

template <class Panel>
std::vector<platform::Field> ReaderPanel::PanelFields() {
    using platform::FieldRole;
    auto fields = NavigationFields<Panel>();
    std::vector<platform::Field> more = {
        {"ContentPanel", static_cast<platform::Ref<platform::Object> Panel::*>(&ReaderPanel::ContentPanel)},
        {"field", static_cast<platform::Ref<platform::Object> Panel::*>(&ReaderPanel::field)},
        {"emptyNote", static_cast<platform::Ref<platform::Object> Panel::*>(&ReaderPanel::emptyNote)},
        {"position", static_cast<platform::Ref<platform::Object> Panel::*>(&ReaderPanel::position)},
        {"selectedItem", static_cast<int Panel::*>(&ReaderPanel::selectedItem), FieldRole::Output},
        {"topItem", static_cast<int Panel::*>(&ReaderPanel::topItem), FieldRole::Output},
        {"fieldText", static_cast<std::string Panel::*>(&ReaderPanel::fieldText), FieldRole::Output},
    };
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}
