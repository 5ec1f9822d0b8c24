/*
 * Takes content from a path or from memory to a parsed YAML document. A path goes through
 * ReadContentText, which checks where it leads, its kind and its size before reading, and the text
 * then goes to ParseYaml, which accepts at most one document. Both report a failure as an error in
 * the caller's LoadContext and return nothing, so an empty result already has its message.
 */
#include "platform/content/YamlFile.h"

#include "platform/content/YamlEvents.h"
#include "platform/base/ContentFiles.h"
#include "platform/base/InsideFolder.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace platform::content {
namespace {

// 64u << 20 is 67108864 bytes; the messages shift it back by 20 to print 64. A file of exactly
// this size still passes.
constexpr size_t kMaxFileBytes = 64u << 20;
}  // namespace

std::string DisplayName(const std::filesystem::path& path, const std::filesystem::path& comicRoot) {
    std::error_code ec;
    if (!comicRoot.empty()) {
        const auto rel = std::filesystem::relative(path, comicRoot, ec);
        // A relative path that starts with ".." lies outside the comic, so the plain path is used,
        // as it is on an error. Inside, the root is put back in front: root "a" and file
        // "a/x/../b.yaml" give "a/b.yaml".
        if (!ec && !rel.empty() && *rel.begin() != "..") return (comicRoot / rel).lexically_normal().string();
    }
    return path.lexically_normal().string();
}

std::optional<YamlDocument> ParseYaml(const std::string& text, LoadContext& ctx) {
    if (text.find('\0') != std::string::npos) {
        const size_t at = text.find('\0');
        int line = 1, col = 1;
        for (size_t i = 0; i < at; ++i) {
            if (text[i] == '\n') ++line, col = 1;
            else ++col;
        }
        ctx.ErrorAt(line, col, "", "expected a YAML text file, got binary data");
        return std::nullopt;
    }
    try {
        YamlParseError parseError;
        std::optional<YamlDocuments> docs = ParseYamlDocuments(text, parseError);
        if (!docs) {
            ctx.ErrorAt(parseError.line, parseError.column, "", parseError.message);
            return std::nullopt;
        }
        // Zero documents pass and become a null node; with several, the error points at the second
        // one's root.
        if (docs->size() > 1) {
            ctx.Error((*docs)[1], "", "expected one YAML document, got " + std::to_string(docs->size()));
            return std::nullopt;
        }
        return YamlDocument(std::move(*docs));
    } catch (const std::exception& e) {
        ctx.ErrorAt(0, 0, "", std::string("expected valid YAML: ") + e.what());
    }
    return std::nullopt;
}

YamlDocument ParseYamlText(const std::string& text) {
    LoadContext ctx;
    std::optional<YamlDocument> doc = ParseYaml(text, ctx);
    // The local context is dropped here, and its errors with it.
    return doc ? std::move(*doc) : YamlDocument(YamlDocuments());
}

std::optional<std::string> ReadContentText(const std::filesystem::path& given, LoadContext& ctx) {
    std::filesystem::path path = given;
    // A comic's file is read only where it really lies inside the comic (links followed).
    if (!ctx.comicRoot.empty()) {
        const FolderFile file = ResolveComicPath(ctx.comicRoot, given);
        if (file.kind == FolderFile::Problem::LeadsOutside) {
            ctx.ErrorAt(0, 0, "", "expected a file inside the comic folder, but it leads outside it");
            return std::nullopt;
        }
        // Stat and Read then work on the resolved location.
        if (file.ok()) path = file.resolved;
    }
    const ContentFiles::Info info = ContentFiles::Stat(path);
    if (info.kind != ContentFiles::Kind::Regular) {
        ctx.ErrorAt(0, 0, "", info.kind != ContentFiles::Kind::Missing ? "expected a file, but it is not a regular file"
                                                                        : "expected a file, but there is none");
        return std::nullopt;
    }
    if (info.bytes > kMaxFileBytes) {
        ctx.ErrorAt(0, 0, "", "expected a content file of at most " + std::to_string(kMaxFileBytes >> 20) + " MB");
        return std::nullopt;
    }
    std::string why;
    // The limit is passed again because the file can grow after Stat.
    std::optional<std::string> text = ContentFiles::Read(path, kMaxFileBytes, &why);
    if (!text) {
        ctx.ErrorAt(0, 0, "", why == ContentFiles::kOverTheLimit
                                  ? "expected a content file of at most " + std::to_string(kMaxFileBytes >> 20) + " MB"
                                  : "expected a readable file (" + why + ")");
        return std::nullopt;
    }
    return text;
}

std::optional<YamlDocument> ReadYamlFile(const std::filesystem::path& given, LoadContext& ctx) {
    const std::optional<std::string> text = ReadContentText(given, ctx);
    // Tests the optional, not the string: an empty file still goes on to ParseYaml.
    if (!text) return std::nullopt;
    return ParseYaml(*text, ctx);
}

}  // namespace platform::content
