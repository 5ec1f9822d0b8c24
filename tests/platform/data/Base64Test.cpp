/*
 * Checks Base64 encoding and decoding against fixed vectors, by round trips over growing prefixes
 * of a byte sequence, and with text the decoder must skip over or refuse. Decode's result is both
 * compared with a string and tested for truth, so a refusal differs from a valid empty result.
 */
#include "platform/data/Base64.h"

#include <gtest/gtest.h>

namespace {

using platform::Base64::Decode;
using platform::Base64::Encode;

TEST(Base64, EncodesTheStandardVectors) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {std::string("\xFB\xFF\xBF", 3), "+/+/"},  // the two symbols beyond letters and digits
        {std::string("\0\0", 2), "AAA="},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Encode(bytes), text) << text;
        EXPECT_EQ(Decode(text), bytes) << text;
    }
}

TEST(Base64, RoundTripsEveryByte) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // 37 leaves remainder 1 modulo 3, so successive lengths 0, 37 and 74 meet each padding form in
    // turn.
    for (size_t n = 0; n <= all.size(); n += 37) EXPECT_EQ(Decode(Encode(all.substr(0, n))), all.substr(0, n));
}

TEST(Base64, SkipsWhitespaceAroundAndBetweenGroups) {
    EXPECT_EQ(Decode("Zm9v\nYmFy\n"), "foobar");
    EXPECT_EQ(Decode(" Zg==\r\n"), "f");
}

TEST(Base64, RejectsWhatIsNotBase64) {
    // Padding may only close the text: "Zg==" alone decodes, but "Zg==Zg==" does not.
    for (const char* bad : {"!", "Zm9", "Zm9vY", "Zg=", "Z===", "=Zg=", "Zg==Zg==", "Zm9v-A==", "Zm=v", "Zg== x",
                            "Zm9v\x80"}) {
        EXPECT_FALSE(Decode(bad)) << bad;
    }
}

}  // namespace
