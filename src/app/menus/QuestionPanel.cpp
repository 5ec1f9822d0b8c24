/*
 * Puts a yes/no question over the comic and carries out the answer. A trigger method sets the
 * action map, preselects a button and wraps the caller's two callbacks in closures that also
 * restore input, map and time; Ask then shows the text and the panel. Yes and No hand the choice
 * to Answer and hide the content afterwards. The chapterQuestion flag tells Drop whether a
 * question may simply vanish or has to be answered no.
 */
#include "app/menus/QuestionPanel.h"

#include "app/menus/InGameMenu.h"
#include "app/menus/MenuElements.h"
#include "folio/input/FolioController.h"
#include "platform/core/Object.h"
#include "platform/base/Time.h"
#include "platform/input/actions/PlayerInput.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/events/UiEvent.h"
#include "platform/ui/widgets/Button.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& QuestionPanel::Type() {
    static const auto type = [] {
        auto fields = NavigationFields<QuestionPanel>();
        std::vector<platform::Field> own = {
            {"ContentPanel", &QuestionPanel::ContentPanel},
            {"questionText", &QuestionPanel::questionText},
            {"inputSystem", &QuestionPanel::inputSystem},
            {"question", &QuestionPanel::question},
            {"chapterQuestion", &QuestionPanel::chapterQuestion},
        };
        fields.insert(fields.end(), own.begin(), own.end());
        return platform::ComponentType::Of<QuestionPanel>("QuestionPanel", std::move(fields));
    }();
    return type;
}

InGameMenu* QuestionPanel::menu() const { return InGameMenu::_inGameMenu().get(); }
MenuOwner* QuestionPanel::owner() const { return menu(); }

bool QuestionPanel::asking() const { return MenuElements::Shown(ContentPanel.get()); }

void QuestionPanel::Start() {
    ReportContentFaults("QuestionPanel");
    ListenToPointer();
    ShowSelectionImage(false);
    StartRoutine(scalerDelay());
}

// Hiding waits one frame after Start, so content that is active in the scene stays active through
// its first frame.
platform::Routine QuestionPanel::scalerDelay() {
    co_await platform::NextFrame();
    MenuElements::SetShown(ContentPanel.get(), false);
}

void QuestionPanel::Update() {
    if (asking()) GlideSelectionImage();
}

// Does nothing when there is no in-game menu or the menu has no reader attached.
void QuestionPanel::SetReaderInput(bool on) {
    if (InGameMenu* m = menu())
        if (Inkwell::Folio::FolioController* reader = m->input.get()) reader->SetEnabled(on);
}

// Both trigger methods call this last, with the selection and the answer closures already set, so
// the panel never becomes visible without its answers.
void QuestionPanel::Ask(const std::string& text, bool mouseSubmit) {
    question = text;
    MenuElements::SetText(questionText.get(), text);
    if (InGameMenu* m = menu()) TakeSlots(*m, mouseSubmit);
    MenuElements::SetShown(ContentPanel.get(), true);
    PlaceSelectionImage();
    ShowSelectionImage(true);
}

// The time scale is set after the answer has run, so it ends at 1 whatever the answer did to it.
// The menu is looked up a second time instead of reusing a pointer fetched before the answer ran.
void QuestionPanel::Leave(const std::function<void()>& yes) {
    if (InGameMenu* m = menu()) m->SwitchActionMap("Player");
    ShowSelectionImage(false);
    if (yes) yes();
    platform::Time::timeScale = 1.0f;
    // A yes always leaves the scene or the application: nothing may act any more.
    if (InGameMenu* m = menu()) m->DisableActionMappingsForLoad();
}

void QuestionPanel::triggerMenuQuestion(std::function<void()> YesAction, std::function<void()> NoAction,
                                        const std::string& text) {
    InGameMenu* m = menu();
    if (m) m->SwitchActionMap("UI");
    Select(1);
    chapterQuestion = false;
    yesAction = [this, YesAction] { Leave(YesAction); };
    // The closure looks the menu up when it runs instead of capturing the local m, which may be
    // out of date by the time the reader answers.
    noAction = [this, NoAction] {
        ShowSelectionImage(false);
        if (NoAction) NoAction();
        if (InGameMenu* m = menu()) {
            m->SwitchActionMap("UI");
            m->ResetMenu(true);
        }
    };
    Ask(text, true);
}

// Finds the button by what its click calls, not by its place, so the content may order its buttons
// freely. If buttons[0] calls No and buttons[1] calls this panel's Yes, the result is 1. Entries
// without an object or a Button are skipped but still count towards the index.
int QuestionPanel::yesButtonIndex() const {
    for (int i = 0; i < buttonCount(); ++i) {
        const platform::Object* b = buttons[i].get();
        const auto* button = b ? b->GetComponent<platform::Button>() : nullptr;
        if (!button) continue;
        for (const platform::UiCall& call : button->onClick.calls)
            if (call.handler == "QuestionPanel.Yes" && call.target.get() == &object()) return i;
    }
    return 0;
}

void QuestionPanel::TriggerSceneChangeWindow(std::function<void()> _Yes, std::function<void()> _No,
                                             const std::string& text, bool lastScene, bool leadOn) {
    SetReaderInput(false);
    InGameMenu* m = menu();
    if (m) m->SwitchActionMap("UI");
    Select(leadOn ? yesButtonIndex() : 1);
    if (lastScene) {
        // The end of the last chapter asks nothing.
        if (m) m->SwitchActionMap("Player");
        // This path returns before chapterQuestion or the stored closures are touched. The
        // mappings go off before _Yes runs, so the callback comes last.
        ShowSelectionImage(false);
        MenuElements::SetShown(ContentPanel.get(), false);
        platform::Time::timeScale = 1.0f;
        if (m) m->DisableActionMappingsForLoad();
        if (_Yes) _Yes();
        return;
    }
    chapterQuestion = true;
    yesAction = [this, _Yes] {
        // Cleared before the callback runs, so a Drop reached from inside it does not answer no on
        // top of the yes.
        chapterQuestion = false;
        Leave(_Yes);
    };
    noAction = [this, _No] {
        chapterQuestion = false;
        ShowSelectionImage(false);
        if (_No) _No();
        // Reader input was switched off when the question was triggered; it comes back only after
        // _No has finished, and before reading resumes.
        SetReaderInput(true);
        if (InGameMenu* m = menu()) m->ResumeReading();
    };
    Ask(text, false);
}

void QuestionPanel::Yes() {
    // The answer runs while the content is still shown, so asking() stays true until the callback
    // has returned.
    Answer(true);
    MenuElements::SetShown(ContentPanel.get(), false);
}

void QuestionPanel::No() {
    Answer(false);
    MenuElements::SetShown(ContentPanel.get(), false);
}

void QuestionPanel::Drop() {
    // A chapter question closed this way is answered no: dropped, the chapter would wait for an answer that
    // never comes and never ask again. The reader steps back from the edge and reads on.
    if (chapterQuestion) {
        No();
        return;
    }
    // Neither callback runs here, and the action map and the time scale stay as they are: whoever
    // drops the question has to set them.
    yesAction.Clear();
    noAction.Clear();
    ShowSelectionImage(false);
    MenuElements::SetShown(ContentPanel.get(), false);
}

void RegisterQuestionPanel() {
    ::platform::ComponentRegistry::Add(QuestionPanel::Type());
    ::platform::UiHandlerRegistry::AddAll<QuestionPanel>({{"Yes", &QuestionPanel::Yes}, {"No", &QuestionPanel::No}});
}
