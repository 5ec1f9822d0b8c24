/*
 * Runs the navigation and the shared switches of an options panel. While the panel is on,
 * TakeSlots routes the owner's input to the handlers here, which move currentButtonIndex, step the
 * selected slider or motion row, activate a row or close the panel. Button clicks arrive through
 * action slots or go straight to a toggle. Camera pan and swipe change only fields of the panel,
 * while the author, caption, motion and auto-read switches go to their own stores at once; each
 * then sets its mark to match.
 */
#include "app/menus/OptionsPanel.h"

#include <algorithm>
#include <cmath>

#include "app/author/AuthorTools.h"
#include "app/menus/MenuElements.h"
#include "app/menus/MenuNavigation.h"
#include "app/menus/MenuOwner.h"
#include "app/save/ReadingPreferences.h"
#include "app/save/SaveSystem.h"
#include "folio/input/AutoRead.h"
#include "folio/input/AutoReadSettings.h"
#include "platform/core/Object.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Slider.h"

using platform::Slider;

::SaveSettings OptionsPanel::StoredSettings() {
    return SaveSystem::saveSettings.value_or(::SaveSettings::Defaults());
}

bool OptionsPanel::shown() const { return object().activeSelf(); }

Slider* OptionsPanel::SelectedSlider() const {
    platform::Object* element = SelectedButton();
    return element ? element->GetComponent<Slider>() : nullptr;
}

Slider* OptionsPanel::SliderAt(size_t index) const {
    return index < sliderVariable.size() ? sliderVariable[index].get() : nullptr;
}

float OptionsPanel::SliderValue(size_t index, float fallback) const {
    const Slider* s = SliderAt(index);
    return s ? s->value : fallback;
}

void OptionsPanel::SetSliderValue(size_t index, float value) {
    if (Slider* s = SliderAt(index)) s->SetValue(value);
}

// Keeps the order of buttons and skips elements without a Slider: slider, button, slider gives
// indexes 0 and 1. Callers address the volumes by these indexes, so the order of the elements
// decides which volume a slider sets. Clearing first lets it run again without duplicates.
void OptionsPanel::FindSliders() {
    sliderVariable.clear();
    for (auto& element : buttons)
        if (platform::Object* o = element.get())
            if (Slider* s = o->GetComponent<Slider>()) sliderVariable.emplace_back(s);
}

void OptionsPanel::InstallSharedActions() {
    backAction = [this] { Close(); };
    toggleCameraPanAction = [this] { ToggleCameraPan(); };
    swipeToAdvanceAction = [this] { ToggleSwipe(); };
    resetSettingsAction = [this] { ResetSettings(); };
}

void OptionsPanel::HideAfterStart() {
    // On at load so that its start-up runs, and off again before its first frame is drawn: the reader
    // never sees it flash over the menu.
    object().SetActive(false);
}

void OptionsPanel::Close() { object().SetActive(false); }

void OptionsPanel::PlayUIClick(bool started) {
    if (MenuOwner* o = owner()) o->PlayUIClick(started);
}

// The min and max calls allow for a slider whose limits are given in reverse. Example with a range
// of 0 to 100 and SliderSteps 10: at 95 a step up is cut to 100 and returns true, and the next one
// returns false. The negated comparisons also refuse a value that is NaN.
bool OptionsPanel::StepSlider(Slider& slider, float direction) {
    const float lo = std::min(slider.minValue, slider.maxValue), hi = std::max(slider.minValue, slider.maxValue);
    if (direction < 0) {
        if (!(slider.value > lo)) return false;
        slider.SetValue(std::max(lo, slider.value - SliderSteps));
    } else {
        if (!(slider.value < hi)) return false;
        slider.SetValue(std::min(hi, slider.value + SliderSteps));
    }
    return true;
}

void OptionsPanel::ActivateOrBack(bool activate) {
    if (activate)
        ActivateSelected();
    else
        Close();
}

// Only the started phase counts, so one press acts once. On a slider a submit does nothing; left
// and right move it.
void OptionsPanel::Submit(const Context& c) {
    if (c.started() && !SelectedSlider()) ActivateSelected();
}

void OptionsPanel::SubmitMouse(const Context& c) {
    if (hoovering) Submit(c);
}

void OptionsPanel::TriggerMenu(const Context& c) {
    if (c.started()) Close();
}

void OptionsPanel::Left(const Context& c) {
    if (!c.started()) return;
    if (Slider* s = SelectedSlider())
        StepSlider(*s, -1);
    else if (MotionRowSelected())
        StepMotion(-1);  // a row of three values steps back like a slider
    else
        ActivateOrBack(false);
}

void OptionsPanel::Right(const Context& c) {
    if (!c.started()) return;
    if (Slider* s = SelectedSlider())
        StepSlider(*s, +1);
    else
        ActivateOrBack(true);
}

void OptionsPanel::MoveUp(const Context& c) {
    if (c.started()) currentButtonIndex = MenuNavigation::Previous(currentButtonIndex, buttonCount());
}

void OptionsPanel::MoveDown(const Context& c) {
    if (c.started()) currentButtonIndex = MenuNavigation::Next(currentButtonIndex, buttonCount());
}

void OptionsPanel::ScrollUI(const Context& c) {
    if (shown()) Scroll(c.ReadValueVector2());
}

void OptionsPanel::StickUi(const Context& c) {
    if (uiDelay || !shown() || buttonCount() == 0) return;
    const platform::Vector2 v = c.ReadValueVector2();
    // The stronger axis wins, and a tie goes to the vertical one. Example, if 0.9 is beyond the
    // dead zone: a push of (-0.9, 0.2) takes a slider from 50 to 40 with SliderSteps 10, steps the
    // motion row back, and closes the panel from any other row; (0.9, 0.2) changes nothing on such
    // a row.
    if (std::abs(v.x) > std::abs(v.y) && MenuNavigation::BeyondDeadZone(v.x)) {
        AcceptAxisMovement();
        const float direction = v.x >= 0 ? 1.0f : -1.0f;
        if (Slider* s = SelectedSlider())
            s->SetValue(std::clamp(s->value + SliderSteps * direction, std::min(s->minValue, s->maxValue),
                                   std::max(s->minValue, s->maxValue)));
        else if (MotionRowSelected())
            StepMotion(v.x < 0 ? -1 : +1);
        else if (v.x < 0)
            Close();
        return;
    }
    if (!MenuNavigation::BeyondDeadZone(v.y)) return;
    AcceptAxisMovement();
    currentButtonIndex = v.y > 0 ? MenuNavigation::Previous(currentButtonIndex, buttonCount())
                                 : MenuNavigation::Next(currentButtonIndex, buttonCount());
}

void OptionsPanel::ToggleCameraPan() {
    isCameraPanInversed = !isCameraPanInversed;
    MenuElements::SetShown(CameraPanButtonCheckMark.get(), isCameraPanInversed);
}

void OptionsPanel::ToggleSwipe() {
    swipeToAdvance = !swipeToAdvance;
    MenuElements::SetShown(swipeToAdanceButtonCheckMark.get(), swipeToAdvance);
}

void OptionsPanel::ToggleLiveReload() {
    // The mark below is set from what AuthorTools reports afterwards, not from the value asked
    // for.
    AuthorTools::SetReload(!AuthorTools::reload());
    MenuElements::SetShown(reloadCheckMark.get(), AuthorTools::reload());
}

void OptionsPanel::ToggleAuthorOverlay() {
    AuthorTools::SetHud(!AuthorTools::hud());
    MenuElements::SetShown(hudCheckMark.get(), AuthorTools::hud());
}

void OptionsPanel::ToggleSoundCaptions() {
    // Starts from the current record because Store takes a whole one: the other preferences must
    // go back unchanged.
    ReadingPreferences p = ReadingPreferences::Current();
    p.soundCaptions = !p.soundCaptions;
    ReadingPreferences::Store(p);
    MenuElements::SetShown(soundCaptionsCheckMark.get(), p.soundCaptions);
}

void OptionsPanel::OpenReading() {
    platform::Object* reading = readingPanel.get();
    // A panel that refers to itself would hide its highlight and open nothing, so that case is
    // refused. This panel stays on underneath, and ResumeFromSubPanel brings its highlight back.
    if (!reading || reading == &object()) return;
    ShowSelectionImage(false);
    reading->SetActive(true);
}

void OptionsPanel::ResumeFromSubPanel() {
    // If this panel or a parent was hidden meanwhile, taking the slots would give the keys to a
    // panel nobody sees.
    if (!object().activeInHierarchy()) return;
    if (MenuOwner* o = owner()) TakeSlots(*o);
    PlaceSelectionImage();
    ShowSelectionImage(true);
}

void OptionsPanel::CycleMotion() { StepMotion(+1); }

// Climbs from the first word towards the root and looks for the selected element on the way; an
// empty list or no selection gives false.
bool OptionsPanel::MotionRowSelected() const {
    const platform::Object* selected = SelectedButton();
    // The words sit somewhere inside their row.
    for (const platform::Object* o = motionValues.empty() ? nullptr : motionValues.front().get(); o && selected;
         o = o->parent())
        if (o == selected) return true;
    return false;
}

void OptionsPanel::StepMotion(int direction) {
    constexpr int kModes = 3;
    const int now = static_cast<int>(ReadingPreferences::MotionInForce());
    // C++ remainders keep the sign, hence the added kModes: from 0 a step of -1 gives -1, then 2,
    // so full wraps back to still; from 2 a step of +1 gives 3, then 0.
    ReadingPreferences::StoreMotion(static_cast<Inkwell::Folio::MotionMode>(((now + direction) % kModes + kModes) % kModes));
    ShowMotion();
}

void OptionsPanel::ShowMotion() {
    const auto mode = static_cast<size_t>(ReadingPreferences::MotionInForce());
    for (size_t i = 0; i < motionValues.size(); ++i) MenuElements::SetShown(motionValues[i].get(), i == mode);
}

void OptionsPanel::ToggleAutoRead() {
    // Through the comic engine, which owns the switch while reading: the beat on screen starts its time.
    Inkwell::Folio::AutoRead::Toggle();
    MenuElements::SetShown(autoReadCheckMark.get(), ReadingPreferences::Current().autoRead);
}

float OptionsPanel::PaceAt(float v) {
    using Inkwell::Folio::AutoReadSettings;
    const float lo = AutoReadSettings::kSlowestWordsPerMinute, hi = AutoReadSettings::kFastestWordsPerMinute;
    // Rounds to a whole pace: if the limits were 100 and 300, a position of 0.333 would give 166.6
    // and so 167.
    return std::nearbyint(lo + std::clamp(v, 0.0f, 1.0f) * (hi - lo));
}

float OptionsPanel::SliderValueOfPace(float wpm) {
    using Inkwell::Folio::AutoReadSettings;
    const float lo = AutoReadSettings::kSlowestWordsPerMinute, hi = AutoReadSettings::kFastestWordsPerMinute;
    // Checked before the clamp, which would let NaN through. A finite pace outside the limits ends
    // at 0 or 1.
    if (!std::isfinite(wpm)) wpm = AutoReadSettings::kDefaultWordsPerMinute;
    return std::clamp((wpm - lo) / (hi - lo), 0.0f, 1.0f);
}

void OptionsPanel::ShowPace() {
    const float wpm = ReadingPreferences::Current().autoReadWordsPerMinute;
    // Without notifying, because the listener from FollowPaceSlider calls this method: a
    // notification would run it again and could count a merely displayed pace as one the reader
    // chose.
    if (Slider* s = autoReadPaceSlider.get()) s->SetValueWithoutNotify(SliderValueOfPace(wpm));
    if (platform::Object* o = autoReadPaceText.get())
        if (auto* t = o->GetComponent<platform::Text>())
            t->SetText(std::to_string(static_cast<int>(PaceAt(SliderValueOfPace(wpm)))));
}

void OptionsPanel::FollowPaceSlider() {
    Slider* slider = autoReadPaceSlider.get();
    if (!slider) return;
    const platform::Ref<OptionsPanel> self(this);
    slider->onValueChanged.AddListener([self](float v) {
        OptionsPanel* panel = self.get();
        if (!panel) return;
        ReadingPreferences p = ReadingPreferences::Current();
        const float wpm = PaceAt(v);
        // Small moves can round to the pace already stored; they write nothing and leave the
        // learned pace alone.
        if (wpm != p.autoReadWordsPerMinute) {
            p.autoReadWordsPerMinute = wpm;
            ReadingPreferences::Store(p);
            // A pace the reader chose replaces the one learned from their advances.
            Inkwell::Folio::AutoRead::PaceChosen();
        }
        // Puts the slider on the exact place of the rounded pace: with limits of 100 and 300, a
        // drag to 0.333 becomes 167 and the slider moves to 0.335.
        panel->ShowPace();
    });
    ShowPace();
}

void OptionsPanel::OpenVoice() {
    platform::Object* voice = voicePanel.get();
    if (!voice || voice == &object()) return;
    ShowSelectionImage(false);
    voice->SetActive(true);
}

std::vector<const platform::Object*> OptionsPanel::checkMarks() const {
    return {CameraPanButtonCheckMark.get(), swipeToAdanceButtonCheckMark.get(), reloadCheckMark.get(),
            hudCheckMark.get(), soundCaptionsCheckMark.get(), autoReadCheckMark.get()};
}

std::optional<bool> OptionsPanel::SwitchStateOf(const platform::Object& element) const {
    // Climbs from each mark through its parents; meeting the element on the way means that it
    // holds the mark. The motion words are not among the marks, so their row reports no switch
    // state.
    for (const platform::Object* mark : checkMarks())
        for (const platform::Object* o = mark; o; o = o->parent())
            if (o == &element) return mark->activeSelf();
    return std::nullopt;
}

void OptionsPanel::ShowCheckMarks() {
    MenuElements::SetShown(soundCaptionsCheckMark.get(), ReadingPreferences::Current().soundCaptions);
    MenuElements::SetShown(CameraPanButtonCheckMark.get(), isCameraPanInversed);
    MenuElements::SetShown(swipeToAdanceButtonCheckMark.get(), swipeToAdvance);
    // The motion mode in force, the command line's included.
    ShowMotion();
    // What is in force, the command line's choice included.
    MenuElements::SetShown(reloadCheckMark.get(), AuthorTools::reload());
    MenuElements::SetShown(hudCheckMark.get(), AuthorTools::hud());
    // Reading may have stopped it since the panel was last shown.
    MenuElements::SetShown(autoReadCheckMark.get(), ReadingPreferences::Current().autoRead);
    ShowPace();
}

void OptionsPanel::TakeSlots(MenuOwner& o) {
    o.LendSlots(*this);
    // Through a reference that reads as none once the panel is gone: a handler left behind does nothing.
    const platform::Ref<OptionsPanel> self(this);
    // A call through the member pointer still reaches overrides, so a derived panel's own Submit,
    // MoveUp, MoveDown or ScrollUI is used.
    const auto to = [self](void (OptionsPanel::*handler)(const Context&)) {
        return [self, handler](const Context& c) {
            if (OptionsPanel* panel = self.get()) (panel->*handler)(c);
        };
    };
    o.submitAction = to(&OptionsPanel::Submit);
    o.submitActionMouse = to(&OptionsPanel::SubmitMouse);
    o.triggerAction = to(&OptionsPanel::TriggerMenu);
    o.leftAction = to(&OptionsPanel::Left);
    o.rightAction = to(&OptionsPanel::Right);
    o.upAction = to(&OptionsPanel::MoveUp);
    o.downAction = to(&OptionsPanel::MoveDown);
    o.scrollAction = to(&OptionsPanel::ScrollUI);
    o.stickAction = to(&OptionsPanel::StickUi);
}

void OptionsPanel::GiveSlotsBack() {
    if (MenuOwner* o = owner()) o->ReturnSlots(*this);
}

// A destroyed panel's handlers do nothing, but left in the slots they would keep the owner's own
// handlers out.
void OptionsPanel::OnDestroy() { GiveSlotsBack(); }

void OptionsPanel::Update() { GlideSelectionImage(); }
