// Unknown names in content get the nearest authored name as a hint, and messages list authored fields
// only: output and internal fields are the reader's own.
#include "platform/reflect/NearestName.h"

#include <gtest/gtest.h>

#include "platform/content/YamlFile.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/ValueTypes.h"

namespace {

struct NearCase {
    const char* typed;
    const char* expected;  // "" when nothing is near enough
};

class NearestNameCases : public ::testing::TestWithParam<NearCase> {};

TEST_P(NearestNameCases, PicksTheClosestCandidateOrNone) {
    const std::vector<std::string> names = {"frameStates", "frameStateScript", "cameraStateScript", "startIndex",
                                            "stepCount", "Camera", "FolioController.Right"};
    EXPECT_EQ(platform::NearestName(GetParam().typed, names), GetParam().expected) << GetParam().typed;
}

INSTANTIATE_TEST_SUITE_P(
    Names, NearestNameCases,
    ::testing::Values(NearCase{"frameStateScrpt", "frameStateScript"},     // a letter left out
                      NearCase{"framestatescript", "frameStateScript"},    // case only
                      NearCase{"cameraStaetScript", "cameraStateScript"},  // two letters swapped
                      NearCase{"Kamera", "Camera"},
                      NearCase{"stepcont", "stepCount"},
                      NearCase{"FolioController.Rigth", "FolioController.Right"},
                      NearCase{"frameState", "frameStates"},
                      NearCase{"colour", ""},  // nothing like it
                      NearCase{"", ""}));

struct Record {
    float widthVal = 0;
    float pxWidth = 0;
    int cache = 0;
    static const platform::FieldTable& Fields() {
        static const platform::FieldTable table("Record", {
            {"widthVal", &Record::widthVal},
            {"pxWidth", &Record::pxWidth, platform::FieldRole::Output},
            {"cache", &Record::cache, platform::FieldRole::Internal},
        });
        return table;
    }
};

TEST(FieldRoles, UnknownFieldMessagesSuggestAndListAuthoredFieldsOnly) {
    platform::LoadContext ctx;
    ctx.file = "x.yaml";
    auto doc = platform::content::ParseYaml("widthVall: 3\npxWidth: 4\n", ctx);
    ASSERT_TRUE(doc);
    Record r;
    Record::Fields().Load(*doc, &r, ctx, "");
    ASSERT_EQ(ctx.errors.size(), 1u);  // output fields still load; only the unknown name is an error
    const std::string text = ctx.errors[0].ToString();
    EXPECT_EQ(text.rfind("x.yaml:1:1: widthVall: ", 0), 0u) << text;
    EXPECT_NE(text.find("did you mean widthVal?"), std::string::npos) << text;
    EXPECT_NE(text.find("Its fields: widthVal"), std::string::npos) << text;
    EXPECT_EQ(text.find("pxWidth"), std::string::npos) << text;
    EXPECT_EQ(text.find("cache"), std::string::npos) << text;
    EXPECT_EQ(r.pxWidth, 4.0f);
    EXPECT_EQ(Record::Fields().AuthoredNames(), std::vector<std::string>{"widthVal"});
}

}  // namespace
