/*
 * Shows the reading preferences as a panel on top of an options panel and writes the reader's
 * changes back. Data flows two ways: Show copies preferences to the check marks, the text and the
 * sliders, while StoreSliders and the button handlers carry changes the other way. The flag
 * showing_ keeps the first from setting off the second. Input follows the panel's visibility:
 * OnEnable takes the owner's slots, and OnDisable passes them on to the parent panel or back to
 * the owner.
 */
#include "app/menus/VoiceOptions.h"

#include <algorithm>

#include "app/RegisterTypes.h"
#include "app/menus/MenuElements.h"
#include "app/menus/ShellTexts.h"
#include "app/save/ReadingPreferences.h"
#include "app/voice/SelfVoicing.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/widgets/Slider.h"

// The casts turn pointers to inherited members into pointers to members of VoiceOptions, so that
// one list can hold them all. Some names differ from the members behind them: "UIelements" is
// `buttons` and "currentIndex" is `currentButtonIndex`.
const platform::ComponentType& VoiceOptions::Type() {
    static const auto type = platform::ComponentType::Of<VoiceOptions>("VoiceOptions", {
        {"UIelements", static_cast<std::vector<platform::Ref<platform::Object>> VoiceOptions::*>(&ButtonMenu::buttons)},
        {"currentIndex", static_cast<int VoiceOptions::*>(&ButtonMenu::currentButtonIndex)},
        {"currentSelectionImage",
         static_cast<platform::Ref<platform::Object> VoiceOptions::*>(&ButtonMenu::currentSelectionImage)},
        {"selectionImageSpeed", static_cast<float VoiceOptions::*>(&ButtonMenu::selectionImageSpeed)},
        {"SliderSteps", static_cast<float VoiceOptions::*>(&OptionsPanel::SliderSteps)},
        {"parentPanel", &VoiceOptions::parentPanel},
        {"soundCaptionsCheckMark",
         static_cast<platform::Ref<platform::Object> VoiceOptions::*>(&OptionsPanel::soundCaptionsCheckMark)},
        {"voicingCheckMark", &VoiceOptions::voicingCheckMark},
        {"verbosityText", &VoiceOptions::verbosityText},
        {"rateSlider", &VoiceOptions::rateSlider},
        {"volumeSlider", &VoiceOptions::volumeSlider},
        {"sliderVariable",
         static_cast<std::vector<platform::Ref<platform::Slider>> VoiceOptions::*>(&OptionsPanel::sliderVariable),
         platform::FieldRole::Output},
        {"hoovering", static_cast<bool VoiceOptions::*>(&ButtonMenu::hoovering), platform::FieldRole::Output},
        {"uiDelay", static_cast<bool VoiceOptions::*>(&ButtonMenu::uiDelay), platform::FieldRole::Output},
    });
    return type;
}

// Null when no parent is set or when its object carries no OptionsPanel; each caller has to handle
// that.
OptionsPanel* VoiceOptions::parent() const {
    platform::Object* o = parentPanel.get();
    return o ? o->GetComponent<OptionsPanel>() : nullptr;
}

// This panel has no owner of its own and asks the one below it, so the answer follows the parent
// and is null without one.
MenuOwner* VoiceOptions::owner() const {
    const OptionsPanel* p = parent();
    return p ? p->owner() : nullptr;
}

std::vector<const platform::Object*> VoiceOptions::checkMarks() const {
    return {soundCaptionsCheckMark.get(), voicingCheckMark.get()};
}

// Only displays and never stores. Without showing_, setting the rate slider would call
// StoreSliders while the volume slider still held its old position, and that old volume would
// overwrite the stored one.
void VoiceOptions::Show(const ReadingPreferences& p) {
    showing_ = true;
    MenuElements::SetShown(soundCaptionsCheckMark.get(), p.soundCaptions);
    // What is in force, the command line's choice included.
    MenuElements::SetShown(voicingCheckMark.get(), SelfVoicing::on());
    MenuElements::SetText(verbosityText.get(), SpokenTexts::Verbosity(p.verbosityInForce()));
    if (platform::Slider* s = rateSlider.get()) s->SetValue(p.rateInForce());
    // A stored volume outside the range shows at its end, 1.4 as 1.0, and stays stored as it is
    // until the reader moves a slider.
    if (platform::Slider* s = volumeSlider.get()) s->SetValue(std::clamp(p.speechVolume, 0.0f, 1.0f));
    showing_ = false;
}

// Starts from a copy of the current preferences, so the choices without a slider are kept, and a
// slider that is not set leaves its value alone.
void VoiceOptions::StoreSliders() {
    if (showing_) return;
    ReadingPreferences p = ReadingPreferences::Current();
    if (const platform::Slider* s = rateSlider.get()) p.speechRate = s->value;
    if (const platform::Slider* s = volumeSlider.get()) p.speechVolume = s->value;
    // Slider events that change nothing cause no store.
    if (p != ReadingPreferences::Current()) ReadingPreferences::Store(p);
}

void VoiceOptions::ToggleVoicing() {
    SelfVoicing::Toggle();
    // Asks for the state after the toggle instead of flipping the mark, so the mark shows what
    // really holds.
    MenuElements::SetShown(voicingCheckMark.get(), SelfVoicing::on());
}

// Counts on from the verbosity in force, which is the one the panel shows, so a press moves on
// from what the reader sees.
void VoiceOptions::CycleVerbosity() {
    ReadingPreferences p = ReadingPreferences::Current();
    const std::string now = p.verbosityInForce();
    constexpr size_t count = std::size(ReadingPreferences::kVerbosities);
    size_t i = 0;
    while (i < count && now != ReadingPreferences::kVerbosities[i]) ++i;
    // The remainder wraps the end round: with three entries, the last has index 2 and (2 + 1) % 3
    // gives 0. It also keeps the index within the array.
    p.verbosity = ReadingPreferences::kVerbosities[(i + 1) % count];
    ReadingPreferences::Store(p);
    MenuElements::SetText(verbosityText.get(), SpokenTexts::Verbosity(p.verbosity));
}

void VoiceOptions::ResetSettings() {
    ReadingPreferences::Store(ReadingPreferences{});
    // The panel has to be redrawn by hand, since storing does not go through the sliders or marks;
    // the slider moves this causes are not stored again.
    Show(ReadingPreferences::Current());
}

void VoiceOptions::Start() {
    ReportContentFaults("VoiceOptions");
    ListenToPointer();
    InstallSharedActions();
    FindSliders();
    // The listeners hold a reference that can be tested, not a bare `this`: a slider may still
    // report a change after the panel has gone, and the call then does nothing.
    const platform::Ref<VoiceOptions> self(this);
    for (platform::Slider* s : {rateSlider.get(), volumeSlider.get()})
        if (s)
            s->onValueChanged.AddListener([self](float) {
                if (VoiceOptions* panel = self.get()) panel->StoreSliders();
            });
    Show(ReadingPreferences::Current());
    HideAfterStart();
}

// Reads the preferences afresh each time it opens, as they may have changed while it was hidden,
// and starts again at the first element.
void VoiceOptions::OnEnable() {
    currentButtonIndex = 0;
    Show(ReadingPreferences::Current());
    PlaceSelectionImage();
    ShowSelectionImage(true);
    if (MenuOwner* o = owner()) TakeSlots(*o);
}

// Reached however the panel is closed, so the handover of the keys sits here and not in a button
// handler.
void VoiceOptions::OnDisable() {
    ShowSelectionImage(false);
    uiDelay = false;
    // A hidden element hears no pointer exit: the pointer is over none of them now.
    hoovering = false;
    // The keys go back to the panel this one opened over, or to the owner when that panel is gone too.
    if (OptionsPanel* p = parent(); p && p->shown()) {
        p->ResumeFromSubPanel();
    } else {
        GiveSlotsBack();
    }
    currentButtonIndex = 0;
}

// A panel with no parent closes on its first update, so parentPanel has to be set for it to stay
// open. The base update is skipped once it has closed.
void VoiceOptions::Update() {
    // Its panel closed under it (the in-comic menu button closes the options at once): it goes too.
    if (const OptionsPanel* p = parent(); !p || !p->shown()) {
        Close();
        return;
    }
    OptionsPanel::Update();
}

// Handlers inherited from the options panel are listed again, because names are registered for
// each component type separately.
void RegisterVoiceOptions() {
    ::platform::ComponentRegistry::Add(VoiceOptions::Type());
    ::platform::UiHandlerRegistry::AddAll<VoiceOptions>({
        {"GoBack", &VoiceOptions::GoBack},
        {"ToggleSoundCaptions", &VoiceOptions::ToggleSoundCaptions},
        {"ToggleVoicing", &VoiceOptions::ToggleVoicing},
        {"CycleVerbosity", &VoiceOptions::CycleVerbosity},
        {"CallResetSettings", &VoiceOptions::CallResetSettings},
    });
}
