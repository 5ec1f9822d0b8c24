#include "folio/captions/LocaleFile.h"

#include <optional>

#include "platform/content/YamlFile.h"

namespace Inkwell::Folio {
namespace {

bool ReadTexts(const std::optional<platform::content::YamlDocument>& doc, platform::LoadContext& ctx,
               LocaleTexts& out) {
    if (!doc) return false;
    if (doc->IsNull()) return true;  // an empty file: a language without texts yet
    if (!doc->IsMap()) {
        ctx.Error(*doc, "", "expected a mapping of text keys to texts");
        return true;
    }
    for (auto entry : *doc) {
        const platform::ContentNode& key = entry.first;
        const platform::ContentNode& value = entry.second;
        if (!key.IsScalar() || key.Scalar().empty()) {
            ctx.Error(key, "", "expected a text key (a plain word or phrase), got a list, a mapping or nothing");
            continue;
        }
        const std::string name(key.Scalar());
        if (!value.IsScalar()) {
            ctx.Error(value.IsNull() ? key : value, name,
                      value.IsNull() ? "expected a text, got nothing (write \"\" for an empty text)"
                                     : "expected a text, got a list or a mapping");
            continue;
        }
        out.emplace(name, std::string(value.Scalar()));  // the reader refuses a key given twice
    }
    return true;
}

}  // namespace

bool ReadLocaleFile(const std::filesystem::path& file, const std::filesystem::path& comicRoot, LocaleTexts& out,
                    std::vector<platform::ContentError>& errors) {
    platform::LoadContext ctx;
    ctx.file = platform::content::DisplayName(file, comicRoot);
    ctx.comicRoot = comicRoot;
    const bool ok = ReadTexts(platform::content::ReadYamlFile(file, ctx), ctx, out);
    errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
    return ok;
}

bool ParseLocaleText(const std::string& text, const std::string& name, LocaleTexts& out,
                     std::vector<platform::ContentError>& errors) {
    platform::LoadContext ctx;
    ctx.file = name;
    const bool ok = ReadTexts(platform::content::ParseYaml(text, ctx), ctx, out);
    errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
    return ok;
}

bool IsPlainLanguageName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_';
        if (!plain) return false;
    }
    return true;
}

}  // namespace Inkwell::Folio
