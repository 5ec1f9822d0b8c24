// Content that writes once what repeats (tests/fixtures/less-repetition): a camera setup merged into
// panels with <<, and a panel template included with overrides, as `folio validate` and a reader meet it.
#include <gtest/gtest.h>

#include "FolioRun.h"

namespace {

using nlohmann::json;
using support_test::Fixture;
using support_test::Occurrences;
using support_test::RunFolio;
using support_test::RunFolioArgs;
using support_test::RunOptions;


TEST(LessRepetitionTest, ValidateNamesEachWrongValueWhereItWasWrittenNotWhereItWasMergedOrIncluded) {
    auto r = RunFolioArgs({"validate", Fixture("less-repetition").string()});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const std::string chapter = "scenes/Chapter.yaml:";
    // Written once in the anchor, read by both objects: listed once, at the anchor's value (validate
    // lists a finding at one place once, however many objects read it).
    EXPECT_EQ(Occurrences(r.out, chapter + "23:50: Camera.fieldOfView: expected a finite number, got \"wide\""), 1u)
        << r.out;
    // An override is wrong where the scene writes it; a template's own value where the template does,
    // once, however often it is included.
    EXPECT_EQ(Occurrences(r.out, chapter + "30:26: Camera.depth: expected a finite number, got \"deep\""), 1u) << r.out;
    EXPECT_EQ(Occurrences(r.out, "templates/panel.yaml:5:88: Camera.farClipPlane: expected a finite number"), 1u)
        << r.out;
    // Merge keys and includes are read, not taken for fields.
    EXPECT_EQ(r.out.find("\"<<\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\"template\""), std::string::npos) << r.out;
}

TEST(LessRepetitionTest, TheReaderSeesMergedAndIncludedValuesWithTheirOverrides) {
    RunOptions run;
    run.comic = Fixture("less-repetition");
    run.frames = 2;
    run.watch = {"Panel 1:Camera.fieldOfView", "Panel 1:Camera.depth", "Panel 2:Camera.backgroundColor",
                 "Panel 3:Camera.depth", "Panel 3:Camera.fieldOfView", "Panel 3/Layer:Transform.localPosition",
                 "Panel 3/Layer:Transform.localScale", "Panel 3/Extra:activeSelf",
                 "Shares The Broken One:Camera.fieldOfView", "Shares The Broken One:Camera.depth",
                 "Panel 6:Camera.depth"};
    auto r = RunFolio(run);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Value(2, "Panel 1:Camera.fieldOfView"), 40.0) << "merged from the background camera";
    EXPECT_EQ(r.Value(2, "Panel 1:Camera.depth"), 1.0) << "its own value wins";
    const json grey = r.Value(2, "Panel 2:Camera.backgroundColor");
    ASSERT_TRUE(grey.is_array()) << grey;
    EXPECT_NEAR(grey[0].get<double>(), 16 / 255.0, 1e-6);
    EXPECT_NEAR(grey[2].get<double>(), 24 / 255.0, 1e-6);
    EXPECT_EQ(r.Value(2, "Panel 3:Camera.depth"), 3.0) << "the include's override";
    EXPECT_EQ(r.Value(2, "Panel 3:Camera.fieldOfView"), 30.0) << "kept from the template";
    EXPECT_EQ(r.Value(2, "Panel 3/Layer:Transform.localPosition"), json({0.0, 0.0, 2.0})) << "merged child";
    EXPECT_EQ(r.Value(2, "Panel 3/Layer:Transform.localScale"), json({3.0, 3.0, 1.0})) << "the rest of its transform";
    EXPECT_EQ(r.Value(2, "Panel 3/Extra:activeSelf"), false) << "an added child";
    EXPECT_EQ(r.Value(2, "Shares The Broken One:Camera.fieldOfView"), 60.0) << "the wrong value gives the default";
    EXPECT_EQ(r.Value(2, "Shares The Broken One:Camera.depth"), 5.0);
    EXPECT_EQ(r.Value(2, "Panel 6:Camera.depth"), 1.0) << "a wrong override keeps the template's value";
    EXPECT_NE(r.err.find("Chapter.yaml:23:50: Camera.fieldOfView"), std::string::npos) << r.err;
}

}  // namespace
