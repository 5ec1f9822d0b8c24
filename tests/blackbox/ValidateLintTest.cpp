// `folio validate` on small comics with one mistake each that would break a read or change it: the finding
// names the mistake and its fix, points at the line to change, and fails the check only when it is an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "FolioRun.h"

namespace {

using support_test::ComicWriter;
using support_test::RunFolio;
using support_test::RunFolioArgs;
using support_test::RunOptions;
using support_test::TempDir;

// The chapter's main object, `main` added to its components, then one scripted panel.
std::string Chapter(int stepCount, const std::string& main = "", const std::string& script = "[wide, Hold, Hold, Hold]",
                    const std::string& renderer = "{}") {
    // `main` is pasted in as whole lines, so it needs its own six-space indent and closing line
    // break, while `renderer` stays on its line. The result ends inside the list of objects, so a
    // case adds another object by appending text that starts with "  - name:". With stepCount 4
    // the default script of four entries raises no error, which the cases expecting exit code 0
    // rely on.
    return "objects:\n"
           "  - name: Folio\n"
           "    components:\n"
           "      - FolioCore: {}\n"
           "      - FolioEventManager: {}\n"
           "      - FolioScene: { stepCount: " + std::to_string(stepCount) + " }\n"
           "      - FolioController: {}\n"
           "      - FolioRenderer: " + renderer + "\n" + main +
           "    children:\n"
           "      - name: Background Camera\n"
           "        components: [ Camera: {} ]\n"
           "  - name: Panel 1\n"
           "    components:\n"
           "      - Camera: {}\n"
           "      - Panel:\n"
           "          frameStates: [ { id: wide, widthVal: 100, heightVal: 60 } ]\n"
           "          frameStateScript: " + script + "\n";
}

// Written to the comic exactly as given, so line numbers can be counted in `text` without reading
// the file back.
struct File {
    std::string path;  // inside the comic
    std::string text;
};

// A comic made of whole files and the one finding expected from it. The finding is looked up by
// `message`, and `file` with `lineHolding` then gives the place it must start with.
struct LintCase {
    const char* name;
    // `file` has to be one of these paths, since the expected line number is counted in the text
    // listed here.
    std::vector<File> files;  // scenes/Chapter.yaml among them
    std::string file;         // where the finding must point
    // Must be specific enough that no earlier line holds it: "fontSize: 0" works because the
    // chapter built around it sets no other font size.
    std::string lineHolding;  // the finding's line is the first line of `file` holding this
    std::string message;      // a fragment of the finding
    // Kept apart from the exit code, so that the mark on the finding and the result of the whole
    // check are tested separately. In this table a warning goes with 0 and an error with 1.
    bool warning;
    int exitCode;
};

const std::string kScene = "scenes/Chapter.yaml";
// Only a prefix: the cases add the file name to it.
const std::string kTemplates = "templates/";

// Most cases start from a plain chapter and append one object with the mistake, so what the
// finding points at lies at the end of the scene. A new case should raise its message once only,
// as the test also fails on a repeat.
std::vector<LintCase> Cases() {
    // Real templates with names close to the misspelt ones. They give the "did you mean" part of a
    // finding something to suggest, so the cases that expect a suggestion must include them.
    const File balloon{kTemplates + "balloon.yaml", "objects:\n  - name: Balloon\n"};
    const File button{kTemplates + "thumbnail_button.yaml", "objects:\n  - name: Thumb\n"};
    const File events{kTemplates + "event_system.yaml", "objects:\n  - name: EventSystem\n"};
    // A complete state, scale included, so that the layers built from it do not raise the finding
    // about a missing scale.
    const std::string layer = "            - { id: k, position: [0, 0, 0], scale: [1, 1, 1] }\n";
    // Builds an artwork layer that belongs to Panel 1. Only the name and the script vary, so a
    // case can set several layers of equal length beside one that is shorter.
    auto art = [&](const std::string& name, const std::string& script) {
        return "  - name: " + name + "\n    components:\n      - Artwork:\n          panel: Panel 1\n          states:\n" +
               layer + "          stateScript: " + script + "\n";
    };
    // Steps count from 0. A script of two entries, [wide, Hold], with stepCount 4 leaves steps 1
    // to 3 without a panel, because resting on the last entry draws nothing; four entries with
    // stepCount 6 leave steps 3 to 5. With stepCount 3, the fourth entry, step 3, is never
    // reached. The limits are tested just past their edge or well beyond it: 4097 characters
    // against 4096, font size 900 against 512. For the colour, 128 / 255 gives the suggested
    // 0.502.
    return {
        {"steps after every panel's script are empty", {{kScene, Chapter(6)}}, kScene, "stepCount: 6",
         "no panel is drawn at steps 3 to 5 of 6", false, 1},
        {"a panel at rest on its last entry is gone", {{kScene, Chapter(4, "", "[wide, Hold]")}}, kScene, "stepCount: 4",
         "no panel is drawn at steps 1 to 3 of 4", false, 1},
        {"a step count smaller than the scripts", {{kScene, Chapter(3)}}, kScene, "stepCount: 3",
         "step 3 is never shown; raise stepCount to 4", true, 0},
        {"one layer far shorter than the others of its panel",
         {{kScene, Chapter(8, "", "[wide, Hold, Hold, Hold, Hold, Hold, Hold, Hold]") +
                       art("Sky", "[k, Hold, Hold, Hold, Hold, Hold, Hold, Hold]") +
                       art("Sea", "[k, Hold, Hold, Hold, Hold, Hold, Hold, Hold]") +
                       art("Hills", "[k, Hold, Hold, Hold, Hold, Hold, Hold, Hold]") + art("Boat", "[k, Hold]")}},
         kScene, "stateScript: [k, Hold]", "this one ends at step 1: from step 2 on the layer stays where it was", true, 0},
        {"an artwork state without a scale",
         {{kScene, Chapter(4) + "  - name: Sky\n    components:\n      - Artwork:\n          states:\n"
                                "            - { id: k, position: [0, 0, 0] }\n"
                                "          stateScript: [k, Hold, Hold, Hold]\n"}},
         kScene, "{ id: k, position: [0, 0, 0] }", "add `scale: [1, 1, 1]` to the state", true, 0},
        {"a caption whose script stops while it is seen",
         {{kScene, Chapter(4) + "  - name: Words\n    components:\n      - Caption:\n          panel: Panel 1\n"
                                "          states: [ { id: hi, text: Hello } ]\n          stateScript: [hi, Hold]\n"}},
         kScene, "stateScript: [hi, Hold]", "the caption stays on screen, frozen", true, 0},
        {"a caption's text longer than any screen holds",
         {{kScene, Chapter(4) + "  - name: Words\n    components:\n      - Caption:\n          panel: Panel 1\n"
                                "          states:\n            - id: hi\n              text: " + std::string(4097, 'w') +
                                "\n          stateScript: [hi, hi, hi, hi]\n"}},
         kScene, "text: www", "expected a text of at most 4096 characters, got 4097", false, 1},
        {"a locale text longer than any screen holds",
         {{kScene, Chapter(4)}, {"locale/English.yaml", "short: fine\nlong: " + std::string(5000, 'w') + "\n"}},
         "locale/English.yaml", "long: ", "expected a text of at most 4096 characters, got 5000", false, 1},
        {"an audio track's step label against its state",
         {{kScene, Chapter(4) + "  - name: Sea\n    components:\n      - AudioTrack:\n"
                                "          states: [ { id: quiet, instrumentScriptIndex: 0, volume: 0 },"
                                " { id: swell, instrumentScriptIndex: 2, volume: 0.5 } ]\n"
                                "          stateScript: [\"0) quiet\", \"1) swell\", Hold, Hold]\n"}},
         kScene, "stateScript: [\"0) quiet\"", "set the state's instrumentScriptIndex to 1", true, 0},
        {"a thumbnail button template that is not there",
         {{kScene, Chapter(4, "      - FolioThumbnailMenu: { buttonPrefab: thumbnail_buton }\n")}, balloon, button, events},
         kScene, "buttonPrefab: thumbnail_buton", "got \"thumbnail_buton\", did you mean thumbnail_button?", false, 1},
        {"a balloon template that is not there",
         {{kScene, Chapter(4, "", "[wide, Hold, Hold, Hold]", "{ pooler: poolers/captions.yaml }")},
          {"poolers/captions.yaml", "quantityToPool: 2\nprefabToPool: templates/ballon.yaml\n"},
          balloon},
         "poolers/captions.yaml", "prefabToPool", "\"templates/ballon.yaml\" is missing, did you mean templates/balloon.yaml?",
         false, 1},
        {"an unquoted colour in a block",
         {{kScene, Chapter(4) + "  - name: Back\n    components:\n      - Camera:\n          backgroundColor: #102030\n"}},
         kScene, "backgroundColor: #102030", "`#` starts a YAML comment, so #102030 was read as one; quote it: \"#102030\"",
         false, 1},
        {"an unquoted colour in a flow mapping",
         {{kScene, Chapter(4) + "  - name: Back\n    components:\n      - Camera: { backgroundColor: #102030 }\n"
                                "  - name: After\n"}},
         kScene, "backgroundColor: #102030", "`#` starts a YAML comment, which hides the rest of this line; quote it",
         false, 1},
        {"a colour in 0..255",
         {{kScene, Chapter(4) + "  - name: Back\n    components:\n      - Camera: { backgroundColor: [255, 128, 0, 1] }\n"}},
         kScene, "[255, 128, 0, 1]", "divide the channels by 255: [1, 0.502, 0, 1]", false, 1},
        {"a button handler that is not registered",
         {{kScene, Chapter(4) + "  - name: Yes\n    components:\n"
                                "      - Button: { onClick: [ { target: Yes, handler: QuestionPanel.Yse } ] }\n"}},
         kScene, "QuestionPanel.Yse", "got \"QuestionPanel.Yse\", did you mean QuestionPanel.Yes?", false, 1},
        {"a button handler of a type with no such method",
         {{kScene, Chapter(4) + "  - name: Yes\n    components:\n"
                                "      - Button: { onClick: [ { target: Yes, handler: QuestionPanel.Maybe } ] }\n"}},
         kScene, "QuestionPanel.Maybe", "the handlers of QuestionPanel: QuestionPanel.No, QuestionPanel.Yes", false, 1},
        {"a player input handler that is not registered",
         {{kScene, Chapter(4, "      - PlayerInput:\n          actions: Gravemoor\n          events:\n"
                              "            - { action: Player/Right, target: Folio, handler: FolioController.Rigth }\n")}},
         kScene, "FolioController.Rigth", "did you mean FolioController.Right?", false, 1},
        {"a font size beyond what is drawn",
         {{kScene, Chapter(4) + "  - name: Title\n    components:\n      - Text: { text: Hi, fontSize: 2147483647 }\n"}},
         kScene, "fontSize: 2147483647", "expected a font size from 1 to 512, got 2147483647, which is drawn at 512", true, 0},
        {"a font size that draws nothing",
         {{kScene, Chapter(4) + "  - name: Title\n    components:\n      - Text: { text: Hi, fontSize: 0 }\n"}},
         kScene, "fontSize: 0", "got 0, which draws nothing", false, 1},
        {"a style set's font size beyond what is drawn",
         {{kScene, Chapter(4)}, {"styles/big.yaml", "label: { font: DejaVu Sans, fontSize: 900 }\nstyles: []\n"}},
         "styles/big.yaml", "fontSize: 900", "got 900, which is drawn at 512", true, 0},
    };
}

// Counts from 1 to match the findings, and returns 0 when nothing matches or the text is empty.
int LineHolding(const std::string& text, const std::string& fragment) {
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (line.find(fragment) != std::string::npos) return n;
    return 0;
}

// The output line that holds `fragment`, or "".
std::string FindingWith(const std::string& out, const std::string& fragment) {
    // Gives back the whole line of the first match, since its start holds the place and the
    // severity follows.
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (line.find(fragment) != std::string::npos) return line;
    return {};
}

// Has no set-up of its own: the comic of each case is built in the test body, in a folder that
// goes away with it.
class ValidateLint : public testing::TestWithParam<LintCase> {};

// The expected line is worked out before validate runs, so a case whose `lineHolding` matches
// nothing fails as a mistake in the table, not as a wrong finding.
TEST_P(ValidateLint, NamesTheMistakeAndItsFixAtTheLineToChange) {
    const LintCase& c = GetParam();
    TempDir dir;
    ComicWriter comic(dir.path());
    // Creates the comic around the chapter first; the files of the case, scenes/Chapter.yaml among
    // them, are added after it.
    comic.Comic("Chapter");
    // Stays empty when `file` is not among the files of the case, and the line number then comes
    // out as 0.
    std::string pointed;
    for (const File& f : c.files) {
        comic.File(f.path, f.text);
        if (f.path == c.file) pointed = f.text;
    }
    const int line = LineHolding(pointed, c.lineHolding);
    // Needed because 0 is no real line: going on would compare the finding with a place that
    // cannot exist.
    ASSERT_GT(line, 0) << c.lineHolding;

    const auto r = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
    const std::string finding = FindingWith(r.out, c.message);
    // Prints the complete output on failure, so a finding that was merely reworded can be seen at
    // once.
    ASSERT_FALSE(finding.empty()) << c.message << "\n" << r.out;
    const std::string place = (dir.path() / c.file).string() + ":" + std::to_string(line) + ":";
    // Looks at position 0 only, which makes it a test of how the finding begins; a place mentioned
    // later in the line does not count.
    EXPECT_EQ(finding.rfind(place, 0), 0u) << place << "\n" << finding;
    EXPECT_EQ(finding.find(": warning: ") != std::string::npos, c.warning) << finding;
    // One finding for one mistake.
    EXPECT_EQ(r.out.find(c.message), r.out.rfind(c.message)) << r.out;
}

// Failures and test listings name the case, not its bytes.
void PrintTo(const LintCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest accepts only letters, digits and underscores in the name of a parameter, while the
// cases are named by phrases. Every other character turns into an underscore: "a colour in 0..255"
// becomes "a_colour_in_0__255". Two names that differ only in punctuation would come out the same,
// and duplicates are refused.
std::string CaseName(const testing::TestParamInfo<LintCase>& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// The table is turned into one test per entry, so a failing case does not stop the rest and can be
// run alone by its name.
INSTANTIATE_TEST_SUITE_P(Mistakes, ValidateLint, testing::ValuesIn(Cases()), CaseName);

// Two chapters read one caption pooler: its missing template is one mistake, listed once.
TEST(ValidateLintTest, AMissingBalloonTemplateTwoChaptersShareIsListedOnce) {
    TempDir dir;
    // Both chapters get this same text, so they reach the missing template through the same pooler
    // file.
    const std::string scene = Chapter(4, "", "[wide, Hold, Hold, Hold]", "{ pooler: poolers/captions.yaml }");
    ComicWriter(dir.path())
        .Comic("One")
        .Scene("One", scene)
        .Scene("Two", scene)
        .File("poolers/captions.yaml", "prefabToPool: templates/ballon.yaml\n")
        .Template("balloon", "objects:\n  - name: Balloon\n");
    // The pooler asks for "ballon" while the template on disk is "balloon", so the file named is
    // missing although a close match exists.
    const auto r = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(r.exitCode, 1);
    const std::string finding = "CaptionPooler.prefabToPool: expected a template file of the comic";
    // Must come before the comparison below: with no match at all, find and rfind both return npos
    // and would count as equal.
    ASSERT_NE(r.out.find(finding), std::string::npos) << r.out;
    // The first and the last match are the same only when the finding is there once.
    EXPECT_EQ(r.out.find(finding), r.out.rfind(finding)) << r.out;
    // The summary has to agree with the list: a mistake printed once but counted for each chapter
    // would show up here.
    EXPECT_NE(r.out.find("1 error"), std::string::npos) << r.out;
}

// The reader says which balloon template it could not find, as the pooler wrote it.
TEST(ValidateLintTest, TheRunNamesTheBalloonTemplateItCannotFind) {
    // Unlike the test before, no balloon template is written at all, and the comic is run instead
    // of validated.
    TempDir dir;
    ComicWriter(dir.path())
        .Comic("Chapter")
        .Scene("Chapter", Chapter(4, "", "[wide, Hold, Hold, Hold]", "{ pooler: poolers/captions.yaml }"))
        .File("poolers/captions.yaml", "prefabToPool: templates/ballon.yaml\n");
    RunOptions run;
    run.comic = dir.path();
    // A short run is enough, as the message is expected within the first two frames.
    run.frames = 2;
    const auto r = RunFolio(run);
    // The missing template is an error for validate, yet the reader goes on without it and ends
    // normally.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The path is expected in quotes exactly as the pooler file spells it, so that it can be
    // searched for there.
    EXPECT_NE(r.err.find("caption pool: no balloon template \"templates/ballon.yaml\""), std::string::npos) << r.err;
}

}  // namespace
