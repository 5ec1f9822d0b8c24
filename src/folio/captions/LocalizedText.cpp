#include "folio/captions/LocalizedText.h"

#include "folio/captions/Localizer.h"
#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Device.h"
#include "platform/ui/text/Text.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

const platform::ComponentType& LocalizedText::Type() {
    static const auto type = platform::ComponentType::Of<LocalizedText>("LocalizedText", {
        {"key", &LocalizedText::key},
        {"localizer", &LocalizedText::localizer},
    });
    return type;
}

void LocalizedText::Start() {
    // Scenes without a comic driver (menus, titles) choose their language here, like a chapter does.
    if (auto* l = dynamic_cast<Localizer*>(localizer.get()); l && l->requestedLanguage.empty())
        l->SetLanguage(platform::Device::systemLanguage());
    Apply();
}

void LocalizedText::LateUpdate() {
    // Only a text that follows its own words needs watching; a keyed one was set once.
    if (!key.empty()) return;
    const auto* text = GetComponent<platform::Text>();
    if (text && (!applied_ || text->text != shown_)) Apply();
}

void LocalizedText::Apply() {
    auto* text = GetComponent<platform::Text>();
    AbstractLocalizer* l = localizer.get();
    if (!text || !l) return;
    const std::string& lookup = key.empty() ? text->text : key;
    applied_ = true;
    if (lookup.empty()) {
        shown_ = text->text;
        return;
    }
    if (auto words = l->GetLocalizedText(lookup)) text->SetText(*words);
    shown_ = text->text;
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterLocalizedText() {
    ::platform::ComponentRegistry::Add(LocalizedText::Type());
}
