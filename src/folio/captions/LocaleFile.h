#pragma once
// One language's texts: locale/<Language>.yaml, a mapping of text keys to texts (UTF-8).
//
//   greeting: "Ahoy, lighthouse!"
//   p1.narration: "The storm came in at dusk."
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/reflect/LoadContext.h"

namespace Inkwell::Folio {

using LocaleTexts = std::unordered_map<std::string, std::string>;

// Reads one locale file. Entries that are not key-to-text pairs are content errors (file, line, key) and
// are left out; the rest loads. False when the file cannot be read as YAML at all.
bool ReadLocaleFile(const std::filesystem::path& file, const std::filesystem::path& comicRoot, LocaleTexts& out,
                    std::vector<platform::ContentError>& errors);
// The same for text in memory; `name` stands for the file in messages.
bool ParseLocaleText(const std::string& text, const std::string& name, LocaleTexts& out,
                     std::vector<platform::ContentError>& errors);

// A language name that may become a file name: letters, digits, '-' and '_', at most 64 of them. Names
// come from the system and from the command line, so anything else (a path, a dot) is refused.
bool IsPlainLanguageName(std::string_view name);

}  // namespace Inkwell::Folio
