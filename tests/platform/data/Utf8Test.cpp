#include "platform/data/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, AcceptsWellFormedText) {
    for (const char* good : {"", "plain", "caf\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF{}",
                             "\xED\x9F\xBF", "\xF4\x8F\xBF\xBF"}) {
        EXPECT_TRUE(platform::Utf8::IsValid(good)) << good;
    }
}

TEST(Utf8, RejectsMalformedText) {
    const char* bad[] = {
        "\x80",              // lone continuation byte
        "\xC3\x28",          // bad continuation
        "\xC0\xAF",          // overlong two-byte form
        "\xE0\x80\xAF",      // overlong three-byte form
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",  // no such lead byte
        "\xE2\x82",          // truncated
        "ok\xFF",
    };
    for (const char* b : bad) EXPECT_FALSE(platform::Utf8::IsValid(b)) << b;
}

TEST(Utf8, StripsOnlyALeadingByteOrderMark) {
    EXPECT_EQ(platform::Utf8::StripBom("\xEF\xBB\xBF{}"), "{}");
    EXPECT_EQ(platform::Utf8::StripBom("{}\xEF\xBB\xBF"), "{}\xEF\xBB\xBF");
}

}  // namespace
