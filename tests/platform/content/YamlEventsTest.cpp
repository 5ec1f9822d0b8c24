/*
 * Feeds short YAML texts to ParseYamlDocuments and checks the ContentNode trees or the error that
 * come back. The accepting tests look at kinds, order and positions, and compare node addresses to
 * show that aliases and merges share nodes with their anchor. Merge keys are checked by flattening
 * the mapping under "m" into one string with Entries. The rejecting tests cover repeated keys, bad
 * aliases and merges, and the limits on nesting and expanded size, with the exact place of most
 * errors.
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
    // One entry for each shape: a plain scalar, a list mixing null and quoted text, a nested
    // mapping, and a key that is itself a list.
    const auto docs = ParseYamlDocuments("b: 1\na: [x, ~, '~', \"\"]\nc: {d: e}\n? [k]\n: v\n", error);
    ASSERT_TRUE(docs) << error.message;
    ASSERT_EQ(docs->size(), 1u);
    const ContentNode& root = docs->front();
    ASSERT_TRUE(root.IsMap());
    ASSERT_EQ(root.size(), 4u);

    std::vector<std::string> keys;
    // A key need not be a scalar, so a list key is shown by its size: [k] becomes "<1>".
    for (const auto [key, value] : root)
        keys.push_back(key.IsScalar() ? std::string(key.Scalar()) : "<" + std::to_string(key.size()) + ">");
    // b stays before a: entries keep the order in which they were written, not a sorted one.
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "a", "c", "<1>"}));

    const auto [b, one] = *root.begin();
    // Lines and columns count from 1, so in "b: 1" the key is at column 1 and the value at column
    // 4.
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
    // The position of a quoted scalar is its opening quote: in a: [x, ~, '~', ""] that is column
    // 11.
    EXPECT_EQ((*list)[2].Mark().column, 11);

    ASSERT_NE(root.Find("c"), nullptr);
    EXPECT_EQ(root.Find("c")->Find("d")->Scalar(), "e");
    EXPECT_EQ(root.Find("nope"), nullptr);
    // Find looks up mapping keys only. On a list it gives null, even though "x" is one of the
    // items.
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
    // Lines are counted through the whole text and don't start again at each document.
    EXPECT_EQ((*docs)[1].Mark().line, 2);
    EXPECT_TRUE((*docs)[1].IsSequence());
}

// A mapping's entries as "key=value@line:column", in order.
std::string Entries(const ContentNode* map) {
    // A missing "m" then fails as a readable mismatch instead of dereferencing null.
    if (!map) return "none";
    std::string out;
    // Meant for flat mappings, as it reads both key and value as scalars.
    for (const auto [key, value] : *map)
        out += (out.empty() ? "" : " ") + std::string(key.Scalar()) + "=" + std::string(value.Scalar()) + "@" +
               std::to_string(value.Mark().line) + ":" + std::to_string(value.Mark().column);
    return out;
}

struct MergeCase {
    const char* name;
    const char* text;  // the mapping under "m" is what is looked at
    const char* entries;
};

class YamlMergeKeys : public testing::TestWithParam<MergeCase> {};

// The positions in the expected text tell where a value came from: a merged one keeps its place in
// the anchored mapping, which plain values alone would not show.
TEST_P(YamlMergeKeys, GiveTheMappingWhatItDoesNotWriteItselfWhereItWasWritten) {
    const MergeCase& c = GetParam();
    YamlParseError error;
    const auto docs = ParseYamlDocuments(c.text, error);
    ASSERT_TRUE(docs) << error.line << ":" << error.column << ": " << error.message;
    EXPECT_EQ(Entries(docs->front().Find("m")), c.entries);
}

// In the first case m writes y and z itself, so 9 and 8 win on either side of <<, and only x comes
// from b, at 1:11. It takes the place where << stood, giving y, x, z. In the second, a is listed
// before b, so y is 1 and not 2, and z comes from m itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, YamlMergeKeys,
    testing::Values(
        MergeCase{"ExplicitKeysWinWhereverTheyAreWritten", "b: &b {x: 1, y: 2, z: 3}\nm: {y: 9, <<: *b, z: 8}\n",
                  "y=9@2:8 x=1@1:11 z=8@2:22"},
        MergeCase{"InAListTheEarlierMappingWins", "a: &a {x: 1, y: 1}\nb: &b {y: 2, z: 2}\nm: {<<: [*a, *b], z: 3}\n",
                  "x=1@1:11 y=1@1:17 z=3@3:22"},
        MergeCase{"AMappingWrittenInPlaceMerges", "m:\n  <<: {x: 1}\n  y: 2\n", "x=1@2:11 y=2@3:6"},
        MergeCase{"ListsOfMappingsWrittenInPlaceMerge", "m: {<<: [{x: 1}, {x: 2, y: 2}]}\n", "x=1@1:14 y=2@1:28"},
        MergeCase{"AMergedMappingBringsItsOwnMerges", "a: &a {x: 1}\nb: &b {<<: *a, y: 2}\nm: {<<: *b}\n",
                  "x=1@1:11 y=2@2:19"},
        MergeCase{"AnAliasToAListOfMappingsMerges", "l: &l [{x: 1}, {y: 2}]\nm: {<<: *l}\n", "x=1@1:12 y=2@1:20"},
        MergeCase{"AQuotedKeyIsAnOrdinaryKey", "m: {'<<': x}\n", "<<=x@1:11"}),
    [](const testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

TEST(YamlEvents, MergedValuesAreTheAnchoredNodesThemselves) {
    YamlParseError error;
    const auto docs = ParseYamlDocuments("a: &a {s: {deep: 1}}\nm: {<<: *a}\n", error);
    ASSERT_TRUE(docs) << error.message;
    // Merging shares the value nodes: both lookups must give the same address, so nothing below s
    // is copied.
    EXPECT_EQ(docs->front().Find("a")->Find("s"), docs->front().Find("m")->Find("s"));
}

TEST(YamlEvents, ABombMadeOfMergesIsRefused) {
    // Each level is ten mappings that merge the level below: 10^8 entries once expanded.
    std::string bomb = "l0: &l0 {a: x, b: x, c: x, d: x, e: x, f: x, g: x, h: x, i: x, j: x}\n";
    // Each level adds one short line of text but multiplies the expanded entries by ten, so a
    // limit on text size or on written nodes would not stop it.
    for (int level = 1; level <= 8; ++level) {
        const std::string below = "l" + std::to_string(level - 1);
        bomb += "l" + std::to_string(level) + ": &l" + std::to_string(level) + " {";
        for (int i = 0; i < 10; ++i) bomb += std::string(i ? ", " : "") + "k" + std::to_string(i) + ": {<<: *" + below + "}";
        bomb += "}\n";
    }
    YamlParseError error;
    // No limits are passed, so the defaults alone have to refuse this text.
    EXPECT_FALSE(ParseYamlDocuments(bomb, error));
    EXPECT_NE(error.message.find("values once aliases are expanded"), std::string::npos) << error.message;
}

struct RejectCase {
    const char* text;
    // Written as {levels of nesting, expanded values}; {} keeps the defaults.
    YamlLimits limits;
    int line, column;
    const char* message;
};

// A mapping of `keys` keys k0..k(keys-1), then k(again) once more.
std::string LongMappingWithRepeat(int keys, int again) {
    std::string text;
    for (int i = 0; i < keys; ++i) text += "k" + std::to_string(i) + ": " + std::to_string(i) + "\n";
    // With again below keys this repeats a key; with again equal to keys it is a new key and the
    // mapping is valid.
    return text + "k" + std::to_string(again) + ": twice\n";
}

// Past the keys a mapping searches, a repeated key is still found, nested or not, first key or last.
TEST(YamlEventsLongMappings, ARepeatedKeyIsFoundWhereverItStands) {
    // The pairs put the repeat at the first key, the last and in between, for mappings from just
    // over 30 keys up to thousands.
    for (const auto& [keys, again] : {std::pair{33, 0}, {33, 32}, {40, 31}, {5000, 4999}, {5000, 7}}) {
        YamlParseError error;
        EXPECT_FALSE(ParseYamlDocuments(LongMappingWithRepeat(keys, again), error, {})) << keys;
        EXPECT_EQ(error.line, keys + 1) << keys;
        EXPECT_EQ(error.message, "expected each key once in a mapping, got \"k" + std::to_string(again) + "\" again");
    }
    YamlParseError error;
    // The counterpart: k5000 follows k0 to k4999 and is new, so length alone must not cause an
    // error.
    EXPECT_TRUE(ParseYamlDocuments(LongMappingWithRepeat(5000, 5000), error, {})) << error.message;
    // Keys of a long inner mapping are its own: the same names after it, in the outer one, are no repeat.
    std::string nested = "outer:\n";
    for (int i = 0; i < 40; ++i) nested += "  k" + std::to_string(i) + ": 1\n";
    for (int i = 0; i < 40; ++i) nested += "k" + std::to_string(i) + ": 2\n";
    EXPECT_TRUE(ParseYamlDocuments(nested, error, {})) << error.message;
    // After the inner mapping has closed, the outer one must still remember its own first key.
    EXPECT_FALSE(ParseYamlDocuments(nested + "outer: again\n", error, {}));
    EXPECT_EQ(error.line, 82);
}

class YamlEventsRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(YamlEventsRejects, WithPositionAndMessage) {
    const RejectCase& c = GetParam();
    YamlParseError error;
    EXPECT_FALSE(ParseYamlDocuments(c.text, error, c.limits));
    EXPECT_EQ(error.line, c.line) << error.message;
    EXPECT_EQ(error.column, c.column) << error.message;
    // The whole message is compared here, so any change of wording in the parser has to be made in
    // the cases as well.
    EXPECT_EQ(error.message, c.message);
}

// An error points at what the writer has to change. The third bracket of [[[1]]] is at column 3,
// and the first *x in [*x, *x] at 2:5 already passes 6 values, as an alias counts all that its
// node holds. A bad item in a list written in place is reported at the item (2:14), but in an
// aliased list at the alias (2:9). With nothing after <<, the key itself is the place (2:3).
INSTANTIATE_TEST_SUITE_P(
    Cases, YamlEventsRejects,
    testing::Values(RejectCase{"a: 1\nb: 2\na: 3\n", {}, 3, 1, "expected each key once in a mapping, got \"a\" again"},
                    RejectCase{"a: &x [1, *x]\n", {}, 1, 11, "expected an alias outside the node it names, got *x"},
                    RejectCase{"a: *y\n", {}, 1, 4, "expected an alias to a known anchor, got *y"},
                    RejectCase{"[[[1]]]\n", {2, 100}, 1, 3, "expected at most 2 levels of nesting"},
                    RejectCase{"a: &x [1, 2]\nb: [*x, *x]\n", {8, 6}, 2, 5,
                               "expected at most 6 values once aliases are expanded"},
                    RejectCase{"a: &a {p: 1}\nb: {<<: *a}\nc: {<<: *a}\n", {8, 10}, 3, 9,
                               "expected at most 10 values once aliases are expanded"},
                    RejectCase{"a: &a 5\nb: {<<: *a}\n", {}, 2, 9,
                               "expected a mapping to merge after << (<<: *anchor or <<: [*a, *b]), got \"5\""},
                    RejectCase{"b:\n  <<:\n  c: 1\n", {}, 2, 3,
                               "expected a mapping to merge after << (<<: *anchor or <<: [*a, *b]), got nothing"},
                    RejectCase{"a: &a {x: 1}\nb: {<<: [*a, [1]]}\n", {}, 2, 14,
                               "expected a mapping to merge in the list after <<, got a list"},
                    RejectCase{"l: &l [{x: 1}, 2]\nb: {<<: *l}\n", {}, 2, 9,
                               "expected a list of mappings to merge after <<, got a list holding \"2\""},
                    RejectCase{"b: {<<: {x: 1}, <<: {y: 2}}\n", {}, 1, 17,
                               "expected each key once in a mapping, got \"<<\" again"},
                    RejectCase{"a: [1\n", {}, 2, 1,
                               "expected valid YAML: while parsing a flow sequence, did not find expected ',' or ']'"}));

}  // namespace
