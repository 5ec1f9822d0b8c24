/*
 * Lets the reader set text size, contrast and font, and writes each choice to the shared reading
 * preferences. A change copies the current preferences, alters one value and stores the copy; the
 * display is then brought up to date from what is in force. The panel lives on top of an options
 * panel: OnEnable takes the owner's input slots, and OnDisable either resumes the parent or gives
 * the slots back. The initialDisable flag keeps the automatic hide after Start from being taken
 * for a real close.
 */
#include "app/menus/ReadingOptions.h"

#include <cmath>

#include "app/menus/InGameOptions.h"
#include "app/menus/MenuElements.h"
#include "app/menus/Options.h"
#include "app/save/ReadingPreferences.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/events/UiEvent.h"
#include "platform/ui/widgets/Slider.h"
#include "app/RegisterTypes.h"

const platform::ComponentType& ReadingOptions::Type() {
    static const auto type = [] {
        auto fields = SharedFields<ReadingOptions>();
        std::vector<platform::Field> own = {
            {"optionsPanel", &ReadingOptions::optionsPanel},
            {"highContrastCheckMark", &ReadingOptions::highContrastCheckMark},
            {"comicFontCheckMark", &ReadingOptions::comicFontCheckMark},
            {"plainFontCheckMark", &ReadingOptions::plainFontCheckMark},
            {"dyslexicFontCheckMark", &ReadingOptions::dyslexicFontCheckMark},
            {"textSizeValue", &ReadingOptions::textSizeValue},
            {"initialDisable", &ReadingOptions::initialDisable, platform::FieldRole::Output},
        };
        fields.insert(fields.end(), own.begin(), own.end());
        return platform::ComponentType::Of<ReadingOptions>("ReadingOptions", std::move(fields));
    }();
    return type;
}

namespace {
constexpr size_t kTextSize = 0;
}  // namespace

// The parent may be either kind of options panel, so both types are tried on the same object,
// Options first. The result is null if the reference is unset or the object carries neither.
OptionsPanel* ReadingOptions::parentPanel() const {
    platform::Object* o = optionsPanel.get();
    if (!o) return nullptr;
    if (auto* p = o->GetComponent<Options>()) return p;
    return o->GetComponent<InGameOptions>();
}

MenuOwner* ReadingOptions::owner() const {
    const OptionsPanel* p = parentPanel();
    return p ? p->owner() : nullptr;
}

int ReadingOptions::TextSizeFor(float sliderValue) { return ReadingPreferences::NearestTextSize(sliderValue); }

void ReadingOptions::Start() {
    ReportContentFaults("ReadingOptions");
    ListenToPointer();
    InstallSharedActions();
    FindSliders();
    if (platform::Slider* size = SliderAt(kTextSize)) {
        // Set before the listener is added, so loading the stored size does not run
        // TextSizeChanged.
        size->SetValue(static_cast<float>(ReadingPreferences::Current().textSize));
        const platform::Ref<ReadingOptions> self(this);
        size->onValueChanged.AddListener([self](float v) {
            if (ReadingOptions* panel = self.get()) panel->TextSizeChanged(v);
        });
    }
    HideAfterStart();
}

void ReadingOptions::TextSizeChanged(float value) {
    // A drag lands between the steps: the slider settles on the nearest one.
    const int size = TextSizeFor(value);
    // Takes two passes when the value lies between steps. If 107 settles on 100, the first pass
    // only moves the slider and stores nothing; the second arrives with 100, finds slider and size
    // equal, and goes on to store it.
    if (platform::Slider* s = SliderAt(kTextSize); s && s->value != static_cast<float>(size)) {
        s->SetValue(static_cast<float>(size));
        return;  // the settled value comes back here
    }
    ReadingPreferences p = ReadingPreferences::Current();
    // A size already in force is not stored again, but the text below is still written.
    if (p.textSize != size) {
        p.textSize = size;
        ReadingPreferences::Store(p);
    }
    MenuElements::SetText(textSizeValue.get(), std::to_string(size) + " %");
}

void ReadingOptions::ToggleHighContrast() {
    // Works on a copy of the current preferences, so storing it keeps the other choices.
    ReadingPreferences p = ReadingPreferences::Current();
    p.highContrast = !p.highContrast;
    ReadingPreferences::Store(p);
    ShowChoices();
}

// The font is a single value, so choosing one replaces the last, and ShowChoices leaves at most
// one of the three font marks shown.
void ReadingOptions::ChooseFont(ReadingPreferencesFont font) {
    ReadingPreferences p = ReadingPreferences::Current();
    p.font = font == ReadingPreferencesFont::Plain      ? ReadingPreferences::kPlainFont
             : font == ReadingPreferencesFont::Dyslexic ? ReadingPreferences::kDyslexicFont
                                                        : ReadingPreferences::kComicFont;
    ReadingPreferences::Store(p);
    ShowChoices();
}

// Stores a default-constructed set, which resets every preference in it and not only the text
// size. The slider then takes its value from Current(), so it shows what is in force after the
// store.
void ReadingOptions::ResetSettings() {
    ReadingPreferences::Store(ReadingPreferences{});
    SetSliderValue(kTextSize, static_cast<float>(ReadingPreferences::Current().textSize));
    ShowChoices();
}

// Draws from the current preferences and not from the button just pressed, so the marks cannot
// drift from what is in force. A font value that matches none of the three shows no font mark.
void ReadingOptions::ShowChoices() {
    const ReadingPreferences& p = ReadingPreferences::Current();
    MenuElements::SetShown(soundCaptionsCheckMark.get(), p.soundCaptions);
    MenuElements::SetShown(highContrastCheckMark.get(), p.highContrast);
    MenuElements::SetShown(comicFontCheckMark.get(), p.font == ReadingPreferences::kComicFont);
    MenuElements::SetShown(plainFontCheckMark.get(), p.font == ReadingPreferences::kPlainFont);
    MenuElements::SetShown(dyslexicFontCheckMark.get(), p.font == ReadingPreferences::kDyslexicFont);
    MenuElements::SetText(textSizeValue.get(), std::to_string(p.textSize) + " %");
    ShowMotion();
}

std::vector<const platform::Object*> ReadingOptions::checkMarks() const {
    return {soundCaptionsCheckMark.get(), highContrastCheckMark.get(), comicFontCheckMark.get(),
            plainFontCheckMark.get(), dyslexicFontCheckMark.get()};
}

void ReadingOptions::OnEnable() {
    currentButtonIndex = 0;
    PlaceSelectionImage();
    ShowSelectionImage(true);
    // Without a parent panel there is no owner, and the panel opens without taking any slots.
    if (MenuOwner* o = owner()) TakeSlots(*o);
    // Slider and marks are read afresh at each opening, so they match the preferences even if
    // those changed while the panel was closed.
    SetSliderValue(kTextSize, static_cast<float>(ReadingPreferences::Current().textSize));
    ShowChoices();
}

void ReadingOptions::OnDisable() {
    ShowSelectionImage(false);
    // A hidden element hears no pointer exit: the pointer is over none of them now.
    hoovering = false;
    uiDelay = false;
    // The hide after Start is not the reader going back, so the parent must not resume; the slots
    // taken in OnEnable are simply returned. Clearing the flag makes the next switch-off count as
    // a real close.
    if (initialDisable) {
        initialDisable = false;
        GiveSlotsBack();
        return;
    }
    OptionsPanel* parent = parentPanel();
    // An active parent means the reader went back to it, so it takes over again. If it is inactive
    // or missing there is nothing to return to, and only the slots are handed back.
    if (parent && parent->object().activeInHierarchy())
        parent->ResumeFromSubPanel();
    else
        GiveSlotsBack();
}

void ReadingOptions::Update() {
    OptionsPanel::Update();
    // Its options panel closed under it (the in-comic menu button): the reading panel goes with it.
    const OptionsPanel* parent = parentPanel();
    // The initialDisable test leaves the first hide to the one arranged in Start. After that, an
    // inactive parent closes this panel, and OnDisable then finds the parent inactive and does not
    // resume it.
    if (!initialDisable && parent && !parent->object().activeInHierarchy()) Close();
}

void RegisterReadingOptions() {
    ::platform::ComponentRegistry::Add(ReadingOptions::Type());
    ::platform::UiHandlerRegistry::AddAll<ReadingOptions>({
        {"GoBack", &ReadingOptions::GoBack},
        {"ToggleSoundCaptions", &ReadingOptions::ToggleSoundCaptions},
        {"ToggleHighContrast", &ReadingOptions::ToggleHighContrast},
        {"ChooseComicFont", &ReadingOptions::ChooseComicFont},
        {"ChoosePlainFont", &ReadingOptions::ChoosePlainFont},
        {"ChooseDyslexicFont", &ReadingOptions::ChooseDyslexicFont},
        {"CycleMotion", &ReadingOptions::CycleMotion},
        {"OpenVoice", &ReadingOptions::OpenVoice},
    });
}
