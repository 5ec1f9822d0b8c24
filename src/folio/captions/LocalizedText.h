#pragma once
// Shows a menu, title or dialog text in the reader's language: the text on the same object is replaced by
// the localizer's text for `key`. With no key the text's own words are looked up, whenever they change,
// so a text the program writes (a dialog's question) is translated too. A text no language knows stays
// as it is.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

namespace Inkwell::Folio {

class AbstractLocalizer;

class LocalizedText : public platform::Component {
    PLATFORM_COMPONENT(LocalizedText)
public:
    // Authored: the locale key, or empty to look up the text's own words.
    std::string key;
    // Authored: the object whose localizer answers.
    platform::Ref<AbstractLocalizer> localizer;

    void Start() override;
    void LateUpdate() override;

private:
    void Apply();
    // The text last written here, so that a text written by someone else is noticed.
    std::string shown_;
    bool applied_ = false;
};

}  // namespace Inkwell::Folio
