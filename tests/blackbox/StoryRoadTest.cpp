// The road through a comic: `folio validate` finds the ways that lead nowhere (scenes the shell opens by
// name, buttons whose handlers open scenes or pages, chapters that cannot ask their question) at the line
// that leads there, and `--map` draws every scene and way, the broken ones marked.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FolioRun.h"

namespace {

using support_test::ComicWriter;
using support_test::ReadFile;
using support_test::RunFolioArgs;
using support_test::TempDir;

// A chapter with everything the reader needs; NEIGHBOURS goes into its FolioScene, EXTRA after its objects.
std::string Chapter(const std::string& neighbours, const std::string& extra = "") {
    return "objects:\n"
           "  - name: Folio\n"
           "    components:\n"
           "      - FolioCore: {}\n"
           "      - FolioEventManager: {}\n"
           "      - FolioScene: { stepCount: 3, advanceOnStart: false" + neighbours + " }\n"
           "      - FolioController: {}\n"
           "      - FolioRenderer: {}\n"
           "    children:\n"
           "      - name: Background Camera\n"
           "        components: [ Camera: { depth: -10 } ]\n" + extra;
}

// The in-comic menu: lines 12 to 27 of a chapter. Its question panel's buttons are QUESTION_BUTTONS, each
// with its words (which the reader's voice says).
std::string PauseMenu(const std::string& questionPanel, const std::string& questionButtons) {
    return "  - name: Menu\n"                                                                   // 12
           "    components:\n"                                                                  // 13
           "      - InGameMenu: { _QuestionPanel: " + questionPanel + " }\n"                    // 14
           "    children:\n"                                                                    // 15
           "      - name: Question\n"                                                           // 16
           "        components:\n"                                                              // 17
           "          - QuestionPanel: { buttons: [" + questionButtons + "] }\n"                // 18
           "        children:\n"                                                                // 19
           "          - name: No\n"                                                             // 20
           "            components: [ Text: { text: No },\n"                                  // 21
           "              Button: { onClick: [ { target: Menu/Question, handler: QuestionPanel.No } ] } ]\n"
           "          - name: Yes\n"                                                            // 23
           "            components: [ Text: { text: Yes },\n"                                 // 24
           "              Button: { onClick: [ { target: Menu/Question, handler: QuestionPanel.Yes } ] } ]\n"
           "      - name: Options\n"                                                            // 26
           "        components: [ Camera: {} ]\n";                                              // 27
}

// A main menu whose one button calls HANDLER (line 6 holds the call).
std::string MainMenu(const std::string& handler) {
    // `handler` is written as component and method, such as UiManager.Credits, and is called on
    // the Menu object, which is why that object carries the UiManager.
    return "objects:\n"
           "  - name: Menu\n"
           "    components: [ UiManager: {} ]\n"
           "  - name: Button\n"
           "    components:\n"
           "      - Button: { onClick: [ { target: Menu, handler: " + handler + " } ] }\n";
}

// A scene without a FolioScene: it serves as the goal of a way without being a chapter that needs
// neighbours or a question of its own.
const char* kPlain = "objects:\n  - name: Title\n    components: [ Camera: {} ]\n";

struct RoadCase {
    const char* name;
    std::function<void(ComicWriter&)> write;
    // An error gives 1. A warning gives 0 but still has a place, so the exit code alone does not
    // tell whether a finding is expected.
    int exitCode;
    std::string place;     // "scenes/X.yaml:LINE:" of the finding; empty: no finding at all
    std::string fragment;  // of its message
};

class RoadCases : public ::testing::TestWithParam<RoadCase> {};

// Each case writes its own small comic into a fresh folder and runs the real command on it. The
// finding is then looked up by place first and by message second, so the right words at the wrong
// line do not pass.
TEST_P(RoadCases, ValidateNamesTheWayThatLeadsNowhereAtTheLineThatLeadsThere) {
    const RoadCase& c = GetParam();
    TempDir dir;
    ComicWriter comic(dir.path());
    c.write(comic);
    const auto v = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(v.exitCode, c.exitCode) << v.out;
    if (c.place.empty()) {
        // The whole output is compared, so a stray warning fails the case even though it would
        // leave the exit code at 0.
        EXPECT_EQ(v.out, "ok\n");
        return;
    }
    const size_t at = v.out.find(c.place);
    ASSERT_NE(at, std::string::npos) << c.place << "\n" << v.out;
    // Cuts out the one output line that holds the finding, so the fragment cannot be matched in a
    // different finding. If no newline follows, the length comes out larger than the rest of the
    // text and substr stops at the end.
    const std::string line = v.out.substr(at, v.out.find('\n', at) - at);
    EXPECT_NE(line.find(c.fragment), std::string::npos) << c.fragment << "\n" << line;
    // One finding: the way is not reported twice.
    EXPECT_EQ(v.out.find(c.place, at + 1), std::string::npos) << v.out;
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and use only letters, digits and underscores, or GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(
    Road, RoadCases,
    ::testing::Values(
        RoadCase{"introWithoutFirstChapter",
                 [](ComicWriter& c) {
                     c.Comic("IntroScene").Scene("IntroScene",
                                                 "objects:\n  - name: Intro\n    components:\n"
                                                 "      - IntroSceneScript: {}\n");
                 },
                 1, "scenes/IntroScene.yaml:4:",
                 "IntroSceneScript: expected scene \"FirstScene-Test\", opened by the intro, after its last "
                 "paragraph, but there is no scenes/FirstScene-Test.yaml (the only scene is IntroScene): add "
                 "scenes/FirstScene-Test.yaml"},
        RoadCase{"endTitlesWithoutCredits",
                 [](ComicWriter& c) {
                     // The fragment begins after the component's name, so this case pins the
                     // wording of the way and its goal but not the prefix.
                     c.Comic("TheEnd").Scene("TheEnd", "objects:\n  - name: Titles\n    components:\n"
                                                       "      - TheEndSceneTextFade: {}\n");
                 },
                 1, "scenes/TheEnd.yaml:4:",
                 "expected scene \"Credits\", opened by the end titles, after the last title, but there is no "
                 "scenes/Credits.yaml"},
        RoadCase{"creditsWithoutTheMainMenuNearlyNamed",
                 [](ComicWriter& c) {
                     // Main-Menu is present as a near miss. The message must offer to rename that
                     // file, not just ask for a new one, because the button's goal is a fixed name
                     // that the comic cannot change.
                     c.Comic("Credits")
                         .Scene("Credits", "objects:\n  - name: Back\n    components:\n      - BackToMM: {}\n")
                         .Scene("Main-Menu", kPlain);
                 },
                 1, "scenes/Credits.yaml:4:",
                 "BackToMM: expected scene \"MainMenu\", opened by the button back to the main menu, but there is no "
                 "scenes/MainMenu.yaml, did you mean Main-Menu? The shell opens it by this name only: rename "
                 "scenes/Main-Menu.yaml to scenes/MainMenu.yaml"},
        RoadCase{"newGameWithoutTheIntro",
                 [](ComicWriter& c) { c.Comic("MainMenu").Scene("MainMenu", MainMenu("UiManager.StartGame")); }, 1,
                 "scenes/MainMenu.yaml:6:",
                 "Button.onClick[0].handler: expected scene \"IntroScene\", opened by UiManager.StartGame (New game in "
                 "the main menu)"},
        RoadCase{"creditsButtonWithoutCredits",
                 [](ComicWriter& c) { c.Comic("MainMenu").Scene("MainMenu", MainMenu("UiManager.Credits")); }, 1,
                 "scenes/MainMenu.yaml:6:", "opened by UiManager.Credits (Credits in the main menu)"},
        RoadCase{"storeButtonWithoutAnAddress",
                 [](ComicWriter& c) { c.Comic("MainMenu").Scene("MainMenu", MainMenu("UiManager.PlayVH")); }, 0,
                 "scenes/MainMenu.yaml:6:",
                 "warning: Button.onClick[0].handler: expected a web address in comic.yaml's storeUrl, opened by "
                 "UiManager.PlayVH (the main menu's button for the studio's other game), but comic.yaml names none, so "
                 "the button does nothing: add `storeUrl: https://...` to comic.yaml"},
        RoadCase{"theWholeMainMenuRoad",
                 [](ComicWriter& c) {
                     // The same PlayVH button that draws a warning without a storeUrl is silent
                     // here, because the address is given. The scenes opened by fixed names all
                     // exist: FirstScene-Test after the intro, Credits after the end titles and
                     // MainMenu from the credits. The chapter has no menu, which is allowed
                     // because it leads on to TheEnd.
                     c.Comic("MainMenu", "storeUrl: https://example.org/game\n")
                         .Scene("MainMenu", MainMenu("UiManager.PlayVH"))
                         .Scene("IntroScene", "objects:\n  - name: Intro\n    components: [ IntroSceneScript: {} ]\n")
                         .Scene("FirstScene-Test", Chapter(", nextSceneName: TheEnd"))
                         .Scene("TheEnd", "objects:\n  - name: T\n    components: [ TheEndSceneTextFade: {} ]\n")
                         .Scene("Credits", "objects:\n  - name: B\n    components: [ BackToMM: {} ]\n");
                 },
                 0, "", ""},
        RoadCase{"chapterWithoutAnyMenu",
                 [](ComicWriter& c) {
                     c.Comic("One").Scene("One", Chapter(", nextSceneName: Two")).Scene("Two", Chapter(""));
                 },
                 1, "scenes/One.yaml:6:",
                 "FolioScene.nextSceneName: chapter \"One\" leads on to \"Two\" only once the reader answers the "
                 "chapter question yes, but nothing in the scene asks the chapter question (no InGameMenu), so the "
                 "reader can never leave the chapter that way: add the in-comic menu, an object with InGameMenu"},
        RoadCase{"theWayIntoTheEndNeedsNoQuestion",
                 [](ComicWriter& c) {
                     // This chapter has no menu either, just like the case above, but its next
                     // scene is TheEnd, and that way is open without an answer from the reader.
                     c.Comic("One").Scene("One", Chapter(", nextSceneName: TheEnd")).Scene("TheEnd", kPlain);
                 },
                 0, "", ""},
        RoadCase{"menuWithoutItsQuestionPanel",
                 [](ComicWriter& c) {
                     // Menu/Options is a real object, so the path resolves and what fails is the
                     // missing QuestionPanel on it. This case also covers the way back, through
                     // previousSceneName, where the message says "leads back to" instead of "leads
                     // on to".
                     c.Comic("One")
                         .Scene("One", Chapter(", previousSceneName: Zero",
                                               PauseMenu("Menu/Options", "Menu/Question/No, Menu/Question/Yes")))
                         .Scene("Zero", kPlain);
                 },
                 1, "scenes/One.yaml:14:",
                 "InGameMenu._QuestionPanel: chapter \"One\" leads back to \"Zero\" only once the reader answers the "
                 "chapter question yes, but InGameMenu._QuestionPanel names no object with a QuestionPanel"},
        RoadCase{"questionThatCannotBeAnsweredYes",
                 [](ComicWriter& c) {
                     c.Comic("One")
                         .Scene("One", Chapter(", nextSceneName: Two", PauseMenu("Menu/Question", "Menu/Question/No")))
                         .Scene("Two", kPlain);
                 },
                 1, "scenes/One.yaml:18:",
                 "QuestionPanel.buttons: chapter \"One\" leads on to \"Two\" only once the reader answers the chapter "
                 "question yes, but none of QuestionPanel.buttons calls QuestionPanel.Yes on \"Menu/Question\", so "
                 "the reader can never leave the chapter that way: list a button in buttons whose Button.onClick is "
                 "[{ target: Menu/Question, handler: QuestionPanel.Yes }]"},
        RoadCase{"aChapterThatCanAsk",
                 [](ComicWriter& c) {
                     // This differs from the previous case only by Menu/Question/Yes in the list,
                     // so that one entry is what turns the error into "ok".
                     c.Comic("One")
                         .Scene("One", Chapter(", nextSceneName: Two",
                                               PauseMenu("Menu/Question", "Menu/Question/No, Menu/Question/Yes")))
                         .Scene("Two", kPlain);
                 },
                 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A small comic with one broken way: the title screen's Credits button, and a chapter that leads on.
void WriteSmallComic(ComicWriter& comic) {
    // No Credits scene is written, which makes the main menu's button the broken way. The others
    // are sound: One leads back to MainMenu and on to TheEnd, and TheEnd's button opens the
    // studioUrl. With the start arrow from comic.yaml that makes five ways, the number the DOT
    // test counts.
    comic.Comic("MainMenu", "studioUrl: https://example.org/studio\n")
        .Scene("MainMenu", MainMenu("UiManager.Credits"))
        .Scene("One", Chapter(", previousSceneName: MainMenu, nextSceneName: TheEnd",
                              PauseMenu("Menu/Question", "Menu/Question/No, Menu/Question/Yes")))
        .Scene("TheEnd", "objects:\n  - name: Page\n    components: [ GoToAshgrovePage: {} ]\n"
                         "  - name: B\n    components:\n"
                         "      - Button: { onClick: [ { target: Page, handler: GoToAshgrovePage.GoToPage } ] }\n");
}

TEST(StoryRoadTest, TheDotMapHasEverySceneAndWayAndMarksTheBrokenOne) {
    TempDir dir;
    ComicWriter comic(dir.path());
    WriteSmallComic(comic);
    const auto map = dir / "story.dot";
    const auto v = RunFolioArgs({"validate", dir.path().string(), "--map", map.string()});
    EXPECT_EQ(v.exitCode, 1) << v.out;  // the missing Credits: the map is written all the same
    const std::string dot = ReadFile(map);
    // Searching backwards from position 0 can only match at the very start, so this asks that the
    // file open with a comment line.
    EXPECT_EQ(dot.rfind("// ", 0), 0u) << dot;
    EXPECT_NE(dot.find("digraph story {"), std::string::npos) << dot;
    // The doubled backslash leaves a backslash and an n in the text, which is how DOT writes a
    // line break in a label. Patterns without a closing bracket leave room for further attributes.
    // Credits must appear as a node although it has no file, so that the broken way has somewhere
    // to end.
    for (const char* node : {"\"start:comic.yaml\" [label=\"comic.yaml\\nfirst scene\"", "\"MainMenu\" [label=\"MainMenu\\nscene\"]",
                             "\"One\" [label=\"One\\nchapter, 3 steps\"", "\"TheEnd\" [label=\"TheEnd\\nscene\"]",
                             "\"Credits\" [label=\"Credits\\nno such scene\", color=red",
                             "\"web:https://example.org/studio\" [label=\"https://example.org/studio\\nweb page"})
        EXPECT_NE(dot.find(node), std::string::npos) << node << "\n" << dot;
    for (const char* edge : {"\"start:comic.yaml\" -> \"MainMenu\" [label=\"first scene\"]",
                             "\"One\" -> \"MainMenu\" [label=\"previous\"]", "\"One\" -> \"TheEnd\" [label=\"next\"]",
                             "\"MainMenu\" -> \"Credits\" [label=\"Credits: no such scene\", color=red, fontcolor=red, "
                             "style=dashed]",
                             "\"TheEnd\" -> \"web:https://example.org/studio\" [label=\"studio page\", color=blue"})
        EXPECT_NE(dot.find(edge), std::string::npos) << edge << "\n" << dot;
    size_t edges = 0;
    for (size_t at = dot.find(" -> "); at != std::string::npos; at = dot.find(" -> ", at + 1)) ++edges;
    // The five edges looked for above are all different, so a count of five also proves that none
    // is drawn twice and no other is added.
    EXPECT_EQ(edges, 5u) << dot;
    EXPECT_EQ(dot.back(), '\n');
    // The closing brace shows that the map was written to its end, even though validation failed.
    EXPECT_EQ(dot.substr(dot.size() - 2), "}\n");
}

// Well-formed enough for any XML reader: every element closed in order, every text escaped.
bool WellFormedXml(const std::string& text, std::string& why) {
    // The names of elements still open, innermost last. Each failure below uses the comma operator
    // to store the reason in `why` and return false in one statement; on success `why` is left as
    // it was.
    std::vector<std::string> open;
    size_t at = text.find("?>");
    if (text.rfind("<?xml", 0) != 0 || at == std::string::npos) return why = "no XML declaration", false;
    // Starts just past the declaration's "?>". Each round handles one tag and the text after it,
    // then searches on from that tag's end.
    for (at += 2; (at = text.find('<', at)) != std::string::npos;) {
        const size_t end = text.find('>', at);
        if (end == std::string::npos) return why = "unclosed tag", false;
        std::string tag = text.substr(at + 1, end - at - 1);
        if (tag.find('<') != std::string::npos) return why = "a < inside a tag", false;
        const bool closing = tag[0] == '/', empty = tag.back() == '/';
        // The search for the name's end starts at 1, so that the slash of a closing tag is not
        // taken for it. For "/g" nothing is found and the name is "g"; for "path d=..." the space
        // at 4 gives "path"; for "br/" the slash at 2 gives "br".
        const std::string name = tag.substr(closing ? 1 : 0, tag.find_first_of(" /", 1) - (closing ? 1 : 0));
        if (closing) {
            // A closing tag must match the innermost open element, so "<a><b></a>" fails at
            // "</a>". The empty check comes first because back() may not be called on an empty
            // vector.
            if (open.empty() || open.back() != name) return why = "</" + name + "> closes nothing open", false;
            open.pop_back();
        } else if (!empty) {
            open.push_back(name);
        }
        const size_t next = text.find('<', end);
        // After the last tag there is no next "<", so the text then runs to the end of the file
        // and is checked as well.
        const std::string between = text.substr(end + 1, next == std::string::npos ? std::string::npos : next - end - 1);
        for (size_t amp = between.find('&'); amp != std::string::npos; amp = between.find('&', amp + 1)) {
            const size_t semi = between.find(';', amp);
            // A bare ampersand with no semicolon after it becomes the entity "&", and "& b;" is
            // taken whole; neither is in the list, so both fail. For "&amp;" the length is 4 + 1 =
            // 5 characters. Numeric references are refused too.
            const std::string entity = between.substr(amp, semi == std::string::npos ? 1 : semi - amp + 1);
            if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;" && entity != "&apos;")
                return why = "bad entity " + entity, false;
        }
        at = end;
    }
    // Each tag may have been fine by itself, but a name left over here was opened and never
    // closed.
    if (!open.empty()) return why = "<" + open.back() + "> never closed", false;
    return true;
}

TEST(StoryRoadTest, TheSvgMapIsWellFormedAndNamesEveryScene) {
    TempDir dir;
    ComicWriter comic(dir.path());
    WriteSmallComic(comic);
    // A name and an address that must be escaped in XML.
    comic.Scene("Q&A<1>", kPlain).Comic("MainMenu", "studioUrl: \"https://example.org/?a=1&b=2\"\n");
    const auto map = dir / "story.svg";
    const auto v = RunFolioArgs({"validate", dir.path().string(), "--map", map.string()});
    EXPECT_EQ(v.exitCode, 1) << v.out;
    const std::string svg = ReadFile(map);
    std::string why;
    EXPECT_TRUE(WellFormedXml(svg, why)) << why << "\n" << svg;
    EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    // The angle brackets in each pattern belong to the tags around the text, so the name must be
    // the whole text of an element. The escaped forms are expected here, which the unescaped scene
    // name and address could not match.
    for (const char* scene : {">MainMenu<", ">One<", ">TheEnd<", ">Q&amp;A&lt;1&gt;<", ">Credits<",
                              ">https://example.org/?a=1&amp;b=2<"})
        EXPECT_NE(svg.find(scene), std::string::npos) << scene << "\n" << svg;
    // The broken way is drawn red and dashed, and says why.
    EXPECT_NE(svg.find("<g class=\"way broken\">\n    <path"), std::string::npos) << svg;
    EXPECT_NE(svg.find("stroke=\"#c62828\" stroke-width=\"1.6\" stroke-dasharray=\"7 5\""), std::string::npos) << svg;
    EXPECT_NE(svg.find(">Credits: no such scene</text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("nothing leads here"), std::string::npos) << svg;  // Q&A<1>
}

// The comic has no findings, so asking for a map must change neither the "ok" nor the exit code.
// The other map tests run on a broken comic and cannot show this.
TEST(StoryRoadTest, TheMapLeavesTheExitCodeAsValidateFindsIt) {
    TempDir dir;
    ComicWriter(dir.path()).Comic("One").Scene("One", Chapter(", nextSceneName: TheEnd")).Scene("TheEnd", kPlain);
    const auto map = dir / "story.svg";
    const auto v = RunFolioArgs({"validate", dir.path().string(), "--map", map.string()});
    EXPECT_EQ(v.exitCode, 0) << v.out << v.err;
    EXPECT_EQ(v.out, "ok\n");
    EXPECT_NE(ReadFile(map).find(">TheEnd<"), std::string::npos);
}

TEST(StoryRoadTest, AMapFileThatIsNeitherSvgNorDotIsAUsageErrorAndOneThatCannotBeWrittenFails) {
    TempDir dir;
    ComicWriter(dir.path()).Comic("One").Scene("One", Chapter(""));
    // The type comes from the last extension: "svg" has no dot, and "story.svg.txt" ends in the
    // wrong one although .svg is in it.
    for (const char* bad : {"story.png", "story", "svg", "story.svg.txt"}) {
        const auto v = RunFolioArgs({"validate", dir.path().string(), "--map", (dir / bad).string()});
        EXPECT_EQ(v.exitCode, 2) << bad << "\n" << v.out << v.err;
        EXPECT_NE(v.err.find("--map expects FILE.svg or FILE.dot"), std::string::npos) << v.err;
        // A refused name must leave nothing behind, not even an empty file.
        EXPECT_FALSE(std::filesystem::exists(dir / bad)) << bad;
    }
    // The extension is accepted in capitals too.
    EXPECT_EQ(RunFolioArgs({"validate", dir.path().string(), "--map", (dir / "Story.DOT").string()}).exitCode, 0);
    const auto nowhere = dir / "no-such-folder" / "story.svg";
    const auto v = RunFolioArgs({"validate", dir.path().string(), "--map", nowhere.string()});
    // The comic itself is sound, so the 1 comes from the map alone. It is 1 and not 2 because the
    // command line was correct and the work failed.
    EXPECT_EQ(v.exitCode, 1) << v.out;
    EXPECT_NE(v.err.find("folio validate: --map " + nowhere.string() + ": cannot be created"), std::string::npos)
        << v.err;
    // A run that could not deliver its map must not tell the reader that all is well.
    EXPECT_EQ(v.out.find("ok"), std::string::npos) << v.out;
    // A full disk: the map's name leads to /dev/full.
    const auto fullDisk = dir / "full.svg";
    // On Linux /dev/full can be opened for writing, but writes to it fail as if no space were
    // left. This reaches the failure after opening, which the missing folder above cannot, so the
    // message differs as well.
    std::filesystem::create_symlink("/dev/full", fullDisk);
    const auto full = RunFolioArgs({"validate", dir.path().string(), "--map", fullDisk.string()});
    EXPECT_EQ(full.exitCode, 1) << full.out;
    EXPECT_NE(full.err.find("full.svg: could not be written whole"), std::string::npos) << full.err;
}

// Runs on the real comic instead of one written for the test, so a renamed scene or a changed
// button label there must be matched here. Just the listed ways are required; others may exist, as
// no count is made.
TEST(StoryRoadTest, TheBundledComicsMapHasTheWholeRoad) {
    TempDir dir;
    const auto map = dir / "story.dot";
    const auto v = RunFolioArgs({"validate", FOLIO_BUNDLED_COMIC, "--map", map.string()});
    EXPECT_EQ(v.exitCode, 0) << v.out;
    EXPECT_EQ(v.out, "ok\n");
    const std::string dot = ReadFile(map);
    for (const char* edge : {"\"start:comic.yaml\" -> \"MainMenu\"", "\"MainMenu\" -> \"IntroScene\" [label=\"New game\"]",
                             "\"IntroScene\" -> \"FirstScene-Test\" [label=\"after the intro\"]",
                             "\"FirstScene-Test\" -> \"SecondScene\" [label=\"next\"]",
                             "\"SecondScene\" -> \"TheEnd\" [label=\"next\"]",
                             "\"TheEnd\" -> \"Credits\" [label=\"after the titles\"]",
                             "\"Credits\" -> \"MainMenu\" [label=\"back to the menu\"]",
                             "\"MainMenu\" -> \"saved:the saved chapter\" [label=\"Continue\"]",
                             "\"FirstScene-Test\" -> \"MainMenu\" [label=\"Main menu\"]"})
        EXPECT_NE(dot.find(edge), std::string::npos) << edge << "\n" << dot;
    // Broken nodes and edges are both drawn with color=red, so its absence means that no way in
    // the bundled comic is marked as leading nowhere.
    EXPECT_EQ(dot.find("color=red"), std::string::npos) << dot;
}

}  // namespace
