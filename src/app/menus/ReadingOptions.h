#pragma once
// The reading panel, opened from either options panel: how the comic's words are drawn (text size, high
// contrast, the face) and whether sounds show their captions. Each choice is a reading preference, stored
// at once in its own file and in force at once. While open it borrows its options panel's input slots
// and hands them back when it closes; Back, escape or left on a button close it.
#include <string>

#include "app/menus/OptionsPanel.h"

class ReadingOptions : public OptionsPanel {
    PLATFORM_COMPONENT(ReadingOptions)
public:
    // Content: the options panel it returns to, its check marks and the text that shows the size.
    platform::Ref<platform::Object> optionsPanel;
    platform::Ref<platform::Object> highContrastCheckMark;
    platform::Ref<platform::Object> comicFontCheckMark;
    platform::Ref<platform::Object> plainFontCheckMark;
    platform::Ref<platform::Object> dyslexicFontCheckMark;
    platform::Ref<platform::Object> textSizeValue;
    // State.
    bool initialDisable = true;  // the next switch-off is the automatic hide after start

    // Button wrappers.
    void ToggleHighContrast();
    void ChooseComicFont() { ChooseFont(ReadingPreferencesFont::Comic); }
    void ChoosePlainFont() { ChooseFont(ReadingPreferencesFont::Plain); }
    void ChooseDyslexicFont() { ChooseFont(ReadingPreferencesFont::Dyslexic); }

    // Text size in percent for a slider value (the slider runs over the percentages).
    static int TextSizeFor(float sliderValue);

    void ResetSettings() override;
    MenuOwner* owner() const override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    std::vector<const platform::Object*> checkMarks() const override;

private:
    enum class ReadingPreferencesFont { Comic, Plain, Dyslexic };
    void ChooseFont(ReadingPreferencesFont font);
    void TextSizeChanged(float value);
    void ShowChoices();
    OptionsPanel* parentPanel() const;
};
