/*
 * Turns a menu element into the words a voice says for it. Of gathers the label by walking the
 * element's objects for texts, then tests for a slider, a switch and a choice in that order to
 * fill in role and value; Line joins the three. Nothing is kept between calls: the language comes
 * in through the lookup the caller passes, so Of and Line need the same one to agree.
 */
#include "app/voice/SpokenElement.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/menus/ButtonMenu.h"
#include "app/menus/ShellTexts.h"
#include "platform/core/Object.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Slider.h"
#include "platform/ui/widgets/Toggle.h"

namespace {

constexpr const char* kValueChild = "Value";

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// Line breaks read as spaces; runs of blanks as one.
std::string Spoken(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        const bool b = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (b) {
            // A blank is only remembered here and written before the next visible character, so
            // those at either end are dropped: "  New\n game " gives "New game".
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Letters of other scripts lie past U+00BF; punctuation, arrows and symbols (U+2000..U+2BFF) are not words.
bool HasLetterOrDigit(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (std::isalnum(c)) return true;
            ++i;
            continue;
        }
        // The lead byte gives the length of the UTF-8 sequence and its low bits start the code:
        // the arrow E2 86 92 starts at 2 and becomes 0x2192, which is no word. A stray
        // continuation byte has length 1 and stays below 0xC0, so it is passed over.
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        uint32_t code = length == 1 ? c : c & (0xFF >> (length + 1));
        for (int k = 1; k < length && i + static_cast<size_t>(k) < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        if (code >= 0xC0 && !(code >= 0x2000 && code <= 0x2BFF)) return true;
        i += static_cast<size_t>(length);
    }
    return false;
}

void CollectWords(const platform::Object& o, const platform::Object& root, std::string& out) {
    // The root is exempt from both tests: Of passes the value child itself as root, which its name
    // would otherwise silence, and an inactive element still yields its label.
    if (&o != &root && (!o.activeSelf() || o.name == kValueChild)) return;
    for (const platform::Text* t : o.GetComponents<platform::Text>()) {
        // A mark with no letter or digit (the arrow of a row that opens a panel) is drawn, not said.
        if (Blank(t->text) || !HasLetterOrDigit(t->text)) continue;
        if (!out.empty()) out += ' ';
        out += Spoken(t->text);
    }
    for (auto& child : o.children()) CollectWords(*child, root, out);
}

}  // namespace

std::string SpokenElement::LabelOf(const platform::Object& element) {
    std::string out;
    CollectWords(element, element, out);
    return out;
}

const platform::Object* SpokenElement::ValueOf(const platform::Object& element) {
    for (auto& child : element.children())
        if (child->name == kValueChild && child->GetComponentInChildren<platform::Text>(true)) return child.get();
    return nullptr;
}

std::string SpokenElement::Number(float value, const std::string& decimalPoint) {
    if (!std::isfinite(value)) return "0";
    char buf[32];
    // The point is always printed, so only zeros after it are stripped: 1.5 gives "1.5", 100 gives
    // "100." and then "100". -0.001 ends as "-0", which is said as "0".
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (const size_t dot = s.find('.'); dot != std::string::npos) s.replace(dot, 1, decimalPoint);
    return s == "-0" ? "0" : s;
}

SpokenElement SpokenElement::Of(const platform::Object& element, const ButtonMenu& menu, const Words& words) {
    SpokenElement e;
    e.label = LabelOf(element);
    if (const auto* slider = element.GetComponent<platform::Slider>()) {
        e.role = Role::Slider;
        // Sorted, so the ends may come in either order: from 0 to 1 a value of 0.6 is said as 60
        // with the percent word, while from 0.5 to 2 a value of 1.5 stays a number.
        const float lo = std::min(slider->minValue, slider->maxValue), hi = std::max(slider->minValue, slider->maxValue);
        std::string shown;
        if (const platform::Object* value = ValueOf(element)) CollectWords(*value, *value, shown);
        if (!Blank(shown))
            e.value = shown;  // what the row writes beside its track ("150 %", "240")
        else if (lo >= 0 && hi <= 1)
            e.value = std::to_string(static_cast<int>(std::nearbyint(slider->value * 100))) + " " +
                      words(SpokenTexts::kPercent);
        else
            e.value = Number(slider->value, words(SpokenTexts::kDecimalPoint)) + " " + words(SpokenTexts::kTimes);
        return e;
    }
    std::optional<bool> on;
    if (const auto* toggle = element.GetComponent<platform::Toggle>()) on = toggle->isOn;
    // The menu is asked only when the element has no Toggle; if it gives no state either, the
    // element is tested as a choice.
    if (!on) on = menu.SwitchStateOf(element);
    if (on) {
        e.role = Role::Switch;
        e.value = words(*on ? SpokenTexts::kOn : SpokenTexts::kOff);
        return e;
    }
    if (const platform::Object* value = ValueOf(element)) {
        e.role = Role::Choice;
        std::string shown;
        CollectWords(*value, *value, shown);
        e.value = shown;
        return e;
    }
    return e;
}

std::string SpokenElement::Line(const Words& words) const {
    const char* role = SpokenTexts::kButton;
    switch (this->role) {
        case Role::Button: role = SpokenTexts::kButton; break;
        case Role::Slider: role = SpokenTexts::kSlider; break;
        case Role::Switch: role = SpokenTexts::kSwitch; break;
        case Role::Choice: role = SpokenTexts::kChoice; break;
    }
    std::string out = label;
    for (const std::string& part : {words(role), value}) {
        if (Blank(part)) continue;
        if (!out.empty()) out += ", ";
        out += part;
    }
    return out;
}
