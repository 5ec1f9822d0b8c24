#pragma once
// Text lookup for captions. The base speaks every language: it ignores the language and gives each key
// back unchanged. A localizer that knows no text for a key gives none.
#include <optional>
#include <string>

#include "platform/core/Component.h"

namespace Inkwell::Folio {

class AbstractLocalizer : public platform::Component {
    PLATFORM_COMPONENT(AbstractLocalizer)
public:
    virtual void SetLanguage(const std::string& language);
    virtual std::optional<std::string> GetLocalizedText(const std::string& key);
};

}  // namespace Inkwell::Folio
