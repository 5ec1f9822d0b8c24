/*
 * Fixes how floats are written as text, how the writer lays out an object, and what the reader
 * accepts or refuses. The float tests send the text from FormatFloat back through ObjectReader, so
 * writer and reader are held to agree bit for bit. Reads report through Member whether a value was
 * read, missing or of the wrong type, and a refused read must leave its target as it was.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "platform/data/JsonReader.h"
#include "platform/data/JsonWriter.h"

namespace {

using platform::Json::FormatFloat;
using platform::Json::Member;
using platform::Json::ObjectReader;

// Plain notation runs from 1e-5 up to 1e14, with an exponent outside that. Values that JSON cannot
// express are replaced: NaN by zero, an infinity by the largest finite value of its sign.
TEST(JsonFloat, ShortestTextWithADecimalPoint) {
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.5"},       {1.0f, "1.0"},         {0.0f, "0.0"},       {-0.0f, "-0.0"},
        {0.1f, "0.1"},       {0.3f, "0.3"},         {1.0f / 3, "0.33333334"}, {100.0f, "100.0"},
        {-2.25f, "-2.25"},   {16777216.0f, "16777216.0"}, {123456.789f, "123456.79"},
        {0.0001f, "0.0001"}, {1e-5f, "0.00001"},   {1e-6f, "1.0E-06"},  {3.4028235e38f, "3.4028235E+38"},
        {1e15f, "1.0E+15"},  {1e14f, "100000000000000.0"},
        {std::numeric_limits<float>::quiet_NaN(), "0.0"},
        {-std::numeric_limits<float>::infinity(), "-3.4028235E+38"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatFloat(value), text) << text;
}

TEST(JsonFloat, EveryTextReadsBackAsTheSameFloat) {
    // A fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    auto check = [](float v) {
        if (!std::isfinite(v)) return;
        const std::string text = FormatFloat(v);
        ASSERT_NE(text.find('.'), std::string::npos) << text;
        // From the first to the last non-zero digit of the mantissa.
        const std::string mantissa = text.substr(0, text.find('E'));
        // Counts the digits between these two ends and skips the point: "16777216.0" has 8 and
        // "0.00001" has 1. Nine are enough to tell any two floats apart, so more would not be the
        // shortest text. A zero has no such digit and counts 0.
        const auto first = mantissa.find_first_of("123456789");
        const auto last = mantissa.find_last_of("123456789");
        size_t significant = 0;
        if (first != std::string::npos)
            for (size_t i = first; i <= last; ++i) significant += (mantissa[i] >= '0' && mantissa[i] <= '9');
        EXPECT_LE(significant, 9u) << text;
        // Read back the way the save reader does: through the JSON library.
        auto json = ObjectReader::Parse("{\"v\": " + text + "}");
        ASSERT_TRUE(json) << text;
        float back = 0;
        ASSERT_EQ(json->Read("v", back), Member::Read);
        // Compares bits because == would take -0.0 and 0.0 for the same value.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << text;
    };
    // Random bit patterns spread over all exponents, tiny subnormal values included; the uniform
    // values below add ordinary numbers between 0 and 1.
    for (int i = 0; i < 200000; ++i) check(std::bit_cast<float>(static_cast<uint32_t>(rng())));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < 100000; ++i) check(unit(rng));
    // The edges: the smallest subnormal, the smallest normal and the largest finite float.
    check(std::numeric_limits<float>::denorm_min());
    check(std::numeric_limits<float>::min());
    check(std::numeric_limits<float>::max());
}

TEST(JsonWriter, WritesTheExactLayout) {
    platform::Json::ObjectWriter w;
    w.Member("a", "x\"y\\z\n\t\x01").Member("b", -12).Member("c", true).Member("d", 2.0f);
    EXPECT_EQ(w.Finish(), "{\n  \"a\": \"x\\\"y\\\\z\\n\\t\\u0001\",\n  \"b\": -12,\n  \"c\": true,\n  \"d\": 2.0\n}");
    EXPECT_EQ(w.Finish(), "{\n}") << "the writer starts over after finishing";
}

TEST(JsonReader, OnlyObjectsOpen) {
    // Besides other kinds of value, this covers broken objects and text after the closing brace.
    // White space around an object is allowed, as the last check shows.
    for (const char* bad : {"", " ", "null", "[]", "[{}]", "1", "\"text\"", "{", "{\"a\":}", "{\"a\":1}x"})
        EXPECT_FALSE(ObjectReader::Parse(bad)) << bad;
    EXPECT_TRUE(ObjectReader::Parse(" {\n} "));
}

TEST(JsonReader, RefusesTextTooLargeOrTooDeepForARecord) {
    // The object itself is one level, so it adds depth - 1 arrays: nested(3) is {"a":[[]]}.
    const auto nested = [](int depth) {
        return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    EXPECT_TRUE(ObjectReader::Parse(nested(ObjectReader::kMaxDepth)));
    EXPECT_FALSE(ObjectReader::Parse(nested(ObjectReader::kMaxDepth + 1)));
    // Deep enough to overflow the stack of a recursive parser.
    EXPECT_FALSE(ObjectReader::Parse(nested(90000)));
    // Brackets inside strings are text, escaped quotes included.
    EXPECT_TRUE(ObjectReader::Parse("{\"a\":\"\\\"" + std::string(200, '[') + "\"}"));

    const std::string member = "{\"a\":\"";
    // Leaves room for the opening text and the two closing characters, so the first text is
    // exactly kMaxTextBytes long and the second is one byte over.
    const size_t room = ObjectReader::kMaxTextBytes - member.size() - 2;
    EXPECT_TRUE(ObjectReader::Parse(member + std::string(room, 'x') + "\"}"));
    EXPECT_FALSE(ObjectReader::Parse(member + std::string(room + 1, 'x') + "\"}"));
}

// A number too large for a float still counts as read, unlike an integer out of range, which is
// refused as the wrong type.
TEST(JsonReader, NumbersBeyondTheFloatRangeClampToItsEnds) {
    auto json = ObjectReader::Parse(R"({"up":1e39,"down":-1e39,"in":0.25})");
    ASSERT_TRUE(json);
    float f = 0;
    EXPECT_EQ(json->Read("up", f), Member::Read);
    EXPECT_EQ(f, std::numeric_limits<float>::max());
    EXPECT_EQ(json->Read("down", f), Member::Read);
    EXPECT_EQ(f, -std::numeric_limits<float>::max());
    EXPECT_EQ(json->Read("in", f), Member::Read);
    EXPECT_EQ(f, 0.25f);
}

TEST(JsonReader, TypesAreChecked) {
    // 7.0 fits an int because it has no fraction, 7.5 does not, and -2147483649 is one below the
    // smallest 32-bit int.
    auto json = ObjectReader::Parse(R"({"i":7,"f":7.0,"g":7.5,"s":"t","n":null,"b":false,"big":-2147483649})");
    ASSERT_TRUE(json);
    int i = -1;
    EXPECT_EQ(json->Read("i", i), Member::Read);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(json->Read("f", i), Member::Read);
    EXPECT_EQ(json->Read("g", i), Member::WrongType);
    EXPECT_EQ(json->Read("big", i), Member::WrongType);
    EXPECT_EQ(json->Read("s", i), Member::WrongType);
    EXPECT_EQ(json->Read("nothing", i), Member::Missing);
    // Still 7 after three refusals and a missing member: a read that fails does not touch its
    // target.
    EXPECT_EQ(i, 7);
    std::string s = "keep";
    EXPECT_EQ(json->Read("b", s), Member::WrongType);
    EXPECT_EQ(s, "keep");
    // Null is a valid string value and reads as empty, replacing "keep".
    EXPECT_EQ(json->Read("n", s), Member::Read);
    EXPECT_EQ(s, "");
    bool b = true;
    EXPECT_EQ(json->Read("B", b), Member::Read) << "found ignoring case";
    EXPECT_FALSE(b);
    float f = 0;
    EXPECT_EQ(json->Read("i", f), Member::Read);
    EXPECT_EQ(f, 7.0f);
    EXPECT_EQ(json->Read("b", f), Member::WrongType);
}

}  // namespace
