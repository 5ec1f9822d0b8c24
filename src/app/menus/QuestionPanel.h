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
    void TriggerSceneChangeWindow(std::function<void()> _Yes, std::function<void()> _No, const std::string& question,
                                  bool lastScene);
    void Yes();
    void No() override;
    // The on-screen menu button closes the question without an answer; the reader input a chapter question
    // switched off comes back on, or the comic could never be stepped again.
    void Drop();

    bool asking() const;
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
