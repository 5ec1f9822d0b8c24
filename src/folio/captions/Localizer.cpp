/*
 * Answers text lookups from two tables in memory, the chosen language's first and the fallback
 * language's second. SetLanguage fills both, and a lookup that comes before it loads the fallback
 * by itself. Both tables are read through LoadLanguage, which checks the names and the resolved
 * path before it opens a file and gathers the file's findings in errors_.
 */
#include "folio/captions/Localizer.h"

#include <set>

#include "platform/content/Comic.h"
#include "platform/reflect/Registry.h"
#include "platform/base/InsideFolder.h"
#include "platform/base/Log.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {

const platform::ComponentType& Localizer::Type() {
    static const auto type = platform::ComponentType::Of<Localizer>("Localizer", {
        {"folder", &Localizer::folder},
        {"defaultLanguage", &Localizer::defaultLanguage},
        {"requestedLanguage", &Localizer::requestedLanguage, platform::FieldRole::Output},
        {"language", &Localizer::language, platform::FieldRole::Output},
    });
    return type;
}

// Worked out afresh on each call, so EnsureFallbackLoaded can compare it with the name it last
// loaded and read again when the two differ.
std::string Localizer::fallbackLanguage() const {
    if (!defaultLanguage.empty()) return defaultLanguage;
    if (platform::Comic::isOpen() && !platform::Comic::current().defaultLanguage.empty())
        return platform::Comic::current().defaultLanguage;
    return "English";
}

namespace {
// Each finding in a locale file is logged once a run, however many scenes read the file.
std::set<std::string>& Logged() {
    static std::set<std::string> lines;
    return lines;
}
}  // namespace

void Localizer::ResetState() { Logged().clear(); }

bool Localizer::LoadLanguage(const std::string& name, LocaleTexts& texts) {
    // Emptied before the checks: when chosen_ is refused or has no file, no text of the previous
    // language is left and lookups fall through to fallback_.
    texts.clear();
    if (!IsPlainLanguageName(name)) {
        platform::Log::Warning("localizer: \"" + name + "\" is not a language name (letters, digits, - and _ only)");
        return false;
    }
    // The folder is content: one folder name inside the comic, never a path that leads elsewhere.
    if (!IsPlainFolderName(folder)) {
        platform::Log::Error("localizer: folder \"" + folder +
                             "\" is not one folder name inside the comic (no \"..\", no path); no texts are read");
        return false;
    }
    const std::filesystem::path root = platform::Comic::isOpen() ? platform::Comic::current().root : ".";
    const std::filesystem::path file = root / folder / (name + ".yaml");
    // Links are followed only as far as the comic folder: the folder or file may not lead out of it.
    const platform::FolderFile found = platform::ResolveComicPath(root, file);
    // Not logged here, because each caller words its own message for a missing file.
    if (found.kind == platform::FolderFile::Problem::Missing) return false;
    if (!found.ok()) {
        platform::Log::Warning("localizer: " + (std::filesystem::path(folder) / (name + ".yaml")).string() + " " +
                               found.problem + "; no texts are read from it");
        return false;
    }
    // errors_ grows over all loads, so only entries from this index on belong to this file: with 3
    // held before and 2 added, the loop looks at 3 and 4.
    const size_t before = errors_.size();
    ReadLocaleFile(file, root, texts, errors_);
    std::vector<platform::ContentError> fresh;
    for (size_t i = before; i < errors_.size(); ++i)
        if (Logged().insert(errors_[i].ToString()).second) fresh.push_back(errors_[i]);
    platform::LogContentErrors(fresh);
    return true;
}

void Localizer::EnsureFallbackLoaded() {
    const std::string name = fallbackLanguage();
    if (fallbackLoaded_ && fallbackLoadedFor_ == name) return;
    // Set before the load, so a default language without a file is tried and warned about once,
    // not on each lookup.
    fallbackLoaded_ = true;
    fallbackLoadedFor_ = name;
    if (!LoadLanguage(name, fallback_))
        platform::Log::Warning("localizer: no texts for the default language " + name + " (" + folder + "/" + name +
                               ".yaml)");
    if (language.empty()) language = name;
}

void Localizer::SetLanguage(const std::string& name) {
    requestedLanguage = name;
    EnsureFallbackLoaded();
    const std::string fallback = fallbackLanguage();
    if (name == fallback) {
        // fallback_ already holds these texts, so the file is not read a second time.
        chosen_.clear();
        language = fallback;
        return;
    }
    if (LoadLanguage(name, chosen_)) {
        language = name;
    } else {
        language = fallback;
        // A malformed name has already had its warning in LoadLanguage.
        if (IsPlainLanguageName(name))
            platform::Log::Info("localizer: no texts for " + name + "; captions speak " + fallback);
    }
}

std::optional<std::string> Localizer::GetLocalizedText(const std::string& key) {
    EnsureFallbackLoaded();
    // A key present with an empty text counts as found and does not fall back.
    if (auto it = chosen_.find(key); it != chosen_.end()) return it->second;
    if (auto it = fallback_.find(key); it != fallback_.end()) return it->second;
    return std::nullopt;
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterLocalizer() {
    ::platform::ComponentRegistry::Add(Localizer::Type());
}
