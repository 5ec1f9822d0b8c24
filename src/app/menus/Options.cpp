/*
 * Adds the render size, the window mode and the link from the music slider to the sound track to
 * what OptionsPanel provides. Start loads the stored settings into sliders and flags and then
 * hides the panel; OnEnable refreshes the marks and takes the manager's input slots; OnDisable
 * gives the menu its input back and saves. In between, the sliders and flags hold the reader's
 * changes, and OnDisable reads them from there.
 */
#include "app/menus/Options.h"

#include "app/menus/MenuElements.h"
#include "app/menus/UiManager.h"
#include "app/save/SaveSystem.h"
#include "folio/audio/SoundTrack.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Display.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/UiEvent.h"
#include "platform/ui/widgets/Slider.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& Options::Type() {
    static const auto type = [] {
        auto fields = SharedFields<Options>();
        // In the order of the panel's record: its own two check marks between the shared ones, its render
        // sizes last.
        fields.insert(fields.begin() + 3, {"FullscreenToggleCheckMark", &Options::FullscreenToggleCheckMark});
        // The positions count on the order of SharedFields. The first insertion takes index 3 and
        // moves swipeToAdanceButtonCheckMark to 4, so index 5 lands between that and UIelements.
        // Swapping the insertions, or adding a shared field among the first four, would change the
        // table's order.
        fields.insert(fields.begin() + 5, {"fullHDButtonCheckMark", &Options::fullHDButtonCheckMark});
        std::vector<platform::Field> own = {
            {"resolutionWidth", &Options::resolutionWidth},
            {"resolutionHeight", &Options::resolutionHeight},
            {"HDwidth", &Options::HDwidth},
            {"HDheight", &Options::HDheight},
            {"fullHD", &Options::fullHD},
        };
        fields.insert(fields.end(), own.begin(), own.end());
        return platform::ComponentType::Of<Options>("Options", std::move(fields));
    }();
    return type;
}

namespace {
// The three sliders, by their place among the panel's sliders.
constexpr size_t kMaster = 0, kMusic = 1, kEffects = 2;

void SetMusicVolume(float volume) {
    if (auto* track = Inkwell::Folio::SoundTrack::Instance()) track->changeVolume(volume);
}
}  // namespace

UiManager* Options::menu() const { return UiManager::instance().get(); }
MenuOwner* Options::owner() const { return menu(); }

// SwitchStateOf walks this list, so adding the two marks here is what makes their rows answer as
// switches. Either may be null; the walk passes over it.
std::vector<const platform::Object*> Options::checkMarks() const {
    auto marks = OptionsPanel::checkMarks();
    marks.push_back(FullscreenToggleCheckMark.get());
    marks.push_back(fullHDButtonCheckMark.get());
    return marks;
}

// The order matters: FindSliders fills the list that SliderAt reads, and the music listener must
// be attached before the stored volume is set, or that value would not reach the sound track.
// Without stored settings the sliders, flags and resolution stay as they are.
void Options::Start() {
    ReportContentFaults("Options");
    ListenToPointer();
    InstallSharedActions();
    fullHDAction = [this] { FullHDToggle(); };
    FindSliders();
    FollowPaceSlider();
    FollowMusicSlider();
    if (SaveSystem::saveSettings) {
        const ::SaveSettings s = *SaveSystem::saveSettings;
        // Setting the music slider already moves the music when the value changes.
        SetSliderValue(kMaster, s.MasterVolume);
        SetSliderValue(kMusic, s.MusicVolume);
        SetSliderValue(kEffects, s.EffectVolume);
        isCameraPanInversed = s.InverseCameraPan;
        fullHD = s.fullHD;
        swipeToAdvance = s.swipeToAdvance;
        const auto [w, h] = RenderSize(fullHD);
        SetResolution(w, h);
    }
    // Hiding comes last because it leads to OnDisable, which saves the sliders and flags; hidden
    // any earlier, the panel would store its initial values over the reader's. The flag tells
    // OnDisable that this is the automatic hide.
    hidingAfterStart_ = true;
    HideAfterStart();
}

void Options::FollowMusicSlider() {
    if (platform::Slider* music = SliderAt(kMusic)) music->onValueChanged.AddListener(SetMusicVolume);
}

// Example with the default sizes: fullHD on picks 1080 by 1920, which a landscape display turns
// into 1920 by 1080; off, a portrait display gets 720 by 1280.
std::pair<int, int> Options::RenderSize(bool fullHDOn) const {
    int w = fullHDOn ? HDwidth : resolutionWidth, h = fullHDOn ? HDheight : resolutionHeight;
    if (platform::Display::landscape()) std::swap(w, h);
    return {w, h};
}

void Options::SetResolution(int width, int height) {
    platform::Display::SetResolution(width, height, platform::Display::fullScreen());
    SaveSystem::InitializeDynamicResolutionBaseRes(width, height, 60);
}

void Options::FullHDToggle() {
    fullHD = !fullHD;
    MenuElements::SetShown(fullHDButtonCheckMark.get(), fullHD);
    const auto [w, h] = RenderSize(fullHD);
    SetResolution(w, h);
}

void Options::ToggleFullscreen() {
    platform::Display::ToggleFullScreen();
    StartRoutine(FullscreenCheckMarkNextFrame());
}

platform::Routine Options::FullscreenCheckMarkNextFrame() {
    // The window manager may take its time or refuse: the mark shows the mode actually in force.
    co_await platform::NextFrame();
    MenuElements::SetShown(FullscreenToggleCheckMark.get(), platform::Display::fullScreen());
}

void Options::ButtonDeselectAfterPress() {
    if (platform::EventSystem* events = platform::EventSystem::current()) events->SetSelectedGameObject(nullptr);
}

// Covers the three volumes and the camera pan; fullHD and swipeToAdvance keep their values. The
// sliders and the flag are saved later, by OnDisable.
void Options::ResetSettings() {
    SaveSystem::LoadDefaultSettingValues();
    const ::SaveSettings d = SaveSystem::defaultSettings.value_or(::SaveSettings::Defaults());
    SetSliderValue(kMaster, d.MasterVolume);
    SetSliderValue(kMusic, d.MusicVolume);
    SetSliderValue(kEffects, d.EffectVolume);
    isCameraPanInversed = d.InverseCameraPan;
    MenuElements::SetShown(CameraPanButtonCheckMark.get(), isCameraPanInversed);
    // Called directly because a slider that already stood at the default reports no change, so its
    // listener may not have run. Without a music slider the default itself is applied.
    SetMusicVolume(SliderValue(kMusic, d.MusicVolume));
}

void Options::OnEnable() {
    currentButtonIndex = 0;
    PlaceSelectionImage();
    ShowSelectionImage(true);
    if (UiManager* m = menu()) TakeSlots(*m);
    ShowCheckMarks();
    MenuElements::SetShown(FullscreenToggleCheckMark.get(), platform::Display::fullScreen());
    MenuElements::SetShown(fullHDButtonCheckMark.get(), fullHD);
}

void Options::OnDisable() {
    ShowSelectionImage(false);
    uiDelay = false;
    // A hidden element hears no pointer exit: the pointer is over none of them now.
    hoovering = false;
    // At the automatic hide the main menu's start-up check is still to come, and it places and shows its
    // own highlight; giving it back now would show the highlight on the wrong button for a few frames.
    if (UiManager* m = menu(); m && !(hidingAfterStart_ && !m->loadingDone))
        m->ResetMenu();
    else
        GiveSlotsBack();  // hidden, it must not keep the menu's keys
    // Cleared only after the branch above has read it, so that later closings take the ResetMenu
    // path.
    hidingAfterStart_ = false;
    // Supplies the volume of a missing slider, so that saving writes back what was stored.
    // Example: with only two sliders found, EffectVolume keeps its stored value.
    const ::SaveSettings stored = StoredSettings();
    SaveSystem::SaveSettings(SliderValue(kMaster, stored.MasterVolume), SliderValue(kMusic, stored.MusicVolume),
                             SliderValue(kEffects, stored.EffectVolume), isCameraPanInversed, fullHD, swipeToAdvance);
    currentButtonIndex = 0;
}

void RegisterOptions() {
    ::platform::ComponentRegistry::Add(Options::Type());
    ::platform::UiHandlerRegistry::AddAll<Options>({
    {"GoBack", &Options::GoBack},
    {"CallToggleCameraPan", &Options::CallToggleCameraPan},
    {"SwipeToggle", &Options::SwipeToggle},
    {"CallResetSettings", &Options::CallResetSettings},
    {"ToggleFullHDViaButton", &Options::ToggleFullHDViaButton},
    {"ToggleFullscreen", &Options::ToggleFullscreen},
    {"ButtonDeselectAfterPress", &Options::ButtonDeselectAfterPress},
    {"ToggleLiveReload", &Options::ToggleLiveReload},
    {"ToggleAuthorOverlay", &Options::ToggleAuthorOverlay},
    {"ToggleSoundCaptions", &Options::ToggleSoundCaptions},
    {"OpenReading", &Options::OpenReading},
    {"CycleMotion", &Options::CycleMotion},
    {"ToggleAutoRead", &Options::ToggleAutoRead},
    {"OpenVoice", &Options::OpenVoice},
});
}
