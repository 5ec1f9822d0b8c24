/*
 * Parses YAML text into node trees and checks kinds, order, positions, aliases and limits, without
 * a scene loader on top. The parser returns one root per document, or a false result with the
 * line, column and message in the error object. Lines and columns count from 1.
 */
#include "platform/content/YamlEvents.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::ContentNode;
using platform::content::ParseYamlDocuments;
using platform::content::YamlLimits;
using platform::content::YamlParseError;

TEST(YamlEvents, NodesKeepKindsTextOrderAndPositions) {
    YamlParseError error;
    const auto docs = ParseYamlDocuments("b: 1\na: [x, ~, '~', \"\"]\nc: {d: e}\n? [k]\n: v\n", error);
    ASSERT_TRUE(docs) << error.message;
    ASSERT_EQ(docs->size(), 1u);
    const ContentNode& root = docs->front();
    ASSERT_TRUE(root.IsMap());
    ASSERT_EQ(root.size(), 4u);

    std::vector<std::string> keys;
    // Keys come back in file order, b before a. The last key is itself a list, shown here as its
    // size in angle brackets.
    for (const auto [key, value] : root)
        keys.push_back(key.IsScalar() ? std::string(key.Scalar()) : "<" + std::to_string(key.size()) + ">");
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c", "<1>"}));

    const auto [b, one] = *root.begin();
    EXPECT_EQ(b.Mark().line, 1);
    EXPECT_EQ(b.Mark().column, 1);
    EXPECT_EQ(one.Mark().column, 4);
    EXPECT_EQ(std::strlen(one.CStr()), 1u);  // terminated where the scalar ends

    const ContentNode* list = root.Find("a");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsSequence());
    ASSERT_EQ(list->size(), 4u);
    EXPECT_EQ((*list)[0].Scalar(), "x");
    EXPECT_TRUE((*list)[1].IsNull());
    EXPECT_TRUE((*list)[2].IsScalar());  // quoted: text, not null
    EXPECT_TRUE((*list)[3].IsScalar());
    EXPECT_EQ((*list)[3].Scalar(), "");
    EXPECT_EQ((*list)[2].Mark().line, 2);
    // A quoted scalar is marked at its opening quote, here column 11.
    EXPECT_EQ((*list)[2].Mark().column, 11);

    ASSERT_NE(root.Find("c"), nullptr);
    EXPECT_EQ(root.Find("c")->Find("d")->Scalar(), "e");
    EXPECT_EQ(root.Find("nope"), nullptr);
    // Looking up a key in a list gives null, even when the list holds that text.
    EXPECT_EQ(list->Find("x"), nullptr);
}

TEST(YamlEvents, AnAliasIsTheAnchoredNodeItself) {
    YamlParseError error;
    const auto docs = ParseYamlDocuments("a: &x {k: v}\nb: *x\n", error);
    ASSERT_TRUE(docs) << error.message;
    const ContentNode* a = docs->front().Find("a");
    const ContentNode* b = docs->front().Find("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->Mark().line, 1);
}

TEST(YamlEvents, DocumentsComeInOrder) {
    YamlParseError error;
    const auto docs = ParseYamlDocuments("--- 1\n--- [2]\n", error);
    ASSERT_TRUE(docs) << error.message;
    ASSERT_EQ(docs->size(), 2u);
    EXPECT_EQ((*docs)[0].Scalar(), "1");
    EXPECT_EQ((*docs)[1].Mark().line, 2);
    EXPECT_TRUE((*docs)[1].IsSequence());
}

struct RejectCase {
    const char* text;
    // The first number limits nesting depth and the second the count of values with aliases
    // expanded; empty braces take the defaults.
    YamlLimits limits;
    int line, column;
    const char* message;
};

class YamlEventsRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(YamlEventsRejects, WithPositionAndMessage) {
    const RejectCase& c = GetParam();
    YamlParseError error;
    EXPECT_FALSE(ParseYamlDocuments(c.text, error, c.limits));
    EXPECT_EQ(error.line, c.line) << error.message;
    EXPECT_EQ(error.column, c.column) << error.message;
    // The whole message is compared, so a change of wording has to be made here too.
    EXPECT_EQ(error.message, c.message);
}

// With a depth limit of 2, "[[[1]]]" fails at the third bracket, column 3. In the self-reference
// case the name x is already known, but its list is still open, so it gets a different message
// from the unknown *y. The value limit is reported at the first *x that crosses it, 2:5, not at
// the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, YamlEventsRejects,
    testing::Values(RejectCase{"a: 1\nb: 2\na: 3\n", {}, 3, 1, "expected each key once in a mapping, got \"a\" again"},
                    RejectCase{"a: &x [1, *x]\n", {}, 1, 11, "expected an alias outside the node it names, got *x"},
                    RejectCase{"a: *y\n", {}, 1, 4, "expected an alias to a known anchor, got *y"},
                    RejectCase{"[[[1]]]\n", {2, 100}, 1, 3, "expected at most 2 levels of nesting"},
                    RejectCase{"a: &x [1, 2]\nb: [*x, *x]\n", {8, 6}, 2, 5,
                               "expected at most 6 values once aliases are expanded"},
                    RejectCase{"a: [1\n", {}, 2, 1,
                               "expected valid YAML: while parsing a flow sequence, did not find expected ',' or ']'"}));

}  // namespace
