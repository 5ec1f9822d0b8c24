/*
 * Checks that scene text in YAML becomes the right objects, components and field values, and that
 * broken text gives errors with an exact place. The tests pass text to a shared fixture, which
 * loads it against a temporary content folder and keeps the errors; field values are then read
 * back as JSON through the component's own field table. Tables of cases cover single values,
 * single broken fields and broken structure, and the remaining tests cover the object tree,
 * anchors and merges, binary and empty input, and limits on nesting and alias expansion.
 */
#include "platform/content/SceneLoader.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FolioRun.h"
#include "ProbeComponents.h"
#include "platform/core/SceneManager.h"
#include "platform/reflect/Registry.h"

namespace {

using nlohmann::json;
using platform::ContentError;

class SceneLoaderTest : public ::testing::Test {
protected:
    // Asset fields are accepted only when the file exists, so the two images the cases name are
    // written first. Their text is no image, which is enough because loading a scene does not
    // decode them.
    void SetUp() override {
        comic.File("art/cat.png", "not really a png");
        comic.File("art/sub/dog.png", "x");
    }
    std::unique_ptr<platform::Scene> Load(const std::string& yaml) {
        // A test may load twice, so the errors of an earlier load must not be counted with this
        // one's.
        errors.clear();
        return platform::content::LoadSceneText(yaml, "scenes/Test.yaml", "Test", dir.path(), errors);
    }
    std::string Errors() const {
        std::string out;
        for (auto& e : errors) out += e.ToString() + "\n";
        return out;
    }
    // Must stay above comic, which takes its path: members are initialised in the order they are
    // declared.
    support_test::TempDir dir;
    support_test::ComicWriter comic{dir.path()};
    std::vector<ContentError> errors;
};

// Reads one field of the Probe at an object path back as JSON. A missing object or component gives
// a string, so the caller's comparison fails and prints the reason.
json ProbeField(const platform::Scene& scene, const std::string& path, const std::string& field) {
    platform::Object* o = scene.FindPath(path);
    if (!o) return "no object";
    auto* p = o->GetComponent<probe_test::Probe>();
    if (!p) return "no probe";
    return probe_test::Probe::Type().fields().FieldToJson(p, field);
}

struct ValueCase {
    const char* fields;  // inside "- Probe: { ... }"
    const char* field;
    const char* expected;  // JSON
};

class ValueCases : public SceneLoaderTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueCases, LoadsThroughTheFieldTable) {
    const ValueCase& c = GetParam();
    // B and its child C D, whose name holds a space, are there for the obj and target cases to
    // refer to. They come after A, so a reference can be resolved only once the later objects are
    // known.
    auto scene = Load(std::string("objects:\n  - name: A\n    components:\n      - Probe: {") + c.fields +
                      "}\n  - name: B\n    components: [ ProbeTarget: { value: 3 } ]\n    children:\n"
                      "      - name: C D\n");
    EXPECT_EQ(Errors(), "");
    // nlohmann::json compares whole and floating numbers by value, so 3 equals 3.0 here. Fractions
    // are compared exactly, which is why #00ff0080 expects 0.501960813999176: 128 / 255 rounded to
    // a float and then widened to a double.
    EXPECT_EQ(ProbeField(*scene, "A", c.field), json::parse(c.expected)) << c.fields;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ValueCases,
    ::testing::Values(
        ValueCase{"b: true", "b", "true"}, ValueCase{"i: -42", "i", "-42"},
        ValueCase{"l: 9000000000", "l", "9000000000"}, ValueCase{"f: 0.25", "f", "0.25"},
        ValueCase{"f: 3", "f", "3.0"}, ValueCase{"d: -1.5e3", "d", "-1500.0"},
        ValueCase{"s: \"Hello, world\"", "s", "\"Hello, world\""}, ValueCase{"s: 12", "s", "\"12\""},
        ValueCase{"s: \"null\"", "s", "\"null\""}, ValueCase{"s: ~", "s", "\"\""}, ValueCase{"s: ''", "s", "\"\""},
        ValueCase{"s: \"tab\\there\"", "s", "\"tab\\there\""}, ValueCase{"s: \"caf\\u00e9\"", "s", "\"caf\u00e9\""},
        ValueCase{"v2: [1, 2]", "v2", "[1.0, 2.0]"}, ValueCase{"v3: [1, -2, 0.5]", "v3", "[1.0, -2.0, 0.5]"},
        ValueCase{"v4: [1, 2, 3, 4]", "v4", "[1.0, 2.0, 3.0, 4.0]"},
        ValueCase{"c: [1, 0.5, 0, 0.25]", "c", "[1.0, 0.5, 0.0, 0.25]"},
        ValueCase{"c: \"#FF0000\"", "c", "[1.0, 0.0, 0.0, 1.0]"},
        ValueCase{"c: \"#00ff0080\"", "c", "[0.0, 1.0, 0.0, 0.501960813999176]"},
        ValueCase{"r: [0, 0.5, 1, 0.25]", "r", "[0.0, 0.5, 1.0, 0.25]"},
        ValueCase{"a: art/cat.png", "a", "\"art/cat.png\""}, ValueCase{"a: art/sub/dog.png", "a", "\"art/sub/dog.png\""},
        ValueCase{"e: PercentParentWidth", "e", "\"PercentParentWidth\""},
        ValueCase{"rec: {id: wide, widthVal: 100, marks: [1, 2]}", "rec",
                  R"({"id": "wide", "widthVal": 100.0, "marks": [1, 2]})"},
        ValueCase{"states: [{id: a}, {id: b, widthVal: 2}]", "states",
                  R"([{"id": "a", "widthVal": 0.0, "marks": []}, {"id": "b", "widthVal": 2.0, "marks": []}])"},
        ValueCase{"words: [one, two]", "words", R"(["one", "two"])"}, ValueCase{"words: []", "words", "[]"},
        ValueCase{"obj: B/C D", "obj", "\"B/C D\""}, ValueCase{"obj: ~", "obj", "null"},
        ValueCase{"target: B", "target", "\"B\""}, ValueCase{"", "i", "0"}));

// Each case loads one broken field; the message names line, column and field path, and the field keeps
// its default.
struct ErrorCase {
    const char* fields;
    const char* field;
    const char* message;  // a part of the message
    // Counted from 1. The text before the fields, up to and including d: 7 with its comma and
    // space, takes 23 columns, so a field's key starts at 24 and the value of a one-letter field
    // at 27.
    int column;           // of the offending value (the line is always 4)
};

class ErrorCases : public SceneLoaderTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorCases, ReportFileLineColumnAndFieldPathAndKeepTheDefault) {
    const ErrorCase& c = GetParam();
    auto scene = Load(std::string("objects:\n  - name: A\n    components:\n      - Probe: { d: 7, ") + c.fields +
                      " }\n  - name: B\n    components: [ ProbeTarget: {} ]\n");
    ASSERT_EQ(errors.size(), 1u) << Errors();
    const std::string text = errors[0].ToString();
    EXPECT_EQ(text.rfind("scenes/Test.yaml:4:" + std::to_string(c.column) + ": " + c.field + ": ", 0), 0u) << text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_EQ(ProbeField(*scene, "A", "d"), 7.0);  // the rest of the component still loads
    // Drops the leading component name: Probe.v3 gives v3, which is compared with a fresh Probe.
    // Probe.rec.widthVal gives rec.widthVal, which still holds a dot and is passed over, as is
    // nope, which the table does not know.
    const std::string name = std::string(c.field).substr(std::string(c.field).find('.') + 1);
    if (name.find_first_of(".[") == std::string::npos && probe_test::Probe::Type().fields().Find(name)) {
        probe_test::Probe fresh;
        EXPECT_EQ(ProbeField(*scene, "A", name), probe_test::Probe::Type().fields().FieldToJson(&fresh, name));
    }
}

// A nested value is placed at itself: in rec: {id: x, widthVal: wide} the brace is at 29, widthVal
// at 37 and wide at 47. A list with the wrong count, as v3: [1, 2], is placed at its bracket, 28,
// while in c: [2, 0, 0, 1] the 28 is the element 2, which is out of range.
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorCases,
    ::testing::Values(
        ErrorCase{"nope: 1", "Probe.nope", "unknown field \"nope\"", 24},
        ErrorCase{"i: 1.5", "Probe.i", "expected a whole number, got \"1.5\"", 27},
        ErrorCase{"i: 99999999999999999999", "Probe.i", "whole number", 27},
        ErrorCase{"b: yes please", "Probe.b", "true or false", 27},
        ErrorCase{"f: .nan", "Probe.f", "finite number", 27},
        ErrorCase{"f: 1e400", "Probe.f", "finite number", 27},
        ErrorCase{"f: [1]", "Probe.f", "got a list", 27},
        ErrorCase{"v3: [1, 2]", "Probe.v3", "[x, y, z]", 28},
        ErrorCase{"c: \"#12345\"", "Probe.c", "colour", 27},
        ErrorCase{"c: [2, 0, 0, 1]", "Probe.c", "colour", 28},
        ErrorCase{"e: Medium", "Probe.e", "one of Light, Dark, PercentParentWidth", 27},
        ErrorCase{"e: Drak", "Probe.e", "got \"Drak\", did you mean Dark?", 27},
        ErrorCase{"wrods: [a]", "Probe.wrods", "got unknown field \"wrods\", did you mean words?", 24},
        ErrorCase{"rec: {id: x, widthVal: wide}", "Probe.rec.widthVal", "number", 47},
        ErrorCase{"states: [{}, {marks: [1, x]}]", "Probe.states[1].marks[1]", "whole number", 49},
        ErrorCase{"rec: 5", "Probe.rec", "State mapping", 29},
        ErrorCase{"obj: Nowhere/Else", "Probe.obj", "no object \"Nowhere/Else\"", 29},
        ErrorCase{"target: A", "Probe.target", "\"A\" has none", 32},
        ErrorCase{"a: art/missing.png", "Probe.a", "missing", 27},
        ErrorCase{"a: ../outside.png", "Probe.a", "leaves it", 27},
        ErrorCase{"a: /etc/passwd", "Probe.a", "absolute", 27}));

TEST_F(SceneLoaderTest, BuildsTheObjectTree) {
    auto scene = Load(R"(objects:
  - name: Root
    active: false
    transform: { position: [1, 2, 3], rotation: [0, 90, 0], scale: [2, 2, 2] }
    components:
      - Probe: { enabled: false, i: 4 }
      - ProbeTarget
    children:
      - name: Child
        rect: { anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [10, 20] }
        children:
          - name: Grandchild
  - name: Second
)");
    ASSERT_EQ(Errors(), "");
    ASSERT_EQ(scene->roots().size(), 2u);
    platform::Object* root = scene->FindPath("Root");
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(root->transform.localPosition, platform::Vector3(1, 2, 3));
    EXPECT_EQ(root->transform.localScale, platform::Vector3(2, 2, 2));
    const platform::Vector3 fwd = root->transform.forward();  // yaw 90 turns +Z to +X
    EXPECT_NEAR(fwd.x, 1, 1e-5);
    EXPECT_NEAR(fwd.z, 0, 1e-5);
    ASSERT_EQ(root->components().size(), 2u);
    // enabled is not in Probe's own field table, yet it is accepted beside the component's fields.
    EXPECT_FALSE(root->GetComponent<probe_test::Probe>()->enabled());
    EXPECT_EQ(root->GetComponent<probe_test::Probe>()->i, 4);
    EXPECT_TRUE(root->GetComponent<probe_test::Target>()->enabled());
    platform::Object* child = scene->FindPath("Root/Child");
    ASSERT_TRUE(child && child->rect);
    EXPECT_EQ(child->rect->anchorMax, platform::Vector2(1, 1));
    EXPECT_EQ(child->rect->sizeDelta, platform::Vector2(10, 20));
    EXPECT_EQ(child->rect->pivot, platform::Vector2(0.5f, 0.5f));
    EXPECT_TRUE(scene->FindPath("Root/Child/Grandchild"));
    EXPECT_FALSE(scene->live());
}

TEST_F(SceneLoaderTest, AnchorsShareOneStateDefinition) {
    auto scene = Load(R"(objects:
  - name: A
    components:
      - Probe:
          rec: &wide { id: wide, widthVal: 100 }
          states: [*wide, *wide, { id: tall }]
)");
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(ProbeField(*scene, "A", "states")[1]["widthVal"], 100.0);
    EXPECT_EQ(ProbeField(*scene, "A", "states")[2]["id"], "tall");
}

struct StructureCase {
    const char* yaml;
    // Compared as a prefix, so a case that ends after the file name leaves line and column open.
    // An empty message likewise matches anything.
    const char* where;  // FILE:LINE:COL: field prefix of the first error
    const char* message;
};

class StructureCases : public SceneLoaderTest, public ::testing::WithParamInterface<StructureCase> {};

TEST_P(StructureCases, ReportWhereTheFileIsWrong) {
    const StructureCase& c = GetParam();
    auto scene = Load(c.yaml);
    // Even text that cannot be parsed gives a scene object, so a caller must look at errors, not
    // at a null result, to see these failures.
    ASSERT_TRUE(scene);
    ASSERT_FALSE(errors.empty()) << c.yaml;
    const std::string text = errors[0].ToString();
    EXPECT_EQ(text.rfind(c.where, 0), 0u) << text << " / " << c.where;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Structure, StructureCases,
    ::testing::Values(
        StructureCase{"objects:\n  - name: A\n    components:\n      - Nope: {}\n", "scenes/Test.yaml:4:9: A.components[0]",
                      "unknown component \"Nope\""},
        StructureCase{"objects:\n  - name: [x\n", "scenes/Test.yaml:3:1", "valid YAML"},
        StructureCase{"objects: {a: 1", "scenes/Test.yaml:2:1", "valid YAML"},
        StructureCase{"objects:\n  - name: A\n    colour: red\n", "scenes/Test.yaml:3:5: A.colour", "expected one of name"},
        StructureCase{"objects:\n  - name: A\n    childern: []\n", "scenes/Test.yaml:3:5: A.childern",
                      "did you mean children?"},
        StructureCase{"objects:\n  - name: A\n    components:\n      - Prob: {}\n", "scenes/Test.yaml:4:9: A.components[0]",
                      "unknown component \"Prob\", did you mean Probe?"},
        StructureCase{"objects:\n  - just a string\n", "scenes/Test.yaml:2:5: objects[0]", "expected an object"},
        StructureCase{"objects: 5\n", "scenes/Test.yaml:1:10: objects", "list of objects"},
        StructureCase{"- a\n- b\n", "scenes/Test.yaml:1:1", "mapping with an objects"},
        StructureCase{"objects:\n  - name: A\n    name: B\n", "scenes/Test.yaml:3:5", "each key once"},
        StructureCase{"objects:\n  - name: A\n    components:\n      - Probe: { i: 1, enabled: maybe }\n",
                      "scenes/Test.yaml:4:33: Probe.enabled", "true or false"},
        StructureCase{"objects:\n  - name: A\n    components:\n      - { Probe: {}, ProbeTarget: {} }\n",
                      "scenes/Test.yaml:4:9: A.components[0]", "single-key mapping"},
        StructureCase{"objects:\n  - name: A\n    transform: { position: [1, 2, x] }\n",
                      "scenes/Test.yaml:3:35: A.transform.position", "[x, y, z]"},
        StructureCase{"a: &a [*a]\n", "scenes/Test.yaml:", ""},
        StructureCase{"objects:\n  - &n name: A\n  - { <<: *n }\n", "scenes/Test.yaml:3:11",
                      "expected a mapping to merge after <<"},
        StructureCase{"---\nobjects: []\n---\nobjects: []\n", "scenes/Test.yaml:", "one YAML document"}));

TEST_F(SceneLoaderTest, BinaryDataIsRefused) {
    // The length is passed because the text holds a zero byte, at which std::string would
    // otherwise stop: 9 bytes of the first line, 11 of the second and 3 of binary make 23. The
    // zero byte follows those 11, hence column 12.
    auto scene = Load(std::string("objects:\n  - name: A\0\x01\xff", 23));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(), "scenes/Test.yaml:2:12: expected a YAML text file, got binary data");
    EXPECT_TRUE(scene->roots().empty());
}

TEST_F(SceneLoaderTest, ALaterAnchorOfTheSameNameReplacesTheFirst) {
    auto scene = Load(R"(objects:
  - name: A
    components:
      - Probe:
          rec: &s { id: first }
          states: [*s, &s { id: second }, *s]
)");
    EXPECT_EQ(Errors(), "");
    const json states = ProbeField(*scene, "A", "states");
    // An alias takes the latest anchor written before it: the first item precedes the new
    // definition and the third follows it. rec was filled from the first definition and stays as
    // it was.
    EXPECT_EQ(states[0]["id"], "first");
    EXPECT_EQ(states[2]["id"], "second");
    EXPECT_EQ(ProbeField(*scene, "A", "rec")["id"], "first");
}

TEST_F(SceneLoaderTest, ErrorsInsideSharedStatesPointAtTheirDefinition) {
    Load("objects:\n  - name: A\n    components:\n      - Probe:\n          rec: &s { id: x, widthVal: wide }\n"
         "          states: [*s]\n");
    ASSERT_EQ(errors.size(), 2u) << Errors();
    EXPECT_EQ(errors[0].ToString().rfind("scenes/Test.yaml:5:38: Probe.rec.widthVal: ", 0), 0u) << Errors();
    EXPECT_EQ(errors[1].ToString().rfind("scenes/Test.yaml:5:38: Probe.states[0].widthVal: ", 0), 0u) << Errors();
}

TEST_F(SceneLoaderTest, MergedStatesTakeTheirOwnFieldsAndErrorsPointWhereTheMergedValueWasWritten) {
    Load("objects:\n  - name: A\n    components:\n      - Probe:\n          rec: &s { id: x, widthVal: wide, marks: [1] }\n"
         "          states: [{ <<: *s, id: y }, { <<: [{ id: z }, *s], marks: [2] }]\n");
    ASSERT_EQ(errors.size(), 3u) << Errors();
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(errors[i].ToString().rfind("scenes/Test.yaml:5:38: ", 0), 0u) << Errors();
    EXPECT_NE(errors[1].ToString().find("Probe.states[0].widthVal: "), std::string::npos) << Errors();
    EXPECT_NE(errors[2].ToString().find("Probe.states[1].widthVal: "), std::string::npos) << Errors();
    // The scene is a temporary that goes at the end of this statement; the JSON is returned by
    // value and outlives it. This load also clears the three errors above.
    const json states = ProbeField(*Load("objects:\n  - name: A\n    components:\n      - Probe:\n"
                                         "          rec: &s { id: x, widthVal: 3, marks: [1] }\n"
                                         "          states: [{ <<: *s, id: y }, { <<: [{ id: z }, *s], marks: [2] }]\n"),
                                    "A", "states");
    EXPECT_EQ(Errors(), "");
    // A key written in the mapping wins over a merged one, so the first state keeps id y. In a
    // list of merges the earlier wins, so the second takes id z, not x, and gets widthVal from s,
    // while its own marks [2] replace [1].
    EXPECT_EQ(states, json::parse(R"([{"id": "y", "widthVal": 3.0, "marks": [1]},
                                      {"id": "z", "widthVal": 3.0, "marks": [2]}])"));
}

TEST_F(SceneLoaderTest, EmptyFileIsAnEmptyScene) {
    auto scene = Load("");
    EXPECT_EQ(Errors(), "");
    EXPECT_TRUE(scene->roots().empty());
}

TEST_F(SceneLoaderTest, DeepNestingAndAliasBombsAreRefused) {
    std::string deep = "objects:\n  - name: A\n    components:\n      - Probe: { words: ";
    for (int i = 0; i < 500; ++i) deep += "[";
    for (int i = 0; i < 500; ++i) deep += "]";
    deep += " }\n";
    Load(deep);
    EXPECT_FALSE(errors.empty());

    std::string bomb = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
    // Each level lists the one before ten times, from b to i. With ten items in a, b stands for
    // 100 and i for 10 to the power 9, all from a text of a few hundred bytes.
    for (int level = 0; level < 8; ++level) {
        bomb += std::string(1, char('b' + level)) + ": &" + char('b' + level) + " [";
        for (int i = 0; i < 10; ++i) bomb += std::string(i ? ", " : "") + "*" + char('a' + level);
        bomb += "]\n";
    }
    Load(bomb);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(Errors().find("aliases are expanded"), std::string::npos) << Errors();
}

}  // namespace
