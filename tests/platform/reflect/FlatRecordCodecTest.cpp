/*
 * Checks the codec that turns a record of plain fields into a flat JSON object and back, guided by
 * the record's FieldTable. The table decides the order of writing and which faulty member is
 * reported first. Two records serve the tests: one the codec can hold entirely, and one with a
 * list in the middle that it must leave out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/JsonReader.h"
#include "platform/reflect/FlatRecordCodec.h"
#include "platform/base/Log.h"

using namespace platform;

namespace {

// One field of each kind the flat form holds.
struct Sample {
    std::string title;
    int count = 0;
    float gain = 0.0f;
    bool on = false;

    // Lets the round trip be checked by comparing whole records.
    bool operator==(const Sample&) const = default;
    static const FieldTable& Fields() {
        static const FieldTable table("Sample", {
            {"title", &Sample::title},
            {"count", &Sample::count},
            {"gain", &Sample::gain},
            {"on", &Sample::on},
        });
        return table;
    }
};

// A field the flat form cannot hold, between two it can.
struct WithAList {
    int before = 0;
    std::vector<int> list;
    bool after = false;
    static const FieldTable& Fields() {
        static const FieldTable table("WithAList", {
            {"before", &WithAList::before},
            {"list", &WithAList::list},
            {"after", &WithAList::after},
        });
        return table;
    }
};

// Gives nothing both for text that does not parse and for a member of the wrong type; tests that
// must tell these apart use the reader directly.
std::optional<Sample> ReadSample(const std::string& json) {
    const auto reader = Json::ObjectReader::Parse(json);
    if (!reader) return std::nullopt;
    return FlatRecordCodec::ReadRecord<Sample>(*reader);
}

TEST(FlatRecordCodec, WritesOneMemberPerFieldInTableOrderInTheWritersLayout) {
    const Sample s{"Chapter \"2\"", -7, 0.25f, true};
    EXPECT_EQ(FlatRecordCodec::WriteRecord(s),
              "{\n  \"title\": \"Chapter \\\"2\\\"\",\n  \"count\": -7,\n  \"gain\": 0.25,\n  \"on\": true\n}");
}

TEST(FlatRecordCodec, ReadsBackWhatItWroteAndLeavesMissingMembersFresh) {
    // Values that are easily damaged: a letter of two UTF-8 bytes, the largest 32-bit int, and a
    // third, which comes back equal only if enough digits are written.
    const Sample s{"Ch\xC3\xA4pter", 2147483647, 1.0f / 3.0f, true};
    EXPECT_EQ(ReadSample(FlatRecordCodec::WriteRecord(s)), s);
    // Member names match whatever their case, so "GAIN" fills gain, while the absent count and on
    // keep their defaults.
    EXPECT_EQ(ReadSample(R"({"GAIN": 2, "title": "x"})"), (Sample{"x", 0, 2.0f, false}));
}

TEST(FlatRecordCodec, AMemberOfTheWrongTypeIsReportedByItsField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Nothing is converted to fit: the text "7" and the number 7.5 are no int, and 1 is no bool.
    const Case cases[] = {
        {R"({"title": 3})", "title"},
        {R"({"count": "7"})", "count"},
        {R"({"count": 7.5})", "count"},
        {R"({"gain": "loud"})", "gain"},
        {R"({"on": 1})", "on"},
        {R"({"title": "fine", "on": [true]})", "on"},
        {R"({"on": null, "count": {}})", "count"},  // the first in table order
    };
    for (const Case& c : cases) {
        const auto reader = Json::ObjectReader::Parse(c.json);
        ASSERT_TRUE(reader) << c.json;
        Sample s;
        // Read names the offending field in its result, while ReadRecord reduces the same failure
        // to an empty optional.
        const auto result = FlatRecordCodec::Of<Sample>().Read(*reader, &s);
        ASSERT_FALSE(result.ok()) << c.json;
        EXPECT_EQ(result.wrongType->name, c.field) << c.json;
        EXPECT_FALSE(FlatRecordCodec::ReadRecord<Sample>(*reader)) << c.json;
    }
}

TEST(FlatRecordCodec, AFieldItCannotHoldIsLoggedAndLeftOut) {
    std::vector<std::string> errors;
    Log::SetObserver([&](Log::Level level, const std::string& line) {
        if (level == Log::Level::Error) errors.push_back(line);
    });
    // The complaint comes while the codec is built, not on each read or write, so the observer is
    // needed only around this line.
    const FlatRecordCodec codec(WithAList::Fields());
    Log::SetObserver(nullptr);
    ASSERT_EQ(codec.unsupported().size(), 1u);
    EXPECT_EQ(codec.unsupported()[0]->name, "list");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("WithAList.list"), std::string::npos) << errors[0];

    WithAList r;
    r.before = 4;
    r.list = {1, 2};
    r.after = true;
    EXPECT_EQ(codec.Write(&r), "{\n  \"before\": 4,\n  \"after\": true\n}");
    // The list member has the wrong type here, yet the read succeeds: a field left out of the
    // codec is not looked at, and r.list keeps its old contents.
    const auto reader = Json::ObjectReader::Parse(R"({"before": 9, "list": "not a list", "after": false})");
    ASSERT_TRUE(reader);
    EXPECT_TRUE(codec.Read(*reader, &r).ok());
    EXPECT_EQ(r.before, 9);
    EXPECT_FALSE(r.after);
    EXPECT_EQ(r.list, (std::vector<int>{1, 2}));
}

}  // namespace
