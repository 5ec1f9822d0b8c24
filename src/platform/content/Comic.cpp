/*
 * Opens a comic folder or archive and holds its settings as the one process-wide current comic.
 * Open first closes the previous comic, then reads comic.yaml through the field tables, replaces
 * or drops values it cannot use and fills in defaults. Only after that does it publish the result
 * to the shared state, point the scene manager at the scenes kept there and load the templates. A
 * failed Open therefore leaves no comic open, while content errors are collected and the comic
 * opens regardless.
 */
#include "platform/content/Comic.h"

#include <cctype>
#include <map>

#include "platform/base/ContentFiles.h"
#include "platform/content/ContentScenes.h"
#include "platform/content/Templates.h"
#include "platform/content/YamlFile.h"
#include "platform/core/SceneManager.h"
#include "platform/reflect/Fields.h"
#include "platform/base/Log.h"

namespace platform {
namespace {
struct ComicState {
    bool open = false;
    ComicInfo info;
    std::vector<ContentError> errors;
    std::map<std::string, ContentMark> marks;
    ContentScenes scenes;
};
ComicState& State() {
    static ComicState s;
    return s;
}
// One folder name under the data path: nothing that climbs out of it or nests below it.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

// An explicit name that is not plain is an error and gives way to the default.
void KeepPlain(const content::YamlDocument& doc, const char* field, std::string& value, LoadContext& ctx) {
    if (value.empty() || IsPlainName(value)) return;
    const ContentNode* at = doc.Find(field);
    ctx.Error(at ? *at : ContentNode::None(), field,
              "expected a plain name (no \"/\", \"\\\", \"..\" or control characters), got \"" + value + "\"");
    value.clear();
}
}  // namespace

const FieldTable& ComicSpeaker::Fields() {
    static const FieldTable table("ComicSpeaker", {
        {"id", &ComicSpeaker::id},
        {"name", &ComicSpeaker::name},
    });
    return table;
}

const FieldTable& ComicVoice::Fields() {
    static const FieldTable table("ComicVoice", {
        {"speaker", &ComicVoice::speaker},
        {"language", &ComicVoice::language},
        {"voice", &ComicVoice::voice},
        {"variant", &ComicVoice::variant},
        {"pitch", &ComicVoice::pitch},
        {"rate", &ComicVoice::rate},
    });
    return table;
}

bool ComicVoice::IsPlainVoiceName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '-' && c != '_') return false;
    return name.front() != '-';  // never read as an option
}

const ComicSpeaker* ComicInfo::FindSpeaker(const std::string& id) const {
    for (const ComicSpeaker& s : speakers)
        if (s.id == id) return &s;
    return nullptr;
}

// The first match wins, so a second entry for the same pair has no effect.
const ComicVoice* ComicInfo::OwnVoice(const std::string& speaker, const std::string& language) const {
    for (const ComicVoice& v : voices)
        if (v.speaker == speaker && v.language == language) return &v;
    return nullptr;
}

// The fallback stays within the language: a speaker without a French voice gets the French
// "default" entry, not their own English one.
const ComicVoice* ComicInfo::VoiceFor(const std::string& speaker, const std::string& language) const {
    if (const ComicVoice* own = OwnVoice(speaker, language)) return own;
    return OwnVoice("default", language);
}

const FieldTable& ComicInfo::Fields() {
    static const FieldTable table("comic", {
        {"title", &ComicInfo::title},
        {"firstScene", &ComicInfo::firstScene},
        {"renderPath", &ComicInfo::renderPath},
        {"storeUrl", &ComicInfo::storeUrl},
        {"studioUrl", &ComicInfo::studioUrl},
        {"organization", &ComicInfo::organization},
        {"application", &ComicInfo::application},
        {"defaultLanguage", &ComicInfo::defaultLanguage},
        {"speakers", &ComicInfo::speakers},
        {"voices", &ComicInfo::voices},
        {"soundCaptionStyle", &ComicInfo::soundCaptionStyle},
    });
    return table;
}

bool Comic::Open(const std::filesystem::path& dir, std::string& error, bool logErrors) {
    namespace fs = std::filesystem;
    Close();
    ComicState& s = State();
    std::error_code ec;
    fs::path root = fs::absolute(dir, ec).lexically_normal();
    // A trailing slash leaves an empty last part, so "/comics/one/" is cut to "/comics/one".
    // Otherwise the folder name used below as the fallback title would be empty.
    if (!root.empty() && !root.has_filename()) root = root.parent_path();
    const fs::path file = root / "comic.yaml";
    // A comic is a folder or a one-file archive of one; an archive that is refused says why.
    if (ContentFiles::IsArchivePath(root)) {
        std::string why;
        if (!ContentFiles::Archive(root, why)) {
            error = root.string() + ": " + why;
            return false;
        }
    }
    if (ContentFiles::Stat(file).kind != ContentFiles::Kind::Regular) {
        error = file.string() + ": no comic here (the file is missing)";
        return false;
    }

    ComicInfo info;
    info.root = root;
    LoadContext ctx;
    ctx.file = file.string();
    ctx.comicRoot = root;
    std::optional<content::YamlDocument> doc = content::ReadYamlFile(file, ctx);
    if (!doc) {
        error = ctx.errors.empty() ? file.string() + ": cannot be read" : ctx.errors.front().ToString();
        return false;
    }
    // A null document is accepted and leaves the defaults in place; a list or a bare scalar is
    // refused.
    if (!doc->IsNull() && !doc->IsMap()) {
        error = ctx.file + ":1:1: expected a mapping of comic settings";
        return false;
    }
    ComicInfo::Fields().Load(*doc, &info, ctx, "");
    if (info.renderPath != "builtin" && info.renderPath != "pipeline") {
        const ContentNode* at = doc->Find("renderPath");
        ctx.Error(at ? *at : ContentNode::None(), "renderPath",
                  "expected builtin or pipeline, got \"" + info.renderPath + "\"");
        info.renderPath = "builtin";
    }
    // A voice is handed to the speech program later: one the checks refused is not kept at all.
    std::erase_if(info.voices, [](const ComicVoice& v) {
        // The rate test is negated as a whole so that NaN is dropped as well.
        return v.speaker.empty() || v.language.empty() || !ComicVoice::IsPlainVoiceName(v.voice) ||
               (!v.variant.empty() && !ComicVoice::IsPlainVoiceName(v.variant)) || v.pitch < ComicVoice::kMinPitch ||
               v.pitch > ComicVoice::kMaxPitch || !(v.rate >= ComicVoice::kMinRate && v.rate <= ComicVoice::kMaxRate);
    });
    if (info.firstScene.empty()) ctx.Error(*doc, "firstScene", "expected the name of the first scene");
    s.marks.clear();
    // Marks are taken from the document itself, so a key that no field claims has one too. If a
    // key is repeated, emplace keeps the first mark.
    for (const auto [key, value] : *doc)
        if (key.IsScalar()) s.marks.emplace(std::string(key.Scalar()), value.Mark());
    if (info.title.empty()) info.title = root.filename().string();
    // Both name folders of the data path.
    KeepPlain(*doc, "organization", info.organization, ctx);
    KeepPlain(*doc, "application", info.application, ctx);
    if (info.organization.empty()) info.organization = "Inkwell";
    // With no application set, a title like "Part 1/2" is not plain because of its slash, so the
    // folder name is taken instead; the next line covers a folder name that is not plain either.
    if (info.application.empty()) info.application = IsPlainName(info.title) ? info.title : root.filename().string();
    if (!IsPlainName(info.application)) info.application = "Folio";

    if (logErrors)
        LogContentErrors(ctx.errors);
    s.errors = std::move(ctx.errors);
    s.info = std::move(info);
    s.open = true;
    // The scenes object lives in the static state, so the pointer given to the scene manager stays
    // valid after Open returns. Its root is set first, so that a lookup through the new source
    // cannot see the previous comic's folder.
    s.scenes.SetRoot(root);
    SceneManager::SetSource(&s.scenes);
    Templates::Load(root);
    if (logErrors)
        LogContentErrors(Templates::errors());
    return true;
}

bool Comic::isOpen() { return State().open; }
// The reference stays valid, but Open and Close replace what it refers to, so pointers from
// FindSpeaker or VoiceFor must not be kept across them.
const ComicInfo& Comic::current() { return State().info; }
const std::vector<ContentError>& Comic::errors() { return State().errors; }

ContentMark Comic::MarkOf(const std::string& field) {
    auto it = State().marks.find(field);
    return it == State().marks.end() ? ContentMark{1, 1} : it->second;
}

void Comic::Close() {
    ComicState& s = State();
    // Another source may have been set since Open, and that one must stay.
    if (SceneManager::source() == &s.scenes) SceneManager::SetSource(nullptr);
    Templates::Clear();
    s.open = false;
    s.info = {};
    s.errors.clear();
    s.marks.clear();
}

std::filesystem::path Comic::PathOf(const std::string& relative) { return State().info.root / relative; }

}  // namespace platform
