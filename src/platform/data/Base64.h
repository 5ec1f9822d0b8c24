#pragma once
// Standard Base64 (RFC 4648 alphabet with "+" and "/", "=" padding, no line breaks).
#include <optional>
#include <string>
#include <string_view>

namespace platform::Base64 {

std::string Encode(std::string_view bytes);
// The decoded bytes, or none when the text is not Base64. Whitespace between groups is skipped, as
// hand-edited files often gain a trailing line break; everything else must be exact (length a multiple
// of four after whitespace, padding only at the end).
std::optional<std::string> Decode(std::string_view text);

}  // namespace platform::Base64
