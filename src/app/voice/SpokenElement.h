#pragma once
// What the reader's voice says of a menu element that takes the focus: the words it shows (its label), what
// kind of element it is (its role) and, for sliders, switches and choices, its value:
//   "New game, button"   "Music volume, slider, 60 percent"   "Sound captions, switch, off"
//   "Speech rate, slider, 1.5 times"   "Voice reads, choice, everything"
// Roles, by what the element is:
//   - a Slider: its value in percent when it runs 0..1 (a volume), else the number and "times" (a rate);
//   - a Toggle, or an element its menu says is a switch (an options row with a check mark): on or off;
//   - an element with a child "Value" that holds a Text: a choice, whose value is that text's words;
//   - anything else (a Button): a button.
// The role and value words are the reader's own (SpokenTexts), in the reader's language.
#include <functional>
#include <string>

class ButtonMenu;

namespace platform {
class Object;
}

struct SpokenElement {
    enum class Role { Button, Slider, Switch, Choice };
    Role role = Role::Button;
    std::string label;
    std::string value;  // in words; empty for a button

    // Looks up one of the reader's own words (a SpokenTexts key) in the reader's language.
    using Words = std::function<std::string(const char* english)>;

    static SpokenElement Of(const platform::Object& element, const ButtonMenu& menu, const Words& words);
    // "label, role, value", without the parts that are empty.
    std::string Line(const Words& words) const;

    // The words an element shows, in order, its value's text left out; empty when it shows none.
    static std::string LabelOf(const platform::Object& element);
    // A number as said aloud: at most two decimals, none when whole, with the language's decimal point.
    static std::string Number(float value, const std::string& decimalPoint);
    // The child holding a choice's value, or null.
    static const platform::Object* ValueOf(const platform::Object& element);
};
