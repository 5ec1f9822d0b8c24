// What one use of a key lacks across a comic's language files, and how bad that is: the text the reader
// falls back to decides between a warning (something readable still shows) and an error (nothing does).
#include "folio/captions/TranslationCheck.h"

#include <gtest/gtest.h>

using namespace Inkwell::Folio;

namespace {

// Builds the three files in the order in which findings must come. German defaults to an unrelated
// key, so a call with two arguments means that German has no "k".
std::vector<LanguageTexts> Languages(LocaleTexts english, LocaleTexts french, LocaleTexts german = {{"x", "x"}}) {
    return {{"English", "locale/English.yaml", std::move(english)},
            {"French", "locale/French.yaml", std::move(french)},
            {"German", "locale/German.yaml", std::move(german)}};
}

// A part of the message that must occur in it, and whether the finding is a warning (true) or an
// error (false).
struct Expected {
    std::string fragment;
    bool warning;
};

struct CoverageCase {
    const char* name;
    std::vector<LanguageTexts> languages;
    // Name of the default language. It need not have a file: "Dutch" is in no list, and English is
    // then reported as just another language lacking the key.
    std::string fallback;
    TextUse use;
    std::vector<Expected> findings;  // in order
};

TEST(TranslationCoverage, EachLanguageWithoutTheKeyIsNamedAndOnlyALostTextIsAnError) {
    // The same key in three uses. The second value is the text's own words, shown when no language
    // file helps; the third is true where a missing text leaves an empty balloon. So caption ends
    // in an empty balloon, label still shows "Kites", and emptyLabel shows nothing.
    const TextUse caption{"k", "", true};
    const TextUse label{"k", "Kites", false};
    const TextUse emptyLabel{"k", "", false};
    // The level follows what the reader ends up seeing. French lacking "k" while English has
    // "Storm" is a warning; English lacking it is an error for a caption, even though French has
    // it, yet a warning for the label. A key that no file has gives one finding, not three.
    const CoverageCase cases[] = {
        {"every language has it", Languages({{"k", "a"}}, {{"k", "b"}}, {{"k", "c"}}), "English", caption, {}},
        {"one language lacks it: the default's text shows",
         Languages({{"k", "Storm"}}, {}, {{"k", "Sturm"}}), "English", caption,
         {{"locale/French.yaml has no \"k\"; the reader shows the English text (\"Storm\")", true}}},
        {"two lack it: one finding each, in file order", Languages({{"k", "Storm"}}, {}), "English", caption,
         {{"locale/French.yaml has no", true}, {"locale/German.yaml has no", true}}},
        {"the default lacks it: its readers see an empty balloon", Languages({}, {{"k", "b"}}, {{"k", "c"}}),
         "English", caption,
         {{"locale/English.yaml has no \"k\", and English is the default language: readers of it and of every language "
           "without the key see an empty squashed balloon (locale/French.yaml has it)",
           false}}},
        {"the default lacks it but a label keeps its own words", Languages({}, {{"k", "b"}}, {{"k", "c"}}), "English",
         label, {{"see \"Kites\" as written", true}}},
        {"the default and another lack it", Languages({}, {{"k", "b"}}), "English", caption,
         {{"locale/English.yaml has no \"k\", and English is the default", false},
          {"locale/German.yaml has no \"k\", nor has the default language (English): readers of German see an empty "
           "squashed balloon",
           false}}},
        {"a default language without a file of its own", Languages({}, {{"k", "b"}}, {{"k", "c"}}), "Dutch", caption,
         {{"locale/English.yaml has no \"k\", nor has the default language (Dutch)", false}}},
        {"no language has it: one finding with the nearest key", Languages({{"kk", "a"}}, {}), "English", caption,
         {{"got \"k\" (no language has it, did you mean kk?): the reader shows an empty squashed balloon; add `k: "
           "\"...\"` to locale/English.yaml, locale/French.yaml and locale/German.yaml",
           false}}},
        {"no language has a label's key: its own words show", Languages({}, {}), "English", label,
         {{"the reader shows \"Kites\" as written", true}}},
        {"no language has an empty label's key: nothing shows", Languages({}, {}), "English", emptyLabel,
         {{"the reader shows an empty text", false}}},
        {"no language files at all", {}, "English", caption, {}},
    };
    for (const CoverageCase& c : cases) {
        const auto found = CoverageFindings(c.languages, c.fallback, c.use);
        ASSERT_EQ(found.size(), c.findings.size()) << c.name;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_NE(found[i].message.find(c.findings[i].fragment), std::string::npos)
                << c.name << ": " << found[i].message;
            EXPECT_EQ(found[i].warning, c.findings[i].warning) << c.name << ": " << found[i].message;
        }
    }
}

TEST(TranslationCoverage, ALongFallbackTextIsCutBetweenCharacters) {
    // 36 plain bytes, then a character of two bytes across the 37-byte cut.
    const std::string english = "Pendant soixante ans, le grand-pere \xc3\xa8 tout le jour, des cerfs-volants";
    // German has the key, so the one finding is French falling back to the long English text.
    const auto found = CoverageFindings(Languages({{"k", english}}, {}, {{"k", "x"}}), "English", {"k", "", true});
    ASSERT_EQ(found.size(), 1u);
    // Cutting at byte 37 would keep half of the accented letter, so the cut moves back to byte 36,
    // after the space, and the dots follow.
    EXPECT_NE(found[0].message.find("(\"Pendant soixante ans, le grand-pere ...\")"), std::string::npos)
        << found[0].message;
}

}  // namespace
