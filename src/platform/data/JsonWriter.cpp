/*
 * Builds the text of a flat JSON object piece by piece. Member calls go through Key, which writes
 * the separator, line break and quoted name, and then append the value; Finish closes the object
 * and resets the writer for another one. FormatFloat and Quote produce the values and do not
 * depend on the writer's state.
 */
#include "platform/data/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace platform::Json {
namespace {
// Fixed notation for exponents in this range, like the usual round-trip formatters.
constexpr int kMinFixedExponent = -5;
constexpr int kMaxFixedExponent = 14;
}  // namespace

std::string FormatFloat(float value) {
    if (std::isnan(value)) value = 0.0f;
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<float>::max(), value);

    // Shortest round-trip digits in scientific form: "-d.dddde+XX".
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    std::string out;
    // The sign is set aside so that only digits remain. Negative zero keeps it and comes out as
    // "-0.0".
    if (!sci.empty() && sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    const size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    // from_chars does not accept a leading plus, so it is stepped over; a minus is parsed as part
    // of the number.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

    if (digits == "0") exponent = 0;
    // Digits "15" with exponent -6 become "1.5E-06"; a lone digit gets a zero after the point.
    if (exponent < kMinFixedExponent || exponent > kMaxFixedExponent) {
        out += digits[0];
        out += '.';
        out += digits.size() > 1 ? digits.substr(1) : "0";
        out += exponent < 0 ? "E-" : "E+";
        const int mag = std::abs(exponent);
        if (mag < 10) out += '0';
        out += std::to_string(mag);
        return out;
    }
    if (exponent >= 0) {
        // The exponent says how many digits stand before the point. 100 has digit "1" and exponent
        // 2, so two zeros are added: "100.0". 1234.5 has exponent 3, so the point follows the
        // fourth digit.
        const size_t intLen = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= intLen) {
            out += digits;
            out.append(intLen - digits.size(), '0');
            out += ".0";
        } else {
            out += digits.substr(0, intLen);
            out += '.';
            out += digits.substr(intLen);
        }
    } else {
        out += "0.";
        // 0.05 has exponent -2 and gets one zero after the point; 0.5 has -1 and gets none.
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

std::string Quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static constexpr char hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

void ObjectWriter::Key(std::string_view key) {
    // The comma goes before every member but the first, so none is left trailing.
    if (!first_) text_ += ',';
    first_ = false;
    text_ += kLineBreak;
    text_ += "  ";
    text_ += Quote(key);
    text_ += ": ";
}

ObjectWriter& ObjectWriter::Member(std::string_view key, std::string_view value) {
    Key(key);
    text_ += Quote(value);
    return *this;
}

ObjectWriter& ObjectWriter::Member(std::string_view key, int value) {
    Key(key);
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    text_.append(buf, res.ptr);
    return *this;
}

ObjectWriter& ObjectWriter::Member(std::string_view key, bool value) {
    Key(key);
    text_ += value ? "true" : "false";
    return *this;
}

ObjectWriter& ObjectWriter::Member(std::string_view key, float value) {
    Key(key);
    text_ += FormatFloat(value);
    return *this;
}

std::string ObjectWriter::Finish() {
    text_ += kLineBreak;
    text_ += '}';
    std::string out = std::move(text_);
    // A moved-from string has no specified content, so the opening brace is put back for the next
    // object.
    text_ = "{";
    first_ = true;
    return out;
}

}  // namespace platform::Json
