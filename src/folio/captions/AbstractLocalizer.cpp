/*
 * Registers the base localizer as a component and gives its pass-through behaviour, which derived
 * localizers override.
 */
#include "folio/captions/AbstractLocalizer.h"

#include "platform/reflect/Registry.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

const platform::ComponentType& AbstractLocalizer::Type() {
    static const auto type = platform::ComponentType::Of<AbstractLocalizer>("AbstractLocalizer", {});
    return type;
}

void AbstractLocalizer::SetLanguage(const std::string&) {}

// The result always holds a value here, even for an empty key, so captions can carry literal text.
std::optional<std::string> AbstractLocalizer::GetLocalizedText(const std::string& key) { return key; }

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterAbstractLocalizer() {
    ::platform::ComponentRegistry::Add(AbstractLocalizer::Type());
}
