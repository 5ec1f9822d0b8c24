// What the reader's voice says of each kind of menu element: its words, its role and its value, with the
// role and value words in the reader's language.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "app/menus/ButtonMenu.h"
#include "app/menus/ShellTexts.h"
#include "app/voice/SpokenElement.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"

namespace {

// A menu whose switches are the elements named "Switch", on while their name says so.
class Menu : public ButtonMenu {
public:
    void PlayUIClick(bool) override {}
    // A name that does not begin with "Switch" gives no value, meaning the element is not a switch
    // of this menu; that differs from false, a switch that is off. rfind with position 0 is a
    // prefix test, so "Switch off" passes it and then yields false.
    std::optional<bool> SwitchStateOf(const platform::Object& element) const override {
        if (element.name.rfind("Switch", 0) != 0) return std::nullopt;
        return element.name == "Switch on";
    }
};

// Hangs a text object under the given parent and returns the text, so that a case can go on to
// hide the object it sits on.
platform::Text* Words(platform::Scene& s, platform::Object* parent, const std::string& name, const std::string& words) {
    auto* t = s.CreateObject(name, parent)->AddComponent<platform::Text>();
    t->text = words;
    return t;
}

// Holds role words, value words and the decimal sign, keyed by the SpokenTexts constants. Labels
// are left out on purpose of the lookup: a word not found here comes back unchanged, so "New game"
// reads the same in both languages.
const std::map<std::string, std::string> kFrench = {
    {SpokenTexts::kButton, "bouton"}, {SpokenTexts::kSlider, "curseur"}, {SpokenTexts::kSwitch, "interrupteur"},
    {SpokenTexts::kChoice, "choix"},  {SpokenTexts::kOn, "activé"},      {SpokenTexts::kOff, "désactivé"},
    {SpokenTexts::kPercent, "pour cent"}, {SpokenTexts::kTimes, "fois"}, {SpokenTexts::kDecimalPoint, ","}};

struct ElementCase {
    // Becomes part of the test's name through the generator at the end of the suite, so it must be
    // unique and made of letters, digits or underscores; GoogleTest rejects spaces there.
    const char* name;
    // Builds the element in the scene it is given. The scene owns the objects, so the returned
    // pointer is good only while that scene lives.
    std::function<platform::Object*(platform::Scene&)> make;
    std::string english, french;
};

class SpokenElements : public testing::TestWithParam<ElementCase> {};

TEST_P(SpokenElements, EachKindOfElementIsSaidWithItsLabelRoleAndValueInBothLanguages) {
    platform::Scene scene("Menu");
    platform::Object* element = GetParam().make(scene);
    Menu menu;
    const SpokenElement::Words english = [](const char* w) { return std::string(w); };
    const SpokenElement::Words french = [](const char* w) {
        const auto it = kFrench.find(w);
        return it == kFrench.end() ? std::string(w) : it->second;
    };
    // The language's words go in twice, to Of when the element is described and to Line when the
    // sentence is put together. Both calls must get the same ones, or the sentence could mix
    // languages.
    EXPECT_EQ(SpokenElement::Of(*element, menu, english).Line(english), GetParam().english);
    EXPECT_EQ(SpokenElement::Of(*element, menu, french).Line(french), GetParam().french);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpokenElements,
    testing::Values(
        ElementCase{"AButton",
                    [](platform::Scene& s) {
                        platform::Object* o = s.CreateObject("New");
                        o->AddComponent<platform::Button>();
                        Words(s, o, "Label", "New game");
                        return o;
                    },
                    "New game, button", "New game, bouton"},
        ElementCase{"AVolumeSliderInPercent",
                    [](platform::Scene& s) {
                        platform::Object* o = s.CreateObject("Music");
                        // The range is left at the slider's defaults, and 0.6 is said as 60
                        // percent.
                        o->AddComponent<platform::Slider>()->value = 0.6f;
                        // The line break in the label has to come out as a space, since the
                        // sentence is spoken as one line.
                        Words(s, o, "Label", "Music\nvolume");
                        return o;
                    },
                    "Music volume, slider, 60 percent", "Music volume, curseur, 60 pour cent"},
        ElementCase{"ARateSliderInTimes",
                    [](platform::Scene& s) {
                        platform::Object* o = s.CreateObject("Rate");
                        auto* slider = o->AddComponent<platform::Slider>();
                        // With this range the value itself is said, not its place between the
                        // ends: 1.5 lies halfway from 0.5 to 2.5 but is read as 1.5 times, not 50
                        // percent. The French line also shows the decimal sign changing to a
                        // comma.
                        slider->minValue = 0.5f;
                        slider->maxValue = 2.5f;
                        slider->value = 1.5f;
                        Words(s, o, "Label", "Speech rate");
                        return o;
                    },
                    "Speech rate, slider, 1.5 times", "Speech rate, curseur, 1,5 fois"},
        ElementCase{"AToggle",
                    [](platform::Scene& s) {
                        platform::Object* o = s.CreateObject("Captions");
                        // The object's name does not begin with "Switch", so Menu gives no state
                        // for it, and "on" has to come from the toggle itself.
                        o->AddComponent<platform::Toggle>()->isOn = true;
                        Words(s, o, "Label", "Sound captions");
                        return o;
                    },
                    "Sound captions, switch, on", "Sound captions, interrupteur, activé"},
        ElementCase{"AnOptionsRowWithACheckMark",
                    [](platform::Scene& s) {
                        // The name matters here: it makes Menu report a switch that is off, so an
                        // object that carries a plain button is said as a switch.
                        platform::Object* o = s.CreateObject("Switch off");
                        o->AddComponent<platform::Button>();
                        Words(s, o, "Label", "Full screen");
                        platform::Object* check = s.CreateObject("Check", o);
                        check->SetActive(false);
                        return o;
                    },
                    "Full screen, switch, off", "Full screen, interrupteur, désactivé"},
        ElementCase{"AChoiceWithItsValueApartFromItsLabel",
                    [](platform::Scene& s) {
                        platform::Object* o = s.CreateObject("Verbosity");
                        o->AddComponent<platform::Button>();
                        Words(s, o, "Label", "Voice reads");
                        // The value's text sits one level deeper, under its own "Value" object,
                        // which sets it apart from the label. "Everything" is not in kFrench, so
                        // the French line keeps it as it is.
                        Words(s, s.CreateObject("Value", o), "Text", "Everything");
                        return o;
                    },
                    "Voice reads, choice, Everything", "Voice reads, choix, Everything"},
        ElementCase{"AHiddenPartIsNotRead",
                    [](platform::Scene& s) {
                        platform::Object* o = s.CreateObject("Back");
                        o->AddComponent<platform::Button>();
                        Words(s, o, "Label", "Back");
                        // Hiding the object that holds the text is enough to keep its words out,
                        // although the element around it stays active.
                        Words(s, o, "Hint", "press escape")->object().SetActive(false);
                        return o;
                    },
                    "Back, button", "Back, bouton"},
        ElementCase{"AnElementWithoutWordsIsItsRoleAlone",
                    [](platform::Scene& s) {
                        // With no text below it the line is the bare role, without a leading comma
                        // or an empty label.
                        platform::Object* o = s.CreateObject("Icon");
                        o->AddComponent<platform::Button>();
                        return o;
                    },
                    "button", "bouton"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpokenNumbers, AreWrittenWithAtMostTwoDecimalsAndTheLanguagesPoint) {
    // Trailing zeros go, and with them the decimal sign: 1.0 becomes "1", not "1.00" or "1.".
    // Further decimals are cut to two, so 2.3333 becomes "2.33".
    EXPECT_EQ(SpokenElement::Number(1.0f, "."), "1");
    EXPECT_EQ(SpokenElement::Number(1.25f, ","), "1,25");
    EXPECT_EQ(SpokenElement::Number(0.5f, "."), "0.5");
    EXPECT_EQ(SpokenElement::Number(2.3333f, "."), "2.33");
}

}  // namespace
