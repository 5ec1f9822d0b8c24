/*
 * Covers locale reading in two layers: ParseLocaleText on text held in memory, and Localizer on
 * files in a temporary comic. The parser tests show that entries around a bad one still load and
 * that errors carry file, line and column. In the comic, SetLanguage picks a file by language name
 * inside the component's folder, and GetLocalizedText answers from the chosen language, then the
 * default, then with nothing. Further tests check that names and links cannot lead a read out of
 * the comic.
 */
#include "folio/captions/Localizer.h"

#include <gtest/gtest.h>

#include "FolioRun.h"
#include "platform/base/Log.h"
#include "platform/content/Comic.h"
#include "platform/core/Scene.h"

using namespace Inkwell::Folio;
using support_test::ComicWriter;
using support_test::TempDir;

namespace {

TEST(AbstractLocalizer, GivesEveryKeyBackWhateverTheLanguage) {
    platform::Scene scene("Test");
    auto* l = scene.CreateObject("L")->AddComponent<AbstractLocalizer>();
    l->SetLanguage("French");
    EXPECT_EQ(l->GetLocalizedText("Hello world."), "Hello world.");
    EXPECT_EQ(l->GetLocalizedText(""), "");
}

// One YAML text with the entries and errors it must give. Both lists are compared in size too, so
// an extra entry or error fails the case.
struct LocaleCase {
    const char* name;
    const char* text;
    std::vector<std::pair<std::string, std::string>> loaded;
    std::vector<std::string> errors;  // "LINE: field: part of the message"
};

TEST(LocaleFile, ReadsKeyToTextAndNamesLineAndKeyOfWhatItCannotRead) {
    const LocaleCase cases[] = {
        {"plain texts, UTF-8 kept", "greeting: \"Ahoy!\"\nnight: \"Nuit d\xc3\xa9j\xc3\xa0 \xe2\x80\x94 \xe2\x80\x9cvite\xe2\x80\x9d\"\n",
         {{"greeting", "Ahoy!"}, {"night", "Nuit d\xc3\xa9j\xc3\xa0 \xe2\x80\x94 \xe2\x80\x9cvite\xe2\x80\x9d"}}, {}},
        {"numbers are texts too", "count: 42\n", {{"count", "42"}}, {}},
        {"empty text is a text", "quiet: \"\"\n", {{"quiet", ""}}, {}},
        {"a list is not a text", "a: ok\nb: [1, 2]\n", {{"a", "ok"}}, {"2: b: expected a text, got a list"}},
        {"nothing is not a text", "a:\nb: ok\n", {{"b", "ok"}}, {"1: a: expected a text, got nothing"}},
        {"a key that is not a word", "? [x, y]\n: text\nc: ok\n", {{"c", "ok"}}, {"1: expected a text key"}},
        // A line that breaks the YAML costs its own entry only; the others load.
        {"a key given twice keeps the first", "a: one\na: two\nb: ok\n", {{"a", "one"}, {"b", "ok"}},
         {"2: a: expected each key once, got \"a\" again (first on line 1)"}},
        {"not a mapping", "- a\n- b\n", {}, {"1: expected a mapping of text keys"}},
        {"an unclosed quote", "a: \"unclosed\nb: c\n", {{"b", "c"}}, {"1: expected valid YAML"}},
        {"a line without a colon", "a: ok\nbad line here\nb: fine\n", {{"a", "ok"}, {"b", "fine"}},
         {"2: expected `key: \"text\"`, got \"bad line here\" (no colon after a key)"}},
        {"a quoted text over two lines stays whole beside a bad line", "a: \"one\ntwo\"\nbad: [\nb: ok\n",
         {{"a", "one two"}, {"b", "ok"}}, {"3: expected valid YAML"}},
        {"a wrongly indented key", "a: ok\n  b: no\nc: ok\n", {{"c", "ok"}}, {"2: expected valid YAML"}},
        {"comments and a bad line", "# texts\na: ok # greeting\n\n# the next is wrong\nb \"x\"\nc: ok\n",
         {{"a", "ok"}, {"c", "ok"}}, {"5: expected `key: \"text\"`"}},
        {"an empty file", "", {}, {}},
    };
    for (const LocaleCase& c : cases) {
        LocaleTexts texts;
        std::vector<platform::ContentError> errors;
        // The path is a label for the errors here; the text comes from memory and no comic is
        // open.
        ParseLocaleText(c.text, "locale/French.yaml", texts, errors);
        EXPECT_EQ(texts.size(), c.loaded.size()) << c.name;
        for (auto& [key, value] : c.loaded) {
            auto it = texts.find(key);
            ASSERT_NE(it, texts.end()) << c.name << ": " << key;
            EXPECT_EQ(it->second, value) << c.name;
        }
        ASSERT_EQ(errors.size(), c.errors.size()) << c.name;
        for (size_t i = 0; i < errors.size(); ++i) {
            EXPECT_EQ(errors[i].file, "locale/French.yaml") << c.name;
            const std::string line = errors[i].ToString();
            const std::string want = c.errors[i];
            const std::string wantLine = want.substr(0, want.find(':'));
            EXPECT_EQ(std::to_string(errors[i].line), wantLine) << c.name << ": " << line;
            EXPECT_NE(line.find(want.substr(want.find(':') + 2)), std::string::npos) << c.name << ": " << line;
        }
    }
}

TEST(LocaleFile, OneBadLineAmongThousandsCostsOnlyItsEntry) {
    std::string text;
    for (int i = 1; i <= 3000; ++i) text += i == 1500 ? "k1500 \"no colon\"\n" : "k" + std::to_string(i) + ": \"text " + std::to_string(i) + "\"\n";
    LocaleTexts texts;
    LocaleMarks marks;
    std::vector<platform::ContentError> errors;
    ParseLocaleText(text, "locale/French.yaml", texts, errors, &marks);
    EXPECT_EQ(texts.size(), 2999u);
    EXPECT_EQ(texts["k2999"], "text 2999");
    EXPECT_EQ(texts.count("k1500"), 0u);
    EXPECT_EQ(marks["k2999"].line, 2999);
    EXPECT_EQ(marks["k1501"].column, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 1500);
}

TEST(LocaleFile, ATextLongerThanTheLimitIsRefusedAtItsPlaceAndTheOthersLoad) {
    // One character below the limit of 4096, so each case adds what decides it: "b" or one
    // accented letter makes 4096 and loads, two more characters make 4097 and are refused. With
    // one accented letter the text has 4097 bytes, which shows that bytes are not counted.
    const std::string most(kMaxLocaleTextCharacters - 1, 'a');
    struct Case {
        std::string text;
        bool loads;
    };
    // Characters, not bytes: an accented letter is two bytes and one character.
    const Case cases[] = {
        {most + "b", true},
        {most + "\xc3\xa9", true},
        {most + "bc", false},
        {most + "\xc3\xa9\xc3\xa9", false},
    };
    for (const Case& c : cases) {
        LocaleTexts texts;
        std::vector<platform::ContentError> errors;
        ParseLocaleText("short: \"ok\"\nlong: \"" + c.text + "\"\n", "locale/French.yaml", texts, errors);
        EXPECT_EQ(texts.count("short"), 1u);
        EXPECT_EQ(texts.count("long"), c.loads ? 1u : 0u) << c.text.size();
        ASSERT_EQ(errors.size(), c.loads ? 0u : 1u);
        if (!c.loads) {
            EXPECT_EQ(errors[0].ToString().substr(0, 24), "locale/French.yaml:2:7: ") << errors[0].ToString().substr(0, 200);
            EXPECT_NE(errors[0].message.find("at most 4096 characters, got 4097"), std::string::npos) << errors[0].message;
        }
    }
}

TEST(LocaleFile, PastTenBadLinesOneMoreLineCountsTheRest) {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += i % 2 ? "bad line " + std::to_string(i) + "\n" : "k" + std::to_string(i) + ": ok\n";
    LocaleTexts texts;
    std::vector<platform::ContentError> errors;
    ParseLocaleText(text, "locale/French.yaml", texts, errors);
    EXPECT_EQ(texts.size(), 15u);
    ASSERT_EQ(errors.size(), 11u);
    EXPECT_EQ(errors[9].line, 19);
    EXPECT_NE(errors[10].message.find("and 5 more entries that do not read"), std::string::npos) << errors[10].message;
}

TEST(LocaleFile, LanguageNamesThatCouldBecomePathsAreRefused) {
    for (const char* ok : {"English", "French", "SerboCroatian", "pt-BR", "zh_Hans"}) EXPECT_TRUE(IsPlainLanguageName(ok)) << ok;
    // The dot is refused as well as the slash, so a name cannot bring its own extension or climb
    // out of the folder.
    for (const char* bad : {"", "../secrets", "a/b", "..", "French.yaml", "C:", "Fr ench", "\xc3\xa9"})
        EXPECT_FALSE(IsPlainLanguageName(bad)) << bad;
    EXPECT_FALSE(IsPlainLanguageName(std::string(65, 'a')));
}

// A comic with English as default, a French file lacking one key and a Broken file with one bad
// entry. secret.yaml lies beside the locale folder, where a language name with ".." would reach
// it.
class LocalizerInComic : public ::testing::Test {
protected:
    void SetUp() override {
        ComicWriter comic(dir.path());
        comic.Comic("S", "defaultLanguage: English\n")
            .Scene("S", "objects: []\n")
            .File("locale/English.yaml", "hello: Hello\nbye: Goodbye\nonly.english: Lighthouse\n")
            .File("locale/French.yaml", "hello: Bonjour\nbye: Au revoir\n")
            .File("locale/Broken.yaml", "hello: [x]\nbye: Tschüss\n")
            .File("secret.yaml", "hello: leaked\n");
        std::string error;
        ASSERT_TRUE(platform::Comic::Open(dir.path(), error, false)) << error;
        localizer = scene.CreateObject("L")->AddComponent<Localizer>();
    }
    void TearDown() override { platform::Comic::Close(); }

    TempDir dir;
    platform::Scene scene{"Test"};
    Localizer* localizer = nullptr;
};

TEST_F(LocalizerInComic, ChosenLanguageFirstThenTheDefaultThenNone) {
    localizer->SetLanguage("French");
    EXPECT_EQ(localizer->language, "French");
    EXPECT_EQ(localizer->GetLocalizedText("hello"), "Bonjour");
    EXPECT_EQ(localizer->GetLocalizedText("only.english"), "Lighthouse");
    EXPECT_EQ(localizer->GetLocalizedText("nowhere"), std::nullopt);
}

TEST_F(LocalizerInComic, ALanguageWithoutTextsSpeaksTheDefault) {
    localizer->SetLanguage("Japanese");
    // With no Japanese file, language names what is in fact spoken while requestedLanguage keeps
    // what was asked for.
    EXPECT_EQ(localizer->language, "English");
    EXPECT_EQ(localizer->requestedLanguage, "Japanese");
    EXPECT_EQ(localizer->GetLocalizedText("hello"), "Hello");
    // Switching back and forth replaces the chosen texts.
    localizer->SetLanguage("French");
    EXPECT_EQ(localizer->GetLocalizedText("bye"), "Au revoir");
    localizer->SetLanguage("English");
    EXPECT_EQ(localizer->GetLocalizedText("bye"), "Goodbye");
}

TEST_F(LocalizerInComic, WithoutSetLanguageTheDefaultAnswers) {
    EXPECT_EQ(localizer->GetLocalizedText("bye"), "Goodbye");
}

TEST_F(LocalizerInComic, ABrokenEntryIsAnErrorAndFallsBackForThatKeyOnly) {
    localizer->SetLanguage("Broken");
    EXPECT_EQ(localizer->GetLocalizedText("bye"), "Tschüss");
    EXPECT_EQ(localizer->GetLocalizedText("hello"), "Hello");
    ASSERT_EQ(localizer->errors().size(), 1u);
    const std::string line = localizer->errors()[0].ToString();
    // The printed path is compared in full, hence the normalized form. Column 8 is the bracket
    // after the seven characters of "hello: ".
    EXPECT_EQ(line, (dir.path() / "locale/Broken.yaml").lexically_normal().string() +
                        ":1:8: hello: expected a text, got a list or a mapping");
}

TEST_F(LocalizerInComic, ABadLineIsLoggedOnceAsAnErrorHoweverManyScenesReadTheFile) {
    std::vector<std::pair<platform::Log::Level, std::string>> log;
    platform::Log::SetObserver([&](platform::Log::Level level, const std::string& line) {
        if (line.find("Broken.yaml") != std::string::npos) log.emplace_back(level, line);
    });
    // Three scenes with two SetLanguage calls each ask for the language six times; one log line is
    // allowed.
    for (int scene = 0; scene < 3; ++scene) {
        platform::Scene other("Other");
        auto* l = other.CreateObject("L")->AddComponent<Localizer>();
        l->SetLanguage("Broken");
        l->SetLanguage("Broken");
        EXPECT_EQ(l->GetLocalizedText("bye"), "Tschüss");
    }
    // Removed before the assertions: a failing ASSERT returns at once and would leave an observer
    // holding a reference to the dead log vector.
    platform::Log::SetObserver(nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, platform::Log::Level::Error);
    EXPECT_NE(log[0].second.find("Broken.yaml:1:8: hello: expected a text"), std::string::npos) << log[0].second;
}

TEST_F(LocalizerInComic, AFolderThatIsAPathOrNoNameReadsNoFile) {
    // This file really exists, as do those behind "locale/../locale" and the absolute path, so
    // nullopt shows that the folder name was refused and not that the file was missing.
    support_test::WriteFile(dir.path() / "locale/sub/English.yaml", "hello: from a subfolder\n");
    for (const std::string& folder : std::vector<std::string>{"locale/sub", "locale/../locale", (dir.path() / "locale").string(), ".", "", "locale\\sub"}) {
        platform::Scene fresh("Fresh");
        auto* l = fresh.CreateObject("L")->AddComponent<Localizer>();
        l->folder = folder;
        l->SetLanguage("English");
        // A refused folder silences the default language as well, since that is sought in the same
        // folder; a refused language name still falls back to it.
        EXPECT_EQ(l->GetLocalizedText("hello"), std::nullopt) << folder;
    }
    // Folder names may hold spaces and inner dots, which language names may not.
    for (const char* ok : {"locale", "texts", "Locale files", "l10n.v2"}) EXPECT_TRUE(IsPlainFolderName(ok)) << ok;
}

TEST_F(LocalizerInComic, ANameThatIsAPathReadsNoFile) {
    // Joined to the folder this would be secret.yaml in the comic's root, whose hello is "leaked";
    // the default answers instead.
    localizer->SetLanguage("../secret");
    EXPECT_EQ(localizer->GetLocalizedText("hello"), "Hello");
    localizer->folder = "..";
    localizer->SetLanguage("French");
    EXPECT_NE(localizer->GetLocalizedText("hello"), "leaked");
}

// Links are followed only as far as the comic folder: a language file or a whole folder linked in from
// outside gives no texts, and the default language answers instead.
TEST_F(LocalizerInComic, ALanguageFileOrFolderLinkedFromOutsideGivesNoText) {
    TempDir outside;
    support_test::WriteFile(outside.path() / "German.yaml", "hello: text from outside\n");
    support_test::WriteFile(outside.path() / "English.yaml", "hello: text from outside\n");
    std::filesystem::create_symlink(outside.path() / "German.yaml", dir.path() / "locale" / "German.yaml");
    std::filesystem::create_symlink(outside.path(), dir.path() / "linked");
    struct Case {
        const char* what;
        const char* folder;
        const char* language;
        std::optional<std::string> hello;
    };
    // The linked file lies in the real locale folder, whose own English.yaml can still answer.
    // With the whole folder linked, both languages lie outside and nothing answers.
    const Case cases[] = {
        {"a linked language file", "locale", "German", "Hello"},
        {"a linked folder", "linked", "German", std::nullopt},
        {"the default language in a linked folder", "linked", "English", std::nullopt},
    };
    for (const Case& c : cases) {
        platform::Scene fresh("Fresh");
        auto* l = fresh.CreateObject("L")->AddComponent<Localizer>();
        l->folder = c.folder;
        l->SetLanguage(c.language);
        EXPECT_EQ(l->GetLocalizedText("hello"), c.hello) << c.what;
    }
}

}  // namespace
