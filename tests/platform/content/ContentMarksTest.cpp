/*
 * Loads a scene from text together with the marks of where its parts were written, then asks the
 * marks for the place of fields and objects. A field that was not written gets the place of the
 * nearest written part around it but keeps its own name. The last part sends findings through a
 * ContentReport, which turns them into errors and warnings in a list.
 */
#include "platform/reflect/ContentMarks.h"

#include <gtest/gtest.h>

#include "FolioRun.h"
#include "ProbeComponents.h"
#include "platform/content/SceneChecks.h"
#include "platform/content/SceneLoader.h"

namespace {

// The expected lines and columns below are counted in this text, so a change to its indentation or
// line breaks changes them too.
const char* const kScene =
    "objects:\n"                                   // 1
    "  - name: Holder\n"                           // 2
    "    children:\n"                              // 3
    "      - name: Inner\n"                        // 4
    "        components:\n"                        // 5
    "          - Probe:\n"                         // 6
    "              i: 3\n"                         // 7
    "              states:\n"                      // 8
    "                - { id: a, widthVal: 1 }\n"   // 9
    "                - id: b\n"                    // 10
    "                  widthVal: 2\n";             // 11

struct PlaceCase {
    const char* field;  // "" for the object itself
    int line, column;
    const char* named;
};

TEST(ContentMarksTest, FindingsPointAtTheFieldOrTheNearestWrittenPartAboveIt) {
    support_test::TempDir dir;
    std::vector<platform::ContentError> errors;
    platform::ContentMarks marks;
    auto scene = platform::content::LoadSceneText(kScene, "scenes/Test.yaml", "Test", dir.path(), errors, &marks);
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    const platform::Object* inner = scene->FindPath("Holder/Inner");
    ASSERT_NE(inner, nullptr);
    const auto* probe = inner->GetComponent<probe_test::Probe>();
    ASSERT_NE(probe, nullptr);
    const PlaceCase cases[] = {
        {"i", 7, 15, "Probe.i"},
        {"states[1].widthVal", 11, 19, "Probe.states[1].widthVal"},
        {"states[0].marks", 9, 19, "Probe.states[0].marks"},  // not written: the item it belongs to
        {"s", 6, 13, "Probe.s"},                              // not written: the component
    };
    for (const PlaceCase& c : cases) {
        const platform::ContentError e = marks.At(*probe, c.field, "why");
        EXPECT_EQ(e.file, "scenes/Test.yaml") << c.field;
        EXPECT_EQ(e.line, c.line) << c.field;
        EXPECT_EQ(e.column, c.column) << c.field;
        EXPECT_EQ(e.field, c.named) << c.field;
    }
    const platform::ContentError at = marks.At(*inner, "why");
    EXPECT_EQ(at.line, 4);
    EXPECT_EQ(at.field, "Holder/Inner");

    std::vector<platform::ContentError> found;
    platform::ContentReport report(marks, found);
    report.Warning(*probe, "i", "three is a crowd");
    report.Error(*inner, "no way in");
    ASSERT_EQ(found.size(), 2u);
    // The report appends in the order of the calls. A warning carries the word in its text, while
    // an error has none.
    EXPECT_EQ(found[0].ToString(), "scenes/Test.yaml:7:15: warning: Probe.i: three is a crowd");
    EXPECT_EQ(found[1].ToString(), "scenes/Test.yaml:4:9: Holder/Inner: no way in");
}

}  // namespace
