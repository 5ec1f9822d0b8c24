#pragma once
// Reads one content file into a YAML document, turning every way a file can be unusable (missing,
// unreadable, binary, broken YAML, hostile nesting or alias bombs) into a content error instead of an
// exception.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/content/YamlEvents.h"
#include "platform/reflect/LoadContext.h"

namespace platform::content {

// One parsed document: its root node, and the memory every node of it lives in.
class YamlDocument : public ContentNode {
public:
    explicit YamlDocument(YamlDocuments docs)
        : ContentNode(docs.empty() ? ContentNode::None() : docs.front()), docs_(std::move(docs)) {}
    const ContentNode& root() const { return *this; }

private:
    YamlDocuments docs_;
};

// The document of `path` (null node for an empty file), or nothing with an error in ctx. With
// ctx.comicRoot set, a file that leads outside that folder is refused.
std::optional<YamlDocument> ReadYamlFile(const std::filesystem::path& path, LoadContext& ctx);
// The whole text of a content file, with the same checks (inside the comic, a regular file, at most the
// size of any content file), or nothing with an error in ctx: for readers that parse it themselves.
std::optional<std::string> ReadContentText(const std::filesystem::path& path, LoadContext& ctx);
// The same for text already in memory (the fuzzer, tests); `ctx.file` names it in messages.
std::optional<YamlDocument> ParseYaml(const std::string& text, LoadContext& ctx);
// Text known to be one well-formed document (tests); a null document when it is not.
YamlDocument ParseYamlText(const std::string& text);

// How a file is named in messages: relative to the comic folder when it lies inside.
std::string DisplayName(const std::filesystem::path& path, const std::filesystem::path& comicRoot);

}  // namespace platform::content
