#pragma once
// The comic's localizer: caption texts per language from locale/<Language>.yaml. A key missing in the
// chosen language falls back to the comic's default language (comic.yaml `defaultLanguage`); only a key
// that neither knows gives none.
#include <string>
#include <vector>

#include "folio/captions/AbstractLocalizer.h"
#include "folio/captions/LocaleFile.h"

namespace Inkwell::Folio {

class Localizer : public AbstractLocalizer {
    PLATFORM_COMPONENT(Localizer)
public:
    // Authored: the folder of the locale files, relative to the comic folder.
    std::string folder = "locale";
    // Authored: the fallback language; empty takes the comic's default language.
    std::string defaultLanguage;
    // Output: the language asked for last, and the one whose texts answer first.
    std::string requestedLanguage;
    std::string language;

    void SetLanguage(const std::string& name) override;
    std::optional<std::string> GetLocalizedText(const std::string& key) override;

    // The fallback language in force (this component's, else the comic's, else English).
    std::string fallbackLanguage() const;
    // Content errors met while reading locale files, in the order read.
    const std::vector<platform::ContentError>& errors() const { return errors_; }
    // Forgets which locale findings were logged (each is logged once a run).
    static void ResetState();

private:
    // Reads folder/<name>.yaml into `texts`; false when there is no such file.
    bool LoadLanguage(const std::string& name, LocaleTexts& texts);
    void EnsureFallbackLoaded();

    LocaleTexts chosen_;
    LocaleTexts fallback_;
    std::string fallbackLoadedFor_;
    bool fallbackLoaded_ = false;
    std::vector<platform::ContentError> errors_;
};

}  // namespace Inkwell::Folio
