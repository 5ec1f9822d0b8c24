#pragma once
// The yes/no question of a comic scene, put by the in-comic menu: leaving for the main menu, exiting, and
// the chapter change asked by the scene driver. It runs exactly one of the two answers it is given, once.
#include <functional>
#include <string>

#include "app/menus/DialogMenu.h"

class InGameMenu;
namespace platform {
class PlayerInput;
}

class QuestionPanel : public DialogMenu {
    PLATFORM_COMPONENT(QuestionPanel)
public:
    // Content.
    platform::Ref<platform::Object> ContentPanel;
    platform::Ref<platform::Object> questionText;
    platform::Ref<platform::PlayerInput> inputSystem;
    // State.
    std::string question;        // the question shown, for traces
    bool chapterQuestion = false;  // the open question is a chapter change (reader input is off)

    void triggerMenuQuestion(std::function<void()> YesAction, std::function<void()> NoAction,
                             const std::string& question);
    // `leadOn` selects yes instead of no: the way on to the next chapter, where the key that stepped the
    // reader there should carry on.
    void TriggerSceneChangeWindow(std::function<void()> _Yes, std::function<void()> _No, const std::string& question,
                                  bool lastScene, bool leadOn = false);
    void Yes();
    void No() override;
    // The on-screen menu button closes the question: a leave or exit question without an answer, a chapter
    // question with its no (the reader input comes back on and the question can come again).
    void Drop();

    bool asking() const;
    // The index of the button whose click answers yes (the first that calls this panel's Yes), else 0.
    int yesButtonIndex() const;
    MenuOwner* owner() const override;

    void Start() override;
    void Update() override;

private:
    InGameMenu* menu() const;
    void Ask(const std::string& text, bool mouseSubmit);
    void SetReaderInput(bool on);
    // The answer yes: the comic's map back, the answer run, time running, every slot of the menu emptied.
    void Leave(const std::function<void()>& yes);
    platform::Routine scalerDelay();
};
