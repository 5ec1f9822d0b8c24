#include "platform/content/YamlFile.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace platform::content {
namespace {

constexpr size_t kMaxFileBytes = 64u << 20;
// Aliases share nodes, so a small file can expand to a huge tree; the loader walks every expanded node.
constexpr size_t kMaxExpandedNodes = 2'000'000;

// Walks the expanded tree once: rejects cycles (through depth) and alias bombs before the loader sees them.
bool CheckShape(const YAML::Node& root, LoadContext& ctx) {
    struct Item {
        YAML::Node node;
        int depth;
    };
    std::vector<Item> stack{{root, 0}};
    size_t visited = 0;
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        if (++visited > kMaxExpandedNodes) {
            ctx.Error(item.node, "", "expected at most " + std::to_string(kMaxExpandedNodes) +
                                         " values once aliases are expanded");
            return false;
        }
        if (item.depth > LoadContext::kMaxDepth * 2) {
            ctx.Error(item.node, "", "expected at most " + std::to_string(LoadContext::kMaxDepth * 2) +
                                         " levels of nesting (or an alias that contains itself)");
            return false;
        }
        if (item.node.IsSequence()) {
            for (const auto& child : item.node) stack.push_back({child, item.depth + 1});
        } else if (item.node.IsMap()) {
            // Repeated keys would load one field twice; YAML forbids them, so does the reader.
            std::vector<std::string> keys;
            for (const auto& kv : item.node) {
                if (kv.first.IsScalar()) {
                    for (auto& k : keys)
                        if (k == kv.first.Scalar()) {
                            ctx.Error(kv.first, "", "expected each key once in a mapping, got \"" + k + "\" again");
                            return false;
                        }
                    if (keys.size() < 256) keys.push_back(kv.first.Scalar());
                }
                stack.push_back({kv.first, item.depth + 1});
                stack.push_back({kv.second, item.depth + 1});
            }
        }
    }
    return true;
}

}  // namespace

std::string DisplayName(const std::filesystem::path& path, const std::filesystem::path& comicRoot) {
    std::error_code ec;
    if (!comicRoot.empty()) {
        const auto rel = std::filesystem::relative(path, comicRoot, ec);
        if (!ec && !rel.empty() && *rel.begin() != "..") return (comicRoot / rel).lexically_normal().string();
    }
    return path.lexically_normal().string();
}

std::optional<YAML::Node> ParseYaml(const std::string& text, LoadContext& ctx) {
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
        std::vector<YAML::Node> docs = YAML::LoadAll(text);
        if (docs.size() > 1) {
            ctx.Error(docs[1], "", "expected one YAML document, got " + std::to_string(docs.size()));
            return std::nullopt;
        }
        YAML::Node doc = docs.empty() ? YAML::Node() : docs.front();
        if (!CheckShape(doc, ctx)) return std::nullopt;
        return doc;
    } catch (const YAML::Exception& e) {
        const int line = e.mark.line >= 0 ? e.mark.line + 1 : 0;
        const int col = e.mark.column >= 0 ? e.mark.column + 1 : 0;
        ctx.ErrorAt(line, col, "", "expected valid YAML: " + e.msg);
    } catch (const std::exception& e) {
        ctx.ErrorAt(0, 0, "", std::string("expected valid YAML: ") + e.what());
    }
    return std::nullopt;
}

std::optional<YAML::Node> ReadYamlFile(const std::filesystem::path& path, LoadContext& ctx) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        ctx.ErrorAt(0, 0, "", "expected a file, but there is none");
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        ctx.ErrorAt(0, 0, "", "expected a content file of at most " + std::to_string(kMaxFileBytes >> 20) + " MB");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ctx.ErrorAt(0, 0, "", "expected a readable file");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseYaml(text.str(), ctx);
}

}  // namespace platform::content
