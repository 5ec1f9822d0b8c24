#pragma once
// The "Read aloud" panel, opened from a row of either options panel and shown over it: how the reader likes
// to be read to, kept in the reading preferences and stored as each changes (self-voicing, what
// the voice reads, its rate and its volume). It borrows the owner's keys from the options panel under it
// and hands them back to that panel when it closes; it closes with that panel too.
#include "app/menus/OptionsPanel.h"

struct ReadingPreferences;

class VoiceOptions : public OptionsPanel {
    PLATFORM_COMPONENT(VoiceOptions)
public:
    // Content.
    platform::Ref<platform::Object> parentPanel;    // the options panel this one opens over
    platform::Ref<platform::Object> voicingCheckMark;
    platform::Ref<platform::Object> verbosityText;  // the text that shows what the voice reads
    platform::Ref<platform::Slider> rateSlider;     // the speech rate, SpeechVoice::kMinRate..kMaxRate
    platform::Ref<platform::Slider> volumeSlider;   // the speech volume, 0..1

    VoiceOptions() { SliderSteps = 0.1f; }

    // Button handlers.
    void ToggleVoicing();
    // The next of ReadingPreferences::kVerbosities, after the last the first.
    void CycleVerbosity();

    // The reading preferences back to their defaults.
    void ResetSettings() override;
    MenuOwner* owner() const override;
    std::vector<const platform::Object*> checkMarks() const override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    OptionsPanel* parent() const;
    // Shows what `p` says: the check marks, the choice's words and the sliders.
    void Show(const ReadingPreferences& p);
    void StoreSliders();
    bool showing_ = false;  // Show is setting the sliders: their changes are not the reader's
};
