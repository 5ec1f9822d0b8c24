#pragma once
// UTF-8 well-formedness (no overlong forms, no surrogates, nothing above U+10FFFF).
#include <string_view>

namespace platform::Utf8 {

bool IsValid(std::string_view bytes);
// The text without a leading byte-order mark.
std::string_view StripBom(std::string_view bytes);

}  // namespace platform::Utf8
