// Objects that include a template (`template: NAME`) and write over it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FolioRun.h"
#include "ProbeComponents.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/Templates.h"

namespace {

using nlohmann::json;
using probe_test::Probe;
using probe_test::Target;

// Card gives the tests one of each thing an include can override or keep: a full transform, a
// Probe with a number, a string, a nested record and a reference to Card's own child, and two
// children in a known order.
constexpr const char* kCard = R"(objects:
  - name: Card
    transform: { position: [1, 2, 3], rotation: [0, 90, 0], scale: [2, 2, 2] }
    components:
      - Probe: { i: 4, s: kept, obj: Card/Face, rec: { id: r, widthVal: 5 } }
    children:
      - name: Face
        components: [ ProbeTarget: { value: 1 } ]
      - name: Back
)";

// Templates and scene go through real files: a test writes templates through comic, then Load
// reads the folder and builds the scene. Templates are held by the class platform::Templates, not
// by the fixture.
class TemplateIncludeTest : public ::testing::Test {
protected:
    void SetUp() override { comic.Template("card", kCard); }
    // Loads templates/ as the reader does when it opens the comic, then the scene.
    std::unique_ptr<platform::Scene> Load(const std::string& yaml) {
        // The folder is read again on every call, so whatever templates a test adds must be
        // written before it calls Load.
        platform::Templates::Load(dir.path());
        errors.clear();
        return platform::content::LoadSceneText(yaml, "scenes/Test.yaml", "Test", dir.path(), errors);
    }
    // Scene errors come first, then template errors. Comparing the result with "" therefore checks
    // both lists at once and prints their contents on failure.
    std::string Errors() const {
        std::string out;
        for (auto& e : errors) out += e.ToString() + "\n";
        for (auto& e : platform::Templates::errors()) out += e.ToString() + "\n";
        return out;
    }
    static std::vector<std::string> ChildNames(const platform::Object* o) {
        std::vector<std::string> out;
        for (auto& c : o->children()) out.push_back(c->name);
        return out;
    }
    // Must stay above comic: members are built in the order of declaration, and comic is built
    // from this directory's path.
    support_test::TempDir dir;
    support_test::ComicWriter comic{dir.path()};
    std::vector<platform::ContentError> errors;
};

TEST_F(TemplateIncludeTest, FieldsGivenWinAndTheTemplateKeepsTheRest) {
    auto scene = Load(R"(objects:
  - name: Table
  - template: card
    name: Ace
    transform: { position: [9, 0, 0] }
    components:
      - Probe: { i: 7, rec: { widthVal: 6 } }
)");
    ASSERT_EQ(Errors(), "");
    platform::Object* ace = scene->FindPath("Ace");
    ASSERT_TRUE(ace);
    EXPECT_EQ(ace->transform.localPosition, platform::Vector3(9, 0, 0));
    EXPECT_EQ(ace->transform.localScale, platform::Vector3(2, 2, 2));
    // A 90 degree turn about y points forward along x, so its x is about 1. The tolerance takes up
    // rounding in the angle conversion.
    EXPECT_NEAR(ace->transform.forward().x, 1, 1e-5);  // the template's turn stays
    // Still one component: the scene's Probe is merged into the template's Probe, not added beside
    // it.
    ASSERT_EQ(ace->components().size(), 1u);
    const Probe* p = ace->GetComponent<Probe>();
    EXPECT_EQ(p->i, 7);
    EXPECT_EQ(p->s, "kept");
    EXPECT_EQ(p->rec.id, "r");
    // The nested record merges field by field as well. Only widthVal was given, so it goes from 5
    // to 6 while id above stays r.
    EXPECT_EQ(p->rec.widthVal, 6);
    // The template's reference to its own child points at this copy's child.
    EXPECT_EQ(p->obj.get(), scene->FindPath("Ace/Face"));
    EXPECT_EQ(ChildNames(ace), (std::vector<std::string>{"Face", "Back"}));
    // The template itself is untouched.
    EXPECT_EQ(platform::Templates::Find("card")->GetComponent<Probe>()->i, 4);
}

TEST_F(TemplateIncludeTest, ANewComponentIsAddedAndAChildOfATemplateNameIsMergedIntoIt) {
    auto scene = Load(R"(objects:
  - name: Table
    children:
      - template: card
        components:
          - ProbeTarget: { value: 2 }
          - Probe: { enabled: false, target: Table/Card/Face }
        children:
          - name: Corner
          - name: Face
            active: false
            components: [ ProbeTarget: { value: 3 }, Probe: { i: 8 } ]
            children: [ { name: Pip } ]
)");
    ASSERT_EQ(Errors(), "");
    platform::Object* card = scene->FindPath("Table/Card");
    ASSERT_TRUE(card);
    ASSERT_EQ(card->components().size(), 2u);
    // Turning the Probe off changes only that flag; i keeps the template's 4 because the scene
    // doesn't mention it.
    EXPECT_FALSE(card->GetComponent<Probe>()->enabled());
    EXPECT_EQ(card->GetComponent<Probe>()->i, 4);
    EXPECT_EQ(card->GetComponent<Target>()->value, 2);
    // The path is written from the scene root through the included object, so it can be resolved
    // only once Card and its Face exist under Table.
    EXPECT_EQ(card->GetComponent<Probe>()->target.get(), scene->FindPath("Table/Card/Face")->GetComponent<Target>());
    // Face is matched by name and keeps its first place, although the scene lists it second.
    // Corner has no match, so it goes after the template's children.
    EXPECT_EQ(ChildNames(card), (std::vector<std::string>{"Face", "Back", "Corner"}));
    platform::Object* face = scene->FindPath("Table/Card/Face");
    EXPECT_FALSE(face->activeSelf());
    // Both rules apply one level down too: the child's ProbeTarget is overridden from 1 to 3, and
    // Probe, which the template's Face lacks, is added.
    ASSERT_EQ(face->components().size(), 2u);
    EXPECT_EQ(face->GetComponent<Target>()->value, 3);
    EXPECT_EQ(face->GetComponent<Probe>()->i, 8);
    EXPECT_EQ(ChildNames(face), (std::vector<std::string>{"Pip"}));
}

TEST_F(TemplateIncludeTest, ATemplateIsFoundByItsObjectsNameOrByThePathOfItsFile) {
    // Written outside templates/, so this one is reached by its path from the comic's folder.
    comic.File("parts/plain.yaml", "objects:\n  - name: Plain\n    components: [ Probe: { i: 11 } ]\n");
    auto scene = Load(R"(objects:
  - template: Card
    name: ByName
  - template: templates/card.yaml
    name: ByPath
  - template: parts/plain.yaml
  - template: parts/plain.yaml
    name: Again
)");
    ASSERT_EQ(Errors(), "");
    EXPECT_EQ(scene->FindPath("ByName")->GetComponent<Probe>()->i, 4);
    EXPECT_EQ(scene->FindPath("ByPath/Face")->GetComponent<Target>()->value, 1);
    // With no name in the scene, the object keeps the name it has in the template file.
    EXPECT_EQ(scene->FindPath("Plain")->GetComponent<Probe>()->i, 11);
    // Two includes of one file must give two separate components, or a change to one object would
    // show in the other.
    EXPECT_NE(scene->FindPath("Again")->GetComponent<Probe>(), scene->FindPath("Plain")->GetComponent<Probe>());
}

TEST_F(TemplateIncludeTest, TemplatesIncludeTemplatesWhateverTheirOrderOnDisk) {
    // a_hand sorts before both card and z_deck, so its includes name templates that come later by
    // file name. Deck is also asked for by its object's name, which differs from its file's.
    comic.Template("a_hand", "objects:\n  - name: Hand\n    children:\n      - template: card\n"
                             "        components: [ Probe: { i: 1 } ]\n      - template: Deck\n")
        .Template("z_deck", "objects:\n  - name: Deck\n    components: [ ProbeTarget: { value: 52 } ]\n");
    auto scene = Load("objects:\n  - template: a_hand\n");
    ASSERT_EQ(Errors(), "");
    EXPECT_EQ(scene->FindPath("Hand/Card")->GetComponent<Probe>()->i, 1);
    // Card/Face was written for a Card at the root. Inside Hand it must follow the copy and
    // resolve to Hand/Card/Face.
    EXPECT_EQ(scene->FindPath("Hand/Card")->GetComponent<Probe>()->obj.get(), scene->FindPath("Hand/Card/Face"));
    EXPECT_EQ(scene->FindPath("Hand/Deck")->GetComponent<Target>()->value, 52);
}

// Each case is one scene; its first error names the place and says what is wrong.
struct IncludeErrorCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and use only
    // letters, digits and underscores.
    const char* name;
    const char* scene;
    const char* where;    // FILE:LINE:COL: field
    const char* message;  // a part of the message
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the fixture's.
class IncludeErrors : public TemplateIncludeTest, public ::testing::WithParamInterface<IncludeErrorCase> {};

TEST_P(IncludeErrors, SayWhereAndWhatAndTheObjectStillLoads) {
    const IncludeErrorCase& c = GetParam();
    comic.File("outside.yaml", "objects: [ { name: Far } ]\n");
    auto scene = Load(c.scene);
    // Must stop the test here, since errors[0] on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    const std::string first = errors[0].ToString();
    // rfind with position 0 can match only at the start, so this checks a prefix: the message must
    // open with the place.
    EXPECT_EQ(first.rfind(c.where, 0), 0u) << first;
    EXPECT_NE(first.find(c.message), std::string::npos) << first;
    EXPECT_TRUE(scene->FindPath("Kept")) << "the object is there for what refers to it";
}

// Lines and columns count from 1. In "  - template: crad" the dash is at column 3, the key at 5
// and the value at 15, hence 2:15. A bad value is reported at the value, an unknown key at the key
// (4:5). Each scene names its object Kept, which the test body looks up.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeErrors,
    ::testing::Values(
        IncludeErrorCase{"UnknownNameWithDidYouMean", "objects:\n  - template: crad\n    name: Kept\n",
                         "scenes/Test.yaml:2:15: Kept.template: ", "unknown template \"crad\", did you mean card?"},
        IncludeErrorCase{"NotAName", "objects:\n  - template: [card]\n    name: Kept\n",
                         "scenes/Test.yaml:2:15: Kept.template: ", "name of a template or a path to a template file, got a list"},
        IncludeErrorCase{"PathOutsideTheComic", "objects:\n  - template: ../outside.yaml\n    name: Kept\n",
                         "scenes/Test.yaml:2:15: Kept.template: ", "a template file inside the comic"},
        IncludeErrorCase{"MissingFile", "objects:\n  - template: parts/none.yaml\n    name: Kept\n",
                         "scenes/Test.yaml:2:15: Kept.template: ", "\"parts/none.yaml\" is missing"},
        IncludeErrorCase{"OverrideValueAtItsPlaceInTheScene",
                         "objects:\n  - template: card\n    name: Kept\n    components:\n      - Probe: { i: x }\n",
                         "scenes/Test.yaml:5:21: Probe.i: ", "whole number"},
        IncludeErrorCase{"UnknownKeyNamesTemplateAmongTheKeys", "objects:\n  - template: card\n    name: Kept\n    tempalte: x\n",
                         "scenes/Test.yaml:4:5: Kept.tempalte: ", "did you mean template?"}),
    [](const ::testing::TestParamInfo<IncludeErrorCase>& info) { return std::string(info.param.name); });

TEST_F(TemplateIncludeTest, ATemplateThatIncludesItselfIsAnErrorWhereItDoesAndLoadsNoFurther) {
    // loop closes on itself directly; ping and pong close through each other. pong asks for Ping
    // by object name while ping is a file name, so the cycle has to be found on the template, not
    // on the spelling.
    comic.Template("loop", "objects:\n  - name: Loop\n    children:\n      - template: loop\n")
        .Template("ping", "objects:\n  - name: Ping\n    children:\n      - template: pong\n")
        .Template("pong", "objects:\n  - name: Pong\n    children:\n      - template: Ping\n");
    auto scene = Load("objects:\n  - template: loop\n  - template: ping\n");
    const auto& found = platform::Templates::errors();
    // Two errors for three templates: the ping and pong cycle is reported once, not from both
    // ends.
    ASSERT_EQ(found.size(), 2u) << Errors();
    EXPECT_NE(found[0].ToString().find("templates/loop.yaml:4:19: Loop.children[0].template: expected a template that does not "
                                       "include itself, got "),
              std::string::npos)
        << found[0].ToString();
    EXPECT_NE(found[0].ToString().find("templates/loop.yaml -> ") , std::string::npos) << found[0].ToString();
    // The error stands in pong because that include leads back to ping, and the chain checked
    // below shows ping.yaml on the way.
    EXPECT_NE(found[1].ToString().find("templates/pong.yaml:4:19: Pong.children[0].template: "), std::string::npos)
        << found[1].ToString();
    EXPECT_NE(found[1].ToString().find("ping.yaml -> "), std::string::npos) << found[1].ToString();
    // The cycles are reported with the templates that contain them and are not repeated for a
    // scene that includes them.
    EXPECT_EQ(errors.size(), 0u) << Errors();
    // What could be built was: one level of each, the refused include as a bare object.
    EXPECT_TRUE(scene->FindPath("Loop/loop"));
    // The bare object is named by the text of the refused include, hence a lower case loop under
    // Loop, and it has no child that would carry the cycle on.
    EXPECT_FALSE(scene->FindPath("Loop/loop/loop"));
    EXPECT_TRUE(scene->FindPath("Ping/Pong/Ping"));
    EXPECT_FALSE(scene->FindPath("Ping/Pong/Ping/Pong"));
}

// The two limits are tried apart: the t chain is 20 templates deep with one child each, while the
// m tree is only seven deep but very wide.
TEST_F(TemplateIncludeTest, TemplatesNestOnlySoDeepAndMultiplyOnlySoFar) {
    // t0 includes t1 includes ... t19: past the nesting limit.
    for (int i = 0; i < 20; ++i)
        comic.Template("t" + std::to_string(i), "objects:\n  - name: T" + std::to_string(i) +
                                                    (i < 19 ? "\n    children: [ { template: t" + std::to_string(i + 1) + " } ]\n" : "\n"));
    // Six levels of ten copies each: a million objects.
    comic.Template("m0", "objects:\n  - name: M0\n");
    // Each level is one object plus ten copies of the level below: 1, 11, 111, 1111, 11111, then
    // 111111 at m5. The limit of 100000 is thus passed before the last level.
    for (int level = 1; level <= 6; ++level) {
        std::string body = "objects:\n  - name: M" + std::to_string(level) + "\n    children:\n";
        for (int i = 0; i < 10; ++i) body += "      - { template: m" + std::to_string(level - 1) + ", name: C" + std::to_string(i) + " }\n";
        comic.Template("m" + std::to_string(level), body);
    }
    // An empty scene is enough, because the limits are met while the templates themselves load.
    Load("objects: []\n");
    const std::string all = Errors();
    // Searching the joined text leaves the number and order of the errors open.
    EXPECT_NE(all.find("expected at most 16 templates inside one another"), std::string::npos) << all;
    EXPECT_NE(all.find("templates/m6.yaml:"), std::string::npos) << all;
    EXPECT_NE(all.find("expected at most 100000 objects in one file, templates included"), std::string::npos) << all;
}

}  // namespace
