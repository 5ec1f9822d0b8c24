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
// Where each key of a locale file was written.
using LocaleMarks = std::unordered_map<std::string, platform::ContentMark>;

// The longest text a locale file may give a key, in characters: a caption, a balloon or a description
// longer than this does not fit a screen, and is refused (a content error at the text) rather than read.
inline constexpr size_t kMaxLocaleTextCharacters = 4096;

// Reads one locale file. Entries that are not key-to-text pairs are content errors (file, line, key) and
// are left out; the rest loads. A line that breaks the YAML (an unclosed quote, a missing colon, a key
// given twice) costs only its own entry: every other entry still loads, and the bad one is reported once.
// False when the file cannot be read at all. `marks`, when given, receives the place of every key loaded.
bool ReadLocaleFile(const std::filesystem::path& file, const std::filesystem::path& comicRoot, LocaleTexts& out,
                    std::vector<platform::ContentError>& errors, LocaleMarks* marks = nullptr);
// The same for text in memory; `name` stands for the file in messages.
bool ParseLocaleText(const std::string& text, const std::string& name, LocaleTexts& out,
                     std::vector<platform::ContentError>& errors, LocaleMarks* marks = nullptr);

// A language name that may become a file name: letters, digits, '-' and '_', at most 64 of them. Names
// come from the system and from the command line, so anything else (a path, a dot) is refused.
bool IsPlainLanguageName(std::string_view name);
// A folder name inside the comic folder: one name, not "." or "..", with no path separator, drive or
// NUL, at most 255 bytes. The localizer's folder is content, and must not lead anywhere else.
bool IsPlainFolderName(std::string_view name);

}  // namespace Inkwell::Folio
