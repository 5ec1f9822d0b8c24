// A comic's translations as `folio validate` and the reader see them: every text a reader meets through
// a localizer has words in every language file, each key of a language file is used, the localizer
// reads only plain folders and names, and a bad line in a locale file costs that line only.
#include <gtest/gtest.h>

#include <sstream>

#include "FolioRun.h"

namespace {

namespace fs = std::filesystem;
using support_test::ComicWriter;
using support_test::Occurrences;
using support_test::RunFolioArgs;
using support_test::TempDir;

// A chapter with a caption, a keyed menu title and the in-comic question panel, all through one localizer.
const char* kScene = R"(objects:
  - name: Folio
    components:
      - FolioCore: {}
      - FolioEventManager: {}
      - FolioScene: { stepCount: 2, useLocalization: true, localizer: Folio }
      - FolioController: {}
      - FolioRenderer: {}
      - Localizer: {}
    children:
      - name: Background Camera
        components: [ Camera: { depth: -10 } ]
  - name: Panel 1
    components:
      - Camera: {}
      - Panel: { frameStates: [ { id: f } ], frameStateScript: [f, Hold] }
      - Caption:
          localizer: Folio
          states: [ { id: a, text: intro.title } ]
          stateScript: [a, Hold]
  - name: Menu
    rect: {}
    components: [ Canvas: {} ]
    children:
      - name: Title
        rect: {}
        components:
          - Text: { text: "Kites" }
          - LocalizedText: { key: menu.title, localizer: Folio }
      - name: Question
        rect: {}
        components:
          - QuestionPanel: { questionText: Menu/Question/Text }
        children:
          - name: Text
            rect: {}
            components:
              - Text: { text: "" }
              - LocalizedText: { localizer: Folio }
)";

// Two keys are names the scene asks for and the other four are whole questions, where the key is
// the English sentence itself. The cases cut or alter single lines by their exact text, quotes and
// line break included, so rewording a line here means changing the edits that quote it.
const char* kEnglish = R"(intro.title: "The storm came in at dusk."
menu.title: "Kites"
Go back to Main Menu?: "Go back to Main Menu?"
Go back to Chapter 1?: "Go back to Chapter 1?"
Go to Chapter 2?: "Go to Chapter 2?"
Exit the Comic Book?: "Exit the Comic Book?"
)";

// Holds the same six keys as kEnglish, in the same order, so the unedited comic has no gap in
// either language. Deleting one line, with its line break, leaves exactly one key missing in
// French and moves the lines below it up by one.
const char* kFrench = R"(intro.title: "La tempête arriva au crépuscule."
menu.title: "Cerfs-volants"
Go back to Main Menu?: "Revenir au menu principal ?"
Go back to Chapter 1?: "Revenir au chapitre 1 ?"
Go to Chapter 2?: "Passer au chapitre 2 ?"
Exit the Comic Book?: "Quitter la bande dessinée ?"
)";

// One change to one file of the comic, carried out by Apply. A case can list several for the same
// file; they run in order, and a later one searches the text that the earlier ones left.
struct Edit {
    std::string file;  // relative to the comic
    std::string from;  // replaced once; empty: the text is appended
    // An empty string deletes what `from` matched, which is how the cases take a key out of a
    // language.
    std::string to;
};

// One mistake and the finding it must produce. `fragment` picks the output line, then `file` and
// `marker` say where that line must point; the two are independent, since a key missing from
// French.yaml is reported at the scene line that asks for it.
struct Case {
    const char* name;
    std::vector<Edit> edits;
    std::string fragment;  // in the finding
    std::string file;      // where the finding points, relative to the comic
    std::string marker;    // the finding's line is the first line of `file` holding this
    // Also settles the severity: 0 means the finding must be a warning, and any other value that
    // it must not be marked as one.
    int exitCode;
};

// Works on its own copy of the text. When `from` is not found the test is marked as failed, but
// the text comes back unchanged and the run goes on, so the output still shows what validate said
// about it.
std::string Apply(std::string text, const Edit& e) {
    // Has to come before the search: find("") answers 0, so an empty `from` would put the new text
    // in front of the file instead of at its end.
    if (e.from.empty()) return text + e.to;
    const size_t at = text.find(e.from);
    EXPECT_NE(at, std::string::npos) << e.file << ": " << e.from;
    if (at != std::string::npos) text.replace(at, e.from.size(), e.to);
    return text;
}

// Counts from 1, as the findings do, and returns 0 when no line holds the marker. In kFrench,
// "menu.title" gives 2. Callers must rule out 0 before they build a place from it.
int LineOf(const std::string& text, const std::string& marker) {
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (line.find(marker) != std::string::npos) return n;
    return 0;
}

// The comic with the case's edits, written to `root`.
void Write(const fs::path& root, const std::vector<Edit>& edits, const std::string& comicExtra = "") {
    // Keyed by path relative to the comic. An edit of a path not listed here starts from an empty
    // text, so appending creates a new file, and a text that ends up empty is not written.
    std::map<std::string, std::string> files = {
        {"scenes/Chapter.yaml", kScene}, {"locale/English.yaml", kEnglish}, {"locale/French.yaml", kFrench}};
    // An edit of comic.yaml sees only these extra lines, not the rest of the file that ComicWriter
    // produces. The default language is spelled out here so that a case can replace it.
    std::string extra = "defaultLanguage: English\n" + comicExtra;
    for (const Edit& e : edits) {
        if (e.file == "comic.yaml")
            extra = Apply(extra, e);
        else
            files[e.file] = Apply(files[e.file], e);
    }
    // Nothing is written until every edit is done, so each file reaches the disk once, in its
    // final form.
    ComicWriter comic(root);
    comic.Comic("Chapter", extra);
    for (const auto& [file, text] : files)
        if (!text.empty()) comic.File(file, text);
}

// The output line that holds `fragment`, or "".
std::string LineWith(const std::string& out, const std::string& fragment) {
    // Returns the first match only, and the whole line, because the caller also needs the place at
    // its start and the severity in it.
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (line.find(fragment) != std::string::npos) return line;
    return "";
}

// Adds no state of its own; each case builds a fresh comic in its own temporary folder, so the
// order of the cases does not matter.
class TranslationCases : public ::testing::TestWithParam<Case> {};

TEST_P(TranslationCases, ValidateNamesTheMistakeWhereItIsWrittenWithItsFix) {
    const Case& c = GetParam();
    TempDir dir;
    Write(dir.path(), c.edits);
    const auto v = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(v.exitCode, c.exitCode) << v.out;
    const std::string line = LineWith(v.out, c.fragment);
    // Stops here when there is no such finding, since the checks of place and severity below would
    // only repeat the failure.
    ASSERT_NE(line, "") << c.fragment << "\n" << v.out;
    // Read back from disk rather than rebuilt from the edits, because comic.yaml may hold lines
    // from ComicWriter that shift the line numbers.
    const std::string written = support_test::ReadFile(dir.path() / c.file);
    const int at = LineOf(written, c.marker);
    ASSERT_GT(at, 0) << c.marker;
    const std::string place = (dir.path() / c.file).lexically_normal().string() + ":" + std::to_string(at) + ":";
    // A search backwards from position 0 can match only at the start, so this asks whether the
    // finding begins with the place.
    EXPECT_EQ(line.rfind(place, 0), 0u) << "expected at " << place << "\n" << line;
    // Compares two truths, so it fails both for an error that should be a warning and for a
    // warning that should be an error.
    EXPECT_EQ(line.find(": warning: ") != std::string::npos, c.exitCode == 0) << line;
}

// The component without a key, which stands for the questions that the reader asks itself. The
// menu title's LocalizedText starts with its key, so this text matches one line of the scene only.
const std::string kQuestionText = "- LocalizedText: { localizer: Folio }";

// The severities follow what a reader would see. A key missing in French falls back to English, so
// it is a warning; a caption key missing in English, or in every language, leaves an empty
// balloon, so it is an error. A label with an unknown key still shows its own words and stays a
// warning. Case names become test names as they are, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Translations, TranslationCases,
    ::testing::Values(
        Case{"captionKeyMissingInFrench",
             {{"locale/French.yaml", "intro.title: \"La tempête arriva au crépuscule.\"\n", ""}},
             "Caption.states[0].text: locale/French.yaml has no \"intro.title\"; the reader shows the English text "
             "(\"The storm came in at dusk.\"): add `intro.title: \"...\"` to locale/French.yaml",
             "scenes/Chapter.yaml", "text: intro.title", 0},
        Case{"captionKeyInNoLanguage",
             {{"scenes/Chapter.yaml", "text: intro.title", "text: intro.titel"}},
             "got \"intro.titel\" (no language has it, did you mean intro.title?): the reader shows an empty squashed "
             "balloon",
             "scenes/Chapter.yaml", "text: intro.titel", 1},
        Case{"captionKeyMissingInTheDefaultLanguageOnly",
             {{"locale/English.yaml", "intro.title: \"The storm came in at dusk.\"\n", ""}},
             "locale/English.yaml has no \"intro.title\", and English is the default language: readers of it and of "
             "every language without the key see an empty squashed balloon (locale/French.yaml has it)",
             "scenes/Chapter.yaml", "text: intro.title", 1},
        Case{"labelKeyMissingInFrench", {{"locale/French.yaml", "menu.title: \"Cerfs-volants\"\n", ""}},
             "LocalizedText.key: locale/French.yaml has no \"menu.title\"; the reader shows the English text",
             "scenes/Chapter.yaml", "key: menu.title", 0},
        Case{"labelKeyInNoLanguageKeepsItsOwnWords",
             {{"scenes/Chapter.yaml", "key: menu.title", "key: menu.titles"}},
             "got \"menu.titles\" (no language has it, did you mean menu.title?): the reader shows \"Kites\" as written",
             "scenes/Chapter.yaml", "key: menu.titles", 0},
        Case{"theReadersOwnQuestionMissingInFrench",
             {{"locale/French.yaml", "Exit the Comic Book?: \"Quitter la bande dessinée ?\"\n", ""}},
             "LocalizedText: locale/French.yaml has no \"Exit the Comic Book?\"; the reader shows the English text",
             "scenes/Chapter.yaml", kQuestionText, 0},
        Case{"aKeyNothingUses", {{"locale/French.yaml", "", "old.title: \"Vieux titre\"\n"}},
             "old.title: expected a key that a scene, a template or the reader itself uses, got \"old.title\", which "
             "nothing uses; remove it",
             "locale/French.yaml", "old.title", 0},
        Case{"aMisspeltKeyInALanguageFile",
             {{"locale/French.yaml", "menu.title: ", "menu.titel: "}},
             "got \"menu.titel\", which nothing uses; a scene asks for \"menu.title\", which this file lacks",
             "locale/French.yaml", "menu.titel", 0},
        Case{"aFolderThatLeavesTheComic", {{"scenes/Chapter.yaml", "- Localizer: {}", "- Localizer: { folder: ../locale }"}},
             "Localizer.folder: expected one folder name inside the comic (such as locale), got \"../locale\"",
             "scenes/Chapter.yaml", "folder: ../locale", 1},
        Case{"aFolderThatIsAPath", {{"scenes/Chapter.yaml", "- Localizer: {}", "- Localizer: { folder: locale/fr }"}},
             "got \"locale/fr\": no \"..\", no absolute path and no / or \\ in it", "scenes/Chapter.yaml",
             "folder: locale/fr", 1},
        Case{"anAbsoluteFolder", {{"scenes/Chapter.yaml", "- Localizer: {}", "- Localizer: { folder: /etc }"}},
             "Localizer.folder: expected one folder name inside the comic", "scenes/Chapter.yaml", "folder: /etc", 1},
        Case{"aDefaultLanguageThatIsAPath",
             {{"scenes/Chapter.yaml", "- Localizer: {}", "- Localizer: { defaultLanguage: ../English }"}},
             "Localizer.defaultLanguage: expected a language name (letters, digits, - and _, such as English), got "
             "\"../English\"",
             "scenes/Chapter.yaml", "defaultLanguage: ../English", 1},
        Case{"theComicsDefaultLanguageIsAPath", {{"comic.yaml", "defaultLanguage: English", "defaultLanguage: a/b"}},
             "defaultLanguage: expected a language name", "comic.yaml", "defaultLanguage: a/b", 1},
        Case{"noFileForTheDefaultLanguage", {{"comic.yaml", "defaultLanguage: English", "defaultLanguage: German"}},
             "Localizer: expected locale/German.yaml, the texts of the default language German (comic.yaml "
             "`defaultLanguage`), but there is none",
             "scenes/Chapter.yaml", "- Localizer: {}", 1},
        Case{"aBadLineInALocaleFile",
             {{"locale/French.yaml", "menu.title: \"Cerfs-volants\"", "menu.title \"Cerfs-volants\""}},
             "expected `key: \"text\"`, got \"menu.title \"Cerfs-volants\"\" (no colon after a key); the line is left out",
             "locale/French.yaml", "menu.title \"Cerfs", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The baseline for the cases above: with no edits nothing is reported, so a finding there comes
// from the edit. The words searched for are the ones that translation findings carry in their path
// or component name.
TEST(Translations, ACompleteComicHasNoTranslationFindings) {
    TempDir dir;
    Write(dir.path(), {});
    const auto v = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(v.exitCode, 0) << v.out;
    EXPECT_EQ(v.out.find("locale"), std::string::npos) << v.out;
    EXPECT_EQ(v.out.find("Localizer"), std::string::npos) << v.out;
    EXPECT_EQ(v.out.find("LocalizedText"), std::string::npos) << v.out;
    EXPECT_EQ(v.out.find("Caption"), std::string::npos) << v.out;
}

// With the scene unreadable, the keys it uses are unknown, and menu.title and the others would all
// look unused. Only the scene's own error may be listed.
TEST(Translations, ASceneThatCannotBeReadMakesNoKeyLookUnused) {
    TempDir dir;
    Write(dir.path(), {});
    // Overwrites the scene that Write has just made. The added line opens a bracket that is never
    // closed, so the YAML cannot be parsed.
    ComicWriter(dir.path()).File("scenes/Chapter.yaml", std::string(kScene) + "  - name: [broken\n");
    const auto v = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(v.exitCode, 1) << v.out;
    EXPECT_NE(v.out.find("scenes/Chapter.yaml"), std::string::npos) << v.out;
    EXPECT_EQ(v.out.find("nothing uses"), std::string::npos) << v.out;
    EXPECT_EQ(v.out.find("warning"), std::string::npos) << v.out;
}

TEST(Translations, TheBundledComicHasEveryKeyInBothLanguagesAndNoWarning) {
    // Validates the comic in the source tree itself, so a change to its content can fail this
    // test. The exact "ok" output rules out warnings too, which the exit code alone would let
    // through.
    const auto v = RunFolioArgs({"validate", (fs::path(FOLIO_SOURCE_DIR) / "content").string()});
    EXPECT_EQ(v.exitCode, 0) << v.out;
    EXPECT_EQ(v.out, "ok\n");
}


// The captions fixture, copied so a test can change it.
fs::path CaptionsCopy(const TempDir& dir) {
    // The copy lives inside the temporary folder, so the caller must keep `dir` alive for as long
    // as it uses the returned path. The fixture itself is never changed.
    const fs::path root = dir / "comic";
    fs::copy(support_test::Fixture("captions"), root, fs::copy_options::recursive);
    return root;
}

TEST(Translations, OneBadLineInALocaleFileKeepsEveryOtherCaptionTextAndIsReportedOnce) {
    TempDir dir;
    const fs::path comic = CaptionsCopy(dir);
    // The bad line sits between two good ones: the text read below comes from the third line,
    // which shows that reading went on past the second.
    support_test::WriteFile(comic / "locale/French.yaml",
                            "narration.storm: \"La tempête arriva au crépuscule.\"\n"
                            "narration.lighthouse \"Seul le phare veillait.\"\n"
                            "wren.ahoy: \"Ohé, le phare !\"\n");
    support_test::RunOptions run;
    run.comic = comic;
    run.frames = 60;
    run.watch = {"Panel 2:Caption.comp", "Folio:Localizer.language"};
    run.extraArgs = {"--lang", "French"};
    const auto r = support_test::RunFolio(run);
    // The run must succeed before its values are worth reading, so a failure ends the test here.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(60, "Folio:Localizer.language"), "French");
    EXPECT_EQ(r.Value(60, "Panel 2:Caption.comp")["text"], "Ohé, le phare !") << r.err;
    // The message quotes at most 40 characters of the line: 37 of its own and three dots. The
    // shorter bad line in the cases above, with 26, is quoted whole.
    const std::string bad = (comic / "locale/French.yaml").lexically_normal().string() +
                            ":2:1: expected `key: \"text\"`, got \"narration.lighthouse \"Seul le phare v...\" (no colon "
                            "after a key)";
    EXPECT_EQ(Occurrences(r.err, bad), 1u) << r.err;
    // Counts every mention of the file, so a second message about it in other words would fail
    // here although the check above passes.
    EXPECT_EQ(Occurrences(r.err, "French.yaml:"), 1u) << r.err;
}

TEST(Translations, AMissingCaptionTextIsLoggedOnceInTwoHundredFrames) {
    TempDir dir;
    const fs::path comic = CaptionsCopy(dir);
    std::string scene = support_test::ReadFile(comic / "scenes/Captions.yaml");
    // 15 is the length of "text: wren.ahoy". If the fixture no longer holds that text, find
    // returns npos and replace throws, so the test fails rather than running on an unchanged
    // scene.
    scene.replace(scene.find("text: wren.ahoy"), 15, "text: wren.hello");
    support_test::WriteFile(comic / "scenes/Captions.yaml", scene);
    support_test::RunOptions run;
    run.comic = comic;
    // Long enough that a message repeated every frame would show up many times instead of once.
    run.frames = 200;
    run.watch = {"Panel 2:Caption.comp"};
    const auto r = support_test::RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The text must be null, not an empty string and not the key itself.
    EXPECT_EQ(r.Value(200, "Panel 2:Caption.comp")["text"], nullptr);
    EXPECT_EQ(Occurrences(r.err, "ALERT: Could not find localized text for the caption on Panel 2"), 1u) << r.err;
}

}  // namespace
