/*
 * Reads sets of text styles from YAML and shares them as read-only objects. A parsed document goes
 * through the field tables into a new set; Load keeps the result in a process-wide cache keyed by
 * path, while ParseText bypasses that cache. Errors gather in a LoadContext made for the one
 * document and are then appended to the caller's list. The reflection type at the end lets a
 * content field hold a path, which is resolved as an asset and loaded on the spot.
 */
#include "platform/ui/text/TextStyleSet.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/content/YamlFile.h"
#include "platform/reflect/Fields.h"

namespace platform {

const FieldTable& TextStyle::Fields() {
    static const FieldTable table("TextStyle", {
        {"name", &TextStyle::name},
        {"font", &TextStyle::font},
        {"fontSize", &TextStyle::fontSize},
        {"fontStyle", &TextStyle::fontStyle},
        {"normalTextColor", &TextStyle::normalTextColor},
        {"alignment", &TextStyle::alignment},
        {"padding", &TextStyle::padding},
    });
    return table;
}

const FieldTable& TextStyleSet::Fields() {
    static const FieldTable table("TextStyleSet", {
        {"label", &TextStyleSet::label},
        {"styles", &TextStyleSet::styles},
    });
    return table;
}

// The label check comes first, so an entry of styles that is itself called label is not reachable
// here. With duplicate names the first in the list wins. The result points into this set and is
// good only while the set lives and styles is unchanged.
const TextStyle* TextStyleSet::Find(const std::string& name) const {
    if (name.empty() || name == "label") return &label;
    for (const TextStyle& s : styles)
        if (s.name == name) return &s;
    return nullptr;
}

namespace {
std::map<std::filesystem::path, std::shared_ptr<const TextStyleSet>>& Cache() {
    static std::map<std::filesystem::path, std::shared_ptr<const TextStyleSet>> cache;
    return cache;
}
}  // namespace

namespace {
// The set a parsed document describes; null when there is no document at all.
std::shared_ptr<TextStyleSet> FromDocument(const std::optional<content::YamlDocument>& doc, LoadContext& ctx) {
    if (!doc) return nullptr;
    auto set = std::make_shared<TextStyleSet>();
    // An empty document is valid and gives the defaults, such as fontSize 14. One that is not a
    // mapping gives them too, but with an error.
    if (!doc->IsNull()) {
        if (doc->IsMap())
            TextStyleSet::Fields().Load(*doc, set.get(), ctx, "");
        else
            ctx.Error(*doc, "", "expected a mapping with label: and styles:");
    }
    return set;
}
}  // namespace

std::shared_ptr<const TextStyleSet> TextStyleSet::Load(const std::filesystem::path& file,
                                                       const std::filesystem::path& comicRoot,
                                                       std::vector<ContentError>& errors) {
    std::error_code ec;
    const std::filesystem::path key = std::filesystem::weakly_canonical(file, ec);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    LoadContext ctx;
    ctx.file = content::DisplayName(file, comicRoot);
    ctx.comicRoot = comicRoot;
    std::shared_ptr<const TextStyleSet> set = FromDocument(content::ReadYamlFile(file, ctx), ctx);
    // A null result is not stored, so a file that could not be read is tried again on the next
    // call. A cache hit returns earlier and adds no errors.
    if (set) Cache()[key] = set;
    for (auto& e : ctx.errors) errors.push_back(std::move(e));
    return set;
}

std::shared_ptr<const TextStyleSet> TextStyleSet::ParseText(const std::string& text, const std::string& name,
                                                            const std::filesystem::path& comicRoot,
                                                            std::vector<ContentError>& errors) {
    LoadContext ctx;
    ctx.file = name;
    ctx.comicRoot = comicRoot;
    std::shared_ptr<const TextStyleSet> set = FromDocument(content::ParseYaml(text, ctx), ctx);
    for (auto& e : ctx.errors) errors.push_back(std::move(e));
    return set;
}

// Sets still held through a shared_ptr live on; later loads read their files again.
void TextStyleSet::ClearCache() { Cache().clear(); }

namespace {
class StyleSetRefType final : public TypeInfo {
public:
    std::string Describe() const override { return "a text style set file relative to the comic folder"; }
    bool Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const override {
        Asset asset;
        if (!TypeOf<Asset>().Load(node, &asset, ctx, field)) return false;
        auto& ref = *static_cast<TextStyleSetRef*>(value);
        // An empty asset clears the reference and counts as success, while the two failing returns
        // leave the old value as it was.
        if (asset.empty()) {
            ref = {};
            return true;
        }
        auto set = TextStyleSet::Load(asset.resolved, ctx.comicRoot, ctx.errors);
        if (!set) return false;
        ref.path = asset.path;
        ref.set = std::move(set);
        return true;
    }
    nlohmann::json ToJson(const void* value) const override {
        const auto& ref = *static_cast<const TextStyleSetRef*>(value);
        return ref.set ? nlohmann::json(ref.path) : nlohmann::json(nullptr);
    }
};
}  // namespace

template <>
const TypeInfo& TypeOf<TextStyleSetRef>() {
    static const StyleSetRefType type;
    return type;
}

}  // namespace platform
