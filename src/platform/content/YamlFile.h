#pragma once
// Reads one content file into a YAML document, turning every way a file can be unusable (missing,
// unreadable, binary, broken YAML, hostile nesting or alias bombs) into a content error instead of an
// exception.
#include <filesystem>
#include <optional>

#include <yaml-cpp/yaml.h>

#include "platform/reflect/LoadContext.h"

namespace platform::content {

// The document of `path` (null node for an empty file), or nothing with an error in ctx.
std::optional<YAML::Node> ReadYamlFile(const std::filesystem::path& path, LoadContext& ctx);
// The same for text already in memory (the fuzzer, tests); `ctx.file` names it in messages.
std::optional<YAML::Node> ParseYaml(const std::string& text, LoadContext& ctx);

// How a file is named in messages: relative to the comic folder when it lies inside.
std::string DisplayName(const std::filesystem::path& path, const std::filesystem::path& comicRoot);

}  // namespace platform::content
