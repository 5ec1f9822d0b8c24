// Every element a menu's keys can reach must show words: the reader's voice reads an element by the words
// it shows (SpokenElement), so one without any is heard as "button" alone. An image button is given
// its words by a Text under it (a hidden one, colour alpha 0, is read but not seen).
#include <string>

#include "app/RegisterTypes.h"
#include "app/menus/ButtonMenu.h"
#include "app/voice/SpokenElement.h"
#include "folio/captions/LocalizedText.h"
#include "platform/content/SceneChecks.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"

namespace {

bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// Words that show once the element is localized: its own, or a locale key that gives them.
bool ShowsWords(const platform::Object& element) {
    if (!Blank(SpokenElement::LabelOf(element))) return true;
    std::vector<Inkwell::Folio::LocalizedText*> keyed;
    element.GetComponentsInChildren(keyed, true);
    for (const auto* t : keyed)
        if (!t->key.empty()) return true;
    return false;
}

void CheckMenuLabels(const platform::Scene& scene, platform::ContentReport& report) {
    for (const ButtonMenu* menu : scene.FindComponents<ButtonMenu>(true)) {
        const platform::ComponentType* type = menu->type();
        if (!type) continue;
        if (menu->writesItsRows()) continue;
        // The options panels name their list UIelements, the other menus buttons.
        const std::string list = type->fields().Find("UIelements") ? "UIelements" : "buttons";
        for (size_t i = 0; i < menu->buttons.size(); ++i) {
            const platform::Object* element = menu->buttons[i].get();
            if (!element || ShowsWords(*element)) continue;
            report.Warning(*menu, list + "[" + std::to_string(i) + "]",
                           "expected the element " + element->path() +
                               " to show words, which the reader's voice reads when the keys reach it, got none "
                               "(it is heard as its role alone): add a child with `Text: { text: ... }` naming "
                               "what it does (give the Text `color: [1, 1, 1, 0]` to keep an image button's look)");
        }
    }
}

}  // namespace

void RegisterMenuLabelCheck() { ::platform::SceneChecks::Add(CheckMenuLabels); }
