#pragma once
// The Controls panel, over either options panel: a row for every action a reader can rebind
// (ReaderBindings), with its four key places, its four pad buttons and a reset, then reset all and back.
// Choosing a place waits for the next key or button (Delete, or Select on a pad, leaves it empty; the key
// it has already, or a click, leaves it as it was); a control another action of the map uses asks, in a
// small question, whether to swap or replace; a change that would leave the menu or menu navigation
// without a key or a button is refused with a line saying why. Every change is in force and stored at
// once. Keys show what the reader's layout prints on them, in the reader's language.
#include <map>
#include <string>
#include <vector>

#include "app/input/ReaderBindings.h"
#include "app/menus/ButtonMenu.h"
#include "app/menus/HandlerSlot.h"
#include "platform/input/actions/CallbackContext.h"

namespace Inkwell::Folio {
class AbstractLocalizer;
}
namespace platform {
class Text;
}
class MenuOwner;
class OptionsPanel;

class ControlsPanel : public ButtonMenu {
    PLATFORM_COMPONENT(ControlsPanel)
public:
    using Context = platform::CallbackContext;
    using Place = ReaderBindings::Place;

    // Content: one row per action of ReaderBindings::Actions(), in its order, each with the children
    // "Label", "Key0".."Key3", "Pad0".."Pad3" and "Reset" (every place a child "Label" of its own); the two
    // buttons under them; the line that says what happened; the question with its text and its three
    // answers (swap, replace, cancel) and their highlight; where the reader's texts come from.
    std::vector<platform::Ref<platform::Object>> rows;
    platform::Ref<platform::Object> resetAllButton;
    platform::Ref<platform::Object> backButton;
    platform::Ref<platform::Object> message;
    platform::Ref<platform::Object> question;
    platform::Ref<platform::Object> questionText;
    std::vector<platform::Ref<platform::Object>> questionButtons;
    platform::Ref<platform::Object> questionSelection;
    platform::Ref<Inkwell::Folio::AbstractLocalizer> localizer;

    // State, for traces: waiting for a key or button, the question open and its answer selected, the line.
    bool capturing = false;
    bool asking = false;
    int questionIndex = 0;
    std::string status;

    static constexpr int kColumns = 2 * ReaderBindings::kPlaces + 1;  // keys, buttons, reset
    // A place's label is made smaller, down to this, until the control's name fits.
    static constexpr int kSmallestLabel = 11;
    static constexpr int kResetColumn = kColumns - 1;

    // The options panel's Controls row.
    void Open();
    void Close();

    // The handlers written into the owner's slots.
    void Submit(const Context& context);
    void SubmitMouse(const Context& context);
    void TriggerMenu(const Context& context);
    void Left(const Context& context);
    void Right(const Context& context);
    void MoveUp(const Context& context);
    void MoveDown(const Context& context);
    void ScrollUI(const Context& context);
    void StickUi(const Context& context);

    // What a key and a pad button read as in the reader's layout and language.
    std::string KeyName(const std::string& key) const;
    std::string ButtonName(const std::string& button) const;
    // The reader's text for a key of the locale files (English when the comic has none).
    std::string Text(const std::string& key) const;
    // Every text key the panel uses, with its English.
    static const std::vector<std::pair<std::string, std::string>>& Texts();

    void PlayUIClick(bool started) override;
    void buttonHover(int index) override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    OptionsPanel* optionsPanel() const;
    MenuOwner* owner() const;
    // The element at (row, column): rows of actions first, then reset all (column 0) and back (1).
    int IndexOf(int row, int column) const;
    int rowOf(int index) const;
    int columnOf(int index) const;
    bool onBottomRow() const { return rowOf(currentButtonIndex) == actionRows(); }
    int actionRows() const { return static_cast<int>(rows.size()); }
    // The place of an element of an action row; none for the reset column and the bottom row.
    bool PlaceOf(int index, Place& place) const;
    void Move(int rows, int columns);
    void Activate(int index);
    void Refresh();
    void Say(const std::string& line);
    void PlaceHighlight();
    void ShowQuestion(bool shown);
    void Answer(int which);
    void Capture(const std::string& control, ReaderBindings::Device device);
    void Apply(const ReaderBindings& next, const std::string& line);
    std::string RefusedLine(const ReaderBindings::Result& result) const;
    std::string ActionName(int action) const;
    std::string ControlName(ReaderBindings::Device device, const std::string& control) const;
    void TakeSlots();
    void GiveSlotsBack();
    void Listen(platform::Object& element, int questionAnswer, int index);
    void Build();
    void Empty();
    void ShowQuestionSelection();
    void Show(platform::Object* place, const std::string& text, bool empty);

    Place pending_;             // the place being changed
    std::string pendingControl_;  // the control a question is about
    long captureFrom_ = 0;        // the first frame whose presses count
    InputSlots saved_;            // the options panel's handlers, back when this panel closes
    bool holdsSlots_ = false;
    int lastActionColumn_ = 0;
    bool built_ = false;
    bool snapHighlight_ = false;
    bool swallowClick_ = false;
    std::map<const platform::Text*, int> labelSizes_;  // as the content wrote them
};
