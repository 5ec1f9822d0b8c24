#pragma once
// A small writer for flat JSON objects in one exact layout:
//   {
//     "key": value,
//     "other": value
//   }
// Keys in the order they are added, two spaces of indentation, the platform's line break between lines
// and none after the closing brace.
#include <string>
#include <string_view>

namespace platform::Json {

#ifdef _WIN32
inline constexpr std::string_view kLineBreak = "\r\n";
#else
inline constexpr std::string_view kLineBreak = "\n";
#endif

// The shortest text (at most nine significant digits) that reads back as the same 32-bit float, always
// with a decimal point and a digit after it: 0.5, 1.0, 0.0, 0.1.
// Very large or small magnitudes use an exponent ("1.0E+20"). JSON has no NaN or infinity: NaN is
// written as 0.0 and the infinities as the largest finite float of their sign.
std::string FormatFloat(float value);
// A JSON string literal with the usual escapes; other bytes are copied as they are.
std::string Quote(std::string_view text);

class ObjectWriter {
public:
    ObjectWriter& Member(std::string_view key, std::string_view value);
    ObjectWriter& Member(std::string_view key, const std::string& value) { return Member(key, std::string_view(value)); }
    ObjectWriter& Member(std::string_view key, const char* value) { return Member(key, std::string_view(value)); }
    ObjectWriter& Member(std::string_view key, int value);
    ObjectWriter& Member(std::string_view key, bool value);
    ObjectWriter& Member(std::string_view key, float value);
    // The finished text; the writer is empty afterwards.
    std::string Finish();

private:
    void Key(std::string_view key);
    std::string text_{"{"};
    bool first_ = true;
};

}  // namespace platform::Json
