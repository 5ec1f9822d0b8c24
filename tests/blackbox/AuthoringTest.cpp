// What a comic author meets first: messages that say where and what, warnings for scenes the reader
// cannot show, and watches that name nothing.
#include <gtest/gtest.h>

#include "FolioRun.h"

namespace {

using support_test::ComicWriter;
using support_test::Occurrences;
using support_test::RunFolio;
using support_test::RunFolioArgs;
using support_test::RunOptions;
using support_test::TempDir;

// A comic scene with everything the reader needs, and one variant per missing part.
const char* kFullScene = R"(objects:
  - name: Folio
    components:
      - FolioCore: {}
      - FolioEventManager: {}
      - FolioScene: { stepCount: 3, advanceOnStart: false }
      - FolioController: {}
      - FolioRenderer: {}
    children:
      - name: Background Camera
        components: [ Camera: { depth: -10 } ]
)";


// Cuts out the first occurrence of `line` and returns the rest; a text that lacks it comes back
// unchanged, so a case built with a misspelled line would be the complete scene again. The match
// is on plain characters, so callers pass the whole line with its indentation and closing "\n",
// otherwise the remainder would no longer be well-formed YAML.
std::string Without(std::string text, const std::string& line) {
    const size_t at = text.find(line);
    if (at != std::string::npos) text.erase(at, line.size());
    return text;
}

struct ContractCase {
    // Becomes the suffix of the generated test's name, so it has to be unique in the suite and
    // made of letters, digits and underscores.
    const char* name;
    std::string scene;
    std::vector<std::string> missing;  // named in the one warning; empty: no warning at all
};

class SceneContractCases : public ::testing::TestWithParam<ContractCase> {};

// Puts each scene through both a reading run and `validate`, since the two must agree: the run
// reports on stderr, `validate` on stdout, and a lacking part fails neither of them.
TEST_P(SceneContractCases, OneWarningNamesEverythingMissing) {
    const ContractCase& c = GetParam();
    TempDir dir;
    ComicWriter(dir.path()).Comic("Chapter").Scene("Chapter", c.scene);
    RunOptions run;
    run.comic = dir.path();
    run.frames = 2;
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto v = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(v.exitCode, 0) << v.out;  // a warning, not an error: the scene still runs
    const std::string warning = "comic scene \"Chapter\" lacks what the reader needs to show it";
    if (c.missing.empty()) {
        // Only the contract warning is ruled out here; the check says nothing about other
        // messages.
        EXPECT_EQ(Occurrences(r.err, warning), 0u) << r.err;
        EXPECT_EQ(Occurrences(v.out, warning), 0u) << v.out;
        return;
    }
    EXPECT_EQ(Occurrences(r.err, warning), 1u) << r.err;
    // Counts the bare prefix instead of the full sentence, so a second warning of another kind
    // from `validate` fails the case too.
    EXPECT_EQ(Occurrences(v.out, "warning: "), 1u) << v.out;
    // The names are searched for one by one, which leaves their order and the words between them
    // free.
    for (auto& m : c.missing) {
        EXPECT_NE(r.err.find(m), std::string::npos) << m << "\n" << r.err;
        EXPECT_NE(v.out.find(m), std::string::npos) << m << "\n" << v.out;
    }
}

// "menu" has a camera but neither a panel nor FolioCore, and must stay quiet, while "panelsOnly"
// has a Panel and so is held to the contract. "noBackground" drops two lines to show that two gaps
// still share one warning. It removes only the Camera component and keeps the child object, hence
// the expected "with a Camera"; in "panelsOnly" the child itself is absent.
INSTANTIATE_TEST_SUITE_P(
    Contract, SceneContractCases,
    ::testing::Values(
        ContractCase{"complete", kFullScene, {}},
        ContractCase{"menu", "objects:\n  - name: Title\n    components: [ Camera: {} ]\n", {}},
        ContractCase{"noRenderer", Without(kFullScene, "      - FolioRenderer: {}\n"),
                     {"FolioRenderer on the main object"}},
        ContractCase{"noBackground",
                     Without(Without(kFullScene, "        components: [ Camera: { depth: -10 } ]\n"),
                             "      - FolioController: {}\n"),
                     {"FolioController on the main object", "a child \"Background Camera\" with a Camera"}},
        ContractCase{"panelsOnly", "objects:\n  - name: P\n    components: [ Camera: {}, Panel: {} ]\n",
                     {"an object carrying FolioCore", "FolioScene on the main object",
                      "FolioEventManager on the main object", "a child \"Background Camera\""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The path lies inside a fresh temporary folder, so nothing can exist there, and the message must
// repeat it in full.
TEST(AuthoringTest, ValidateNamesAFolderThatIsNotThere) {
    TempDir dir;
    auto r = RunFolioArgs({"validate", (dir.path() / "nope").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find((dir.path() / "nope").string() + ": no such folder"), std::string::npos) << r.out;
}

// Covers two routes to a wrong name: `firstScene` in comic.yaml, checked by `validate`, and the
// scene a run is asked for. Both must list the existing scenes. The position 2:13 counts from 1:
// "firstScene: " takes 12 characters, so the value starts at column 13.
TEST(AuthoringTest, AWrongSceneNameIsPlacedAndTheScenesThatExistAreListed) {
    TempDir dir;
    ComicWriter(dir.path()).Comic("Chaptr").Scene("Chapter", kFullScene).Scene("Credits", "objects: []\n");
    auto v = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(v.exitCode, 1);
    // comic.yaml's second line is "firstScene: Chaptr".
    EXPECT_NE(v.out.find((dir.path() / "comic.yaml").string() + ":2:13: firstScene: expected the name of a scene"),
              std::string::npos)
        << v.out;
    EXPECT_NE(v.out.find("(the scenes are Chapter, Credits)"), std::string::npos) << v.out;

    RunOptions run;
    run.comic = dir.path();
    // Misspelled differently from comic.yaml's "Chaptr", and close to the second scene, "Credits".
    run.scene = "Credts";
    auto r = RunFolio(run);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no such scene (the scenes are Chapter, Credits)"), std::string::npos) << r.err;
}

// One bad and one good address, so that the single error can only be the bad one's. Column 11 is
// the opening quote of the value, after the 10 characters of "storeUrl: ".
TEST(AuthoringTest, ComicAddressesMustBeWebAddresses) {
    TempDir dir;
    ComicWriter(dir.path())
        .Comic("Chapter", "storeUrl: \"javascript:alert(1)\"\nstudioUrl: https://example.org/studio\n")
        .Scene("Chapter", kFullScene);
    auto v = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(v.exitCode, 1) << v.out;
    EXPECT_NE(v.out.find((dir.path() / "comic.yaml").string() +
                         ":5:11: storeUrl: expected an http:// or https:// address, got \"javascript:alert(1)\""),
              std::string::npos)
        << v.out;
    EXPECT_EQ(v.out.find("studioUrl"), std::string::npos) << v.out;
    EXPECT_NE(v.out.find("1 error"), std::string::npos) << v.out;
}

TEST(AuthoringTest, PipelinePassesMustNameShadersThatExist) {
    TempDir dir;
    ComicWriter(dir.path())
        .Comic("Chapter", "renderPath: pipeline\n")
        .Scene("Chapter", kFullScene)
        .File("pipeline.yaml", "features:\n"
                               "  - { name: PanelBlit, blitMaterial: Hidden/PipelinePanelShader }\n"
                               "  - { name: Glow, blitMaterial: Custom/Glw }\n");
    auto v = RunFolioArgs({"validate", dir.path().string()});
    EXPECT_EQ(v.exitCode, 1) << v.out;
    EXPECT_NE(v.out.find("pipeline.yaml:3:33: features[1].blitMaterial: expected the name of a shader, got "
                         "\"Custom/Glw\": no built-in shader has this name and there is no shaders/Custom/Glw.glsl"),
              std::string::npos)
        << v.out;
    EXPECT_NE(v.out.find("1 error"), std::string::npos) << v.out;  // the reader's own pipeline shader resolves
}

TEST(AuthoringTest, ScriptEntriesNamingNoStateAreLoggedWhenReading) {
    TempDir dir;
    ComicWriter(dir.path())
        .Comic("Chapter")
        .Scene("Chapter", std::string(kFullScene) +
                              "  - name: P\n    components:\n      - Camera: {}\n      - Panel:\n"
                              "          frameStates: [ { id: close } ]\n"
                              "          frameStateScript: [close, clsoe]\n");
    RunOptions run;
    run.comic = dir.path();
    run.frames = 2;
    run.watch = {"P:Panel.frameStateScript"};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Chapter.yaml:17:37: Panel.frameStateScript[1]: expected \"Hold\", \"End\" or the id of a "
                         "state in frameStates (close), got \"clsoe\""),
              std::string::npos)
        << r.err;
    // The script loads as written: the entry resolves to no state, as it always did.
    EXPECT_EQ(r.Value(2, "P:Panel.frameStateScript"), nlohmann::json({"close", "clsoe"}));
}

// Three frames are run so that a warning repeated per frame would show up as a count above 1.
TEST(AuthoringTest, AWatchThatNamesNothingWarnsOnceAndTracesNull) {
    RunOptions run;
    run.comic = support_test::Fixture("basic");
    run.frames = 3;
    run.watch = {"FolioCore.targetStp", "Nowhere:Kamera.depth", "FolioCore.targetStep", "no spec at all"};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Occurrences(r.err, "--watch FolioCore.targetStp: names nothing: FolioCore has no field \"targetStp\", did you mean targetStep?"), 1u) << r.err;
    // Both the object and the component type are unknown here; the message is about the type.
    EXPECT_EQ(Occurrences(r.err, "--watch Nowhere:Kamera.depth: names nothing: no component type \"Kamera\", did you mean Camera?"), 1u) << r.err;
    EXPECT_EQ(Occurrences(r.err, "--watch no spec at all: names nothing"), 1u) << r.err;
    EXPECT_EQ(Occurrences(r.err, "--watch FolioCore.targetStep:"), 0u) << r.err;
    // Specs that name nothing keep their place in the trace header.
    EXPECT_EQ(r.header["watch"].size(), 4u);
    for (long frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(r.Value(frame, "FolioCore.targetStp"), nullptr);
        EXPECT_EQ(r.Value(frame, "no spec at all"), nullptr);
        EXPECT_TRUE(r.Value(frame, "FolioCore.targetStep").is_number());
    }
}

// Every way a spec can name a value: none of them warns, and each traces that value.
TEST(AuthoringTest, AWatchThatNamesAValueOfAnyKindStartsWithoutAWarning) {
    struct Case {
        const char* spec;
        bool namesSomething;
    };
    // The last two rows are the counterexamples: a misspelled field, and `rect`, which
    // RectTransform has but which is not reachable under the name Transform. "Menu:activeSelf" has
    // no component part and reads a value of the object itself.
    const Case cases[] = {
        {"Menu:RectTransform.rect", true},
        {"Menu/Buttons/Exit:RectTransform.screenRect", true},
        {"Menu/Title:RectTransform.anchoredPosition", true},
        {"Menu/Title:Transform.position", true},
        {"Menu:Canvas.scaleFactor", true},
        {"Menu:activeSelf", true},
        {"Menu/Title:Text.fontSize", true},
        {"Menu:RectTransform.sizeDelt", false},
        {"Menu:Transform.rect", false},
    };
    RunOptions run;
    run.comic = support_test::Fixture("ui");
    run.frames = 2;
    for (const Case& c : cases) run.watch.push_back(c.spec);
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const Case& c : cases) {
        // The warning and the traced null have to go together: a row that names something gives no
        // warning and a value, the others exactly one warning and null.
        EXPECT_EQ(Occurrences(r.err, std::string("--watch ") + c.spec + ": names nothing"), c.namesSomething ? 0u : 1u)
            << c.spec << "\n" << r.err;
        EXPECT_EQ(r.Value(2, c.spec).is_null(), !c.namesSomething) << c.spec << ": " << r.Value(2, c.spec);
    }
    EXPECT_EQ(Occurrences(r.err, "--watch Menu:RectTransform.sizeDelt: names nothing: RectTransform has no field "
                           "\"sizeDelt\", did you mean sizeDelta?"),
              1u)
        << r.err;
}

}  // namespace
