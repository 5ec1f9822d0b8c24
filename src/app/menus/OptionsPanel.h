#pragma once
// What the two options panels share: a list of sliders (first) and buttons navigated like every menu, the
// sliders moved by keys, the stick and the wheel, the camera-pan and swipe switches with their check marks,
// and the borrowing of the owner's nine input slots while the panel is on. The panel is shown and hidden by
// switching its own object; the settings are written when it is switched off.
#include <vector>

#include "app/menus/ButtonMenu.h"
#include "app/menus/HandlerSlot.h"
#include "platform/input/actions/CallbackContext.h"
#include "platform/ui/widgets/Slider.h"

class MenuOwner;
struct SaveSettings;

class OptionsPanel : public ButtonMenu {
public:
    using Context = platform::CallbackContext;

    // Content and state (the list and the index are UIelements and currentIndex in the field tables).
    bool isCameraPanInversed = false;
    bool swipeToAdvance = false;
    platform::Ref<platform::Object> CameraPanButtonCheckMark;
    platform::Ref<platform::Object> swipeToAdanceButtonCheckMark;
    // The author's switches (live reload, the overlay): in force and stored at once, not on close.
    platform::Ref<platform::Object> reloadCheckMark;
    platform::Ref<platform::Object> hudCheckMark;
    // The reading preferences' switches: stored at once in their own file.
    platform::Ref<platform::Object> soundCaptionsCheckMark;
    // The "Reading" panel this one opens (the reader's text, contrast, face and sound captions).
    platform::Ref<platform::Object> readingPanel;
    // The motion row's three words (full, reduced, still, in that order), one shown: the mode in force.
    std::vector<platform::Ref<platform::Object>> motionValues;
    // Hands-free reading: its switch, and the pace's slider (0 to 1 over the paces a reader can choose) with
    // the words a minute written beside it. Stored at once in the reading preferences.
    platform::Ref<platform::Object> autoReadCheckMark;
    platform::Ref<platform::Slider> autoReadPaceSlider;
    platform::Ref<platform::Object> autoReadPaceText;
    // The "Read aloud" panel (VoiceOptions) that its row opens over this one; none: no such row.
    platform::Ref<platform::Object> voicePanel;
    float SliderSteps = 10.0f;
    std::vector<platform::Ref<platform::Slider>> sliderVariable;

    ActionSlot backAction, toggleCameraPanAction, resetSettingsAction, swipeToAdvanceAction;

    OptionsPanel() { currentButtonIndex = 0; }

    // Button wrappers, called by the buttons' click handlers.
    void GoBack() { backAction(); }
    void CallToggleCameraPan() { toggleCameraPanAction(); }
    void SwipeToggle() { swipeToAdvanceAction(); }
    void CallResetSettings() { resetSettingsAction(); }
    void ToggleLiveReload();
    void ToggleAuthorOverlay();
    void ToggleSoundCaptions();
    // Opens the reading panel over this one; it borrows the input slots until it closes.
    void OpenReading();
    // The reading panel closed: this panel has the input slots and its highlight again.
    void ResumeFromSubPanel();
    // The next motion mode (after still comes full again), stored at once.
    void CycleMotion();
    void ToggleAutoRead();
    // The pace a slider position stands for, and back (words a minute, whole).
    static float PaceAt(float sliderValue);
    static float SliderValueOfPace(float wordsPerMinute);
    // Opens the Read aloud panel over this one; it hands the keys back when it closes.
    void OpenVoice();
    void ButtonHoverInt(int index) { buttonHover(index); }

    // The handlers written into the owner's slots.
    virtual void Submit(const Context& context);
    void SubmitMouse(const Context& context);
    void TriggerMenu(const Context& context);
    void Left(const Context& context);
    void Right(const Context& context);
    virtual void MoveUp(const Context& context);
    virtual void MoveDown(const Context& context);
    virtual void ScrollUI(const Context& context);
    void StickUi(const Context& context);

    void ToggleCameraPan();
    void ToggleSwipe();
    virtual void ResetSettings() = 0;
    // Switches the panel off (which writes the settings).
    void Close();

    void PlayUIClick(bool started) override;
    // The menu owner of this panel's scene, if there is one.
    virtual MenuOwner* owner() const = 0;

    // A switch row: the element holds one of this panel's check marks.
    std::optional<bool> SwitchStateOf(const platform::Object& element) const override;

    // The slider of the selected element, if it is one.
    platform::Slider* SelectedSlider() const;
    // Slider `index` of sliderVariable, if there is one.
    platform::Slider* SliderAt(size_t index) const;
    float SliderValue(size_t index, float fallback) const;
    void SetSliderValue(size_t index, float value);
    bool shown() const;

    // The settings in force: the record read or written last, or the defaults before any.
    static ::SaveSettings StoredSettings();

    void Update() override;
    void OnDestroy() override;

    // The fields both panels share, in their order, for a derived type's table.
    template <class Panel>
    static std::vector<platform::Field> SharedFields();

protected:
    // Start, steps 1 and 2: the real actions, and the sliders found among the elements.
    void InstallSharedActions();
    void FindSliders();
    // Moves a slider by one step of SliderSteps in `direction` (+1 or -1), within its range; false at a
    // limit in that direction.
    bool StepSlider(platform::Slider& slider, float direction);
    // Writes this panel's handlers into the owner's nine input slots.
    void TakeSlots(MenuOwner& menuOwner);
    // The owner's own handlers back, if this panel's are still in its slots.
    void GiveSlotsBack();
    void ShowCheckMarks();
    // The pace slider shows the stored pace and stores what the reader sets (once, from Start).
    void FollowPaceSlider();
    void ShowPace();
    // Every check mark of this panel's switches.
    virtual std::vector<const platform::Object*> checkMarks() const;
    // Hides the panel before its first frame is drawn, once its start-up has run.
    void HideAfterStart();
    // The motion row's word shown: the mode in force.
    void ShowMotion();

private:
    void ActivateOrBack(bool activate);
    // The motion row: whether it is the selected one, a step through the modes.
    bool MotionRowSelected() const;
    void StepMotion(int direction);
};

template <class Panel>
std::vector<platform::Field> OptionsPanel::SharedFields() {
    using platform::FieldRole;
    return {
        {"isCameraPanInversed", static_cast<bool Panel::*>(&OptionsPanel::isCameraPanInversed)},
        {"swipeToAdvance", static_cast<bool Panel::*>(&OptionsPanel::swipeToAdvance)},
        {"CameraPanButtonCheckMark",
         static_cast<platform::Ref<platform::Object> Panel::*>(&OptionsPanel::CameraPanButtonCheckMark)},
        {"swipeToAdanceButtonCheckMark",
         static_cast<platform::Ref<platform::Object> Panel::*>(&OptionsPanel::swipeToAdanceButtonCheckMark)},
        {"UIelements", static_cast<std::vector<platform::Ref<platform::Object>> Panel::*>(&ButtonMenu::buttons)},
        {"currentIndex", static_cast<int Panel::*>(&ButtonMenu::currentButtonIndex)},
        {"currentSelectionImage",
         static_cast<platform::Ref<platform::Object> Panel::*>(&ButtonMenu::currentSelectionImage)},
        {"selectionImageSpeed", static_cast<float Panel::*>(&ButtonMenu::selectionImageSpeed)},
        {"SliderSteps", static_cast<float Panel::*>(&OptionsPanel::SliderSteps)},
        {"sliderVariable",
         static_cast<std::vector<platform::Ref<platform::Slider>> Panel::*>(&OptionsPanel::sliderVariable),
         FieldRole::Output},
        {"hoovering", static_cast<bool Panel::*>(&ButtonMenu::hoovering), FieldRole::Output},
        {"uiDelay", static_cast<bool Panel::*>(&ButtonMenu::uiDelay), FieldRole::Output},
        {"reloadCheckMark", static_cast<platform::Ref<platform::Object> Panel::*>(&OptionsPanel::reloadCheckMark)},
        {"hudCheckMark", static_cast<platform::Ref<platform::Object> Panel::*>(&OptionsPanel::hudCheckMark)},
        {"soundCaptionsCheckMark",
         static_cast<platform::Ref<platform::Object> Panel::*>(&OptionsPanel::soundCaptionsCheckMark)},
        {"readingPanel", static_cast<platform::Ref<platform::Object> Panel::*>(&OptionsPanel::readingPanel)},
        {"motionValues",
         static_cast<std::vector<platform::Ref<platform::Object>> Panel::*>(&OptionsPanel::motionValues)},
        {"autoReadCheckMark", static_cast<platform::Ref<platform::Object> Panel::*>(&OptionsPanel::autoReadCheckMark)},
        {"autoReadPaceSlider",
         static_cast<platform::Ref<platform::Slider> Panel::*>(&OptionsPanel::autoReadPaceSlider)},
        {"autoReadPaceText", static_cast<platform::Ref<platform::Object> Panel::*>(&OptionsPanel::autoReadPaceText)},
        {"voicePanel", static_cast<platform::Ref<platform::Object> Panel::*>(&OptionsPanel::voicePanel)},
    };
}
