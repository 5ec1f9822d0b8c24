#pragma once
// `folio validate` over the comic's translations: every text a reader sees through a localizer has words
// in every language file, and every key of a language file is used. A use is a caption state's `text`, a
// LocalizedText's `key` (without a key, its text's own words), and each text the program writes into a
// text element itself (a dialog's question), which the layer that writes it lists here.
#include <string>
#include <vector>

#include "folio/captions/LocaleFile.h"

namespace platform {
class Object;
class Scene;
}  // namespace platform

namespace Inkwell::Folio {

// The text elements of `scene` that the program writes its texts into.
using ProgramTextFinder = void (*)(const platform::Scene& scene, std::vector<const platform::Object*>& elements);

class ProgramTexts {
public:
    // `texts`: every text the program writes (each its own locale key); `finder`: where in a scene.
    static bool Add(const std::vector<std::string>& texts, ProgramTextFinder finder);
    // Every text registered, in order.
    static std::vector<std::string> All();
    // The elements of `scene` each registration writes into, with that registration's texts.
    struct Target {
        const platform::Object* element;
        const std::vector<std::string>* texts;
    };
    static std::vector<Target> In(const platform::Scene& scene);
};

// One language file of a localizer's folder.
struct LanguageTexts {
    std::string language;  // "French"
    std::string file;      // "locale/French.yaml", as messages name it
    LocaleTexts texts;
};

// One place where a key is looked up, and what the reader shows when no language answers it.
struct TextUse {
    std::string key;
    std::string words;     // shown when no language has the key (empty: nothing is)
    bool balloon = false;  // a caption: nothing shows as an empty balloon
};

struct TranslationFinding {
    std::string message;
    bool warning = true;
};

// What a use lacks: one finding per language file without its key, or a single one when none has it.
// `fallback` is the default language, whose text the reader shows where another language has none.
std::vector<TranslationFinding> CoverageFindings(const std::vector<LanguageTexts>& languages,
                                                 const std::string& fallback, const TextUse& use);

}  // namespace Inkwell::Folio
