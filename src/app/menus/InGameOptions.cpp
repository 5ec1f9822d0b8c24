/*
 * Runs the options panel shown over the in-comic menu, using that menu as the owner whose input
 * slots it borrows. Enabling the panel takes the slots and starts at the first element; disabling
 * it calls the menu's ResetMenu and saves what the controls hold. In between, `selected` decides
 * whether the wheel moves a slider or is left to the base panel. The first disable is treated
 * apart, because it is the hide after start and not a close.
 */
#include "app/menus/InGameOptions.h"

#include <algorithm>

#include "app/menus/InGameMenu.h"
#include "app/menus/MenuElements.h"
#include "app/save/SaveSystem.h"
#include "platform/core/Object.h"
#include "platform/base/Time.h"
#include "platform/reflect/Registry.h"
#include "platform/base/Log.h"
#include "platform/ui/events/UiEvent.h"
#include "platform/ui/widgets/Slider.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& InGameOptions::Type() {
    static const auto type = [] {
        auto fields = SharedFields<InGameOptions>();
        fields.push_back({"initialDisable", &InGameOptions::initialDisable, platform::FieldRole::Output});
        fields.push_back({"selected", &InGameOptions::selected, platform::FieldRole::Output});
        return platform::ComponentType::Of<InGameOptions>("InGameOptions", std::move(fields));
    }();
    return type;
}

namespace {
// Positions of the two sliders, as SliderValue and SetSliderValue take them. Start, OnDisable and
// ResetSettings must agree on them, or one volume would be stored as the other.
constexpr size_t kMaster = 0, kEffects = 1;
// The wheel in adjust mode: its reading times the frame time, over this.
constexpr float kWheelAdjustDivisor = 25.0f;
}  // namespace

// Looked up again on each call and null when no in-comic menu is loaded, so OnEnable and OnDisable
// test it before use.
InGameMenu* InGameOptions::menu() const { return InGameMenu::_inGameMenu().get(); }
MenuOwner* InGameOptions::owner() const { return menu(); }

void InGameOptions::Start() {
    ReportContentFaults("InGameOptions");
    ListenToPointer();
    InstallSharedActions();
    FindSliders();
    FollowPaceSlider();
    // The sliders are found before the stored volumes are written to them. With no settings in
    // memory, sliders and toggles keep the values they have.
    if (SaveSystem::saveSettings) {
        const ::SaveSettings s = *SaveSystem::saveSettings;
        SetSliderValue(kMaster, s.MasterVolume);
        SetSliderValue(kEffects, s.EffectVolume);
        isCameraPanInversed = s.InverseCameraPan;
        swipeToAdvance = s.swipeToAdvance;
    }
    HideAfterStart();
}

void InGameOptions::ResetSelectionImage() {
    PlaceSelectionImage();
    ShowSelectionImage(true);
}

void InGameOptions::OnEnable() {
    currentButtonIndex = 0;
    selected = false;
    if (InGameMenu* m = menu()) TakeSlots(*m);
    ShowCheckMarks();
}

void InGameOptions::OnDisable() {
    ShowSelectionImage(false);
    // A hidden element hears no pointer exit: the pointer is over none of them now.
    hoovering = false;
    // The hide after start saves nothing and does not reset the menu. Dropping the flag sends the
    // next disable down the full path below.
    if (initialDisable) {
        initialDisable = false;
        GiveSlotsBack();  // hidden, it must not keep the menu's keys
        return;
    }
    uiDelay = false;
    if (InGameMenu* m = menu()) m->ResetMenu(true);
    // Music and full HD are not this panel's: they go back as they were stored.
    const ::SaveSettings stored = StoredSettings();
    SaveSystem::SaveSettings(SliderValue(kMaster, stored.MasterVolume), stored.MusicVolume,
                             SliderValue(kEffects, stored.EffectVolume), isCameraPanInversed, stored.fullHD,
                             swipeToAdvance);
}

void InGameOptions::Update() {
    OptionsPanel::Update();
    // The pointer state, each frame, for whoever reads debug lines.
    if (platform::Log::DebugEnabled()) platform::Log::Debug(std::string("InGameOptions hoovering ") + (hoovering ? "true" : "false"));
}

void InGameOptions::Submit(const Context& c) {
    // Only the started phase counts, so one press flips adjust mode once: the first press on a
    // slider turns it on, the second turns it off.
    if (!c.started()) return;
    if (SelectedSlider())
        selected = !selected;
    else
        ActivateSelected();
}

void InGameOptions::MoveUp(const Context& c) {
    // The flag belongs to the slider selected so far. It is cleared before the base handler runs,
    // so adjust mode cannot carry over to the next slider.
    selected = false;
    OptionsPanel::MoveUp(c);
}

void InGameOptions::MoveDown(const Context& c) {
    selected = false;
    OptionsPanel::MoveDown(c);
}

void InGameOptions::ScrollUI(const Context& c) {
    if (selected) {
        if (platform::Slider* s = SelectedSlider()) {
            const float y = c.ReadValueVector2().y;
            // A reading of 120 in a frame of 1/60 s moves the slider by 120 / 60 / 25 = 0.08, so
            // 0.5 becomes 0.58. Unscaled time is needed because the time scale is 0 while the menu
            // is open, which would make every scaled step zero.
            s->SetValue(std::clamp(s->value + y * platform::Time::unscaledDeltaTime / kWheelAdjustDivisor, 0.0f, 1.0f));
            return;
        }
    }
    OptionsPanel::ScrollUI(c);
}

void InGameOptions::buttonHover(int index) {
    // Hovering the element already selected keeps adjust mode on. The comparison comes before the
    // base handler, while the index is still the old one.
    if (index != currentButtonIndex) selected = false;
    OptionsPanel::buttonHover(index);
}

void InGameOptions::ResetSettings() {
    SaveSystem::LoadDefaultSettingValues();
    // Falls back to the built-in defaults when none were loaded. The values go into the controls
    // here; OnDisable passes them to SaveSystem when the panel closes.
    const ::SaveSettings d = SaveSystem::defaultSettings.value_or(::SaveSettings::Defaults());
    SetSliderValue(kMaster, d.MasterVolume);
    SetSliderValue(kEffects, d.EffectVolume);
    isCameraPanInversed = d.InverseCameraPan;
    MenuElements::SetShown(CameraPanButtonCheckMark.get(), isCameraPanInversed);
}

void RegisterInGameOptions() {
    ::platform::ComponentRegistry::Add(InGameOptions::Type());
    ::platform::UiHandlerRegistry::AddAll<InGameOptions>({
    {"GoBack", &InGameOptions::GoBack},
    {"CallToggleCameraPan", &InGameOptions::CallToggleCameraPan},
    {"SwipeToggle", &InGameOptions::SwipeToggle},
    {"CallResetSettings", &InGameOptions::CallResetSettings},
    {"ToggleLiveReload", &InGameOptions::ToggleLiveReload},
    {"ToggleAuthorOverlay", &InGameOptions::ToggleAuthorOverlay},
    {"ToggleSoundCaptions", &InGameOptions::ToggleSoundCaptions},
    {"OpenReading", &InGameOptions::OpenReading},
    {"CycleMotion", &InGameOptions::CycleMotion},
    {"ToggleAutoRead", &InGameOptions::ToggleAutoRead},
    {"OpenVoice", &InGameOptions::OpenVoice},
});
}
