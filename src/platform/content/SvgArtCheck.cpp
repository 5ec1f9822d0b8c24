// validate reads every SVG the comic holds (under art/, and any a scene or template names elsewhere) the
// way the rasteriser will, since it reports nothing when a shape does not draw. A finding is listed once,
// at the line of the SVG file to change, and says where the comic uses the file.
#include <algorithm>
#include <map>

#include "platform/RegisterTypes.h"
#include "platform/base/InsideFolder.h"
#include "platform/content/ContentScenes.h"
#include "platform/content/ImageDecoder.h"
#include "platform/content/SceneChecks.h"
#include "platform/content/SvgCheck.h"
#include "platform/content/YamlFile.h"
#include "platform/system/Files.h"

namespace platform {
namespace {

struct SvgFile {
    std::filesystem::path path;     // as found
    std::vector<std::string> uses;  // "scenes/A.yaml:12:9", in the order met
};

bool NamesSvg(std::string_view s) {
    if (s.size() < 4) return false;
    std::string ext(s.substr(s.size() - 4));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

void CollectUses(const ContentNode& n, const std::filesystem::path& root, const std::string& shown,
                 std::map<std::string, SvgFile>& files) {
    if (n.IsScalar()) {
        if (!NamesSvg(n.Scalar())) return;
        const FolderFile file = ResolveInsideFolder(root, std::string(n.Scalar()));
        if (!file.ok()) return;  // the field's own check says why
        SvgFile& f = files[ImageDecoder::FileKey(file.resolved)];
        if (f.path.empty()) f.path = file.resolved;
        f.uses.push_back(shown + ":" + std::to_string(n.Mark().line) + ":" + std::to_string(n.Mark().column));
    } else if (n.IsSequence()) {
        for (size_t i = 0; i < n.size(); ++i) CollectUses(n[i], root, shown, files);
    } else if (n.IsMap()) {
        for (const auto& e : n) CollectUses(e.second, root, shown, files);
    }
}

void UsesIn(const std::filesystem::path& file, const std::filesystem::path& root, std::map<std::string, SvgFile>& files) {
    LoadContext ctx;  // a file that does not read is the loader's to report
    ctx.file = content::DisplayName(file, root);
    ctx.comicRoot = root;
    if (const auto doc = content::ReadYamlFile(file, ctx)) CollectUses(doc->root(), root, ctx.file, files);
}

std::string UsedAt(const std::vector<std::string>& uses) {
    if (uses.empty()) return "";
    std::string out = " (the comic uses it at " + uses.front();
    if (uses.size() > 1) out += " and " + std::to_string(uses.size() - 1) + " more place" + (uses.size() > 2 ? "s" : "");
    return out + ")";
}

void CheckSvgArt(const ComicScenes& comic, ContentReport& report) {
    std::map<std::string, SvgFile> files;
    const ContentScenes scenes(comic.root);
    for (const ComicScenes::Entry& scene : comic.scenes) UsesIn(scenes.FileOf(scene.name), comic.root, files);
    for (const auto& t : ListInsideFolder(comic.root, "templates", ".yaml", true).files) UsesIn(t.listed, comic.root, files);
    for (const auto& art : ListInsideFolder(comic.root, "art", ".svg", true).files) {
        SvgFile& f = files[ImageDecoder::FileKey(art.resolved)];
        if (f.path.empty()) f.path = art.listed;
    }
    for (const auto& [key, file] : files) {
        const auto text = Files::ReadFile(file.path.string(), ImageDecoder::kMaxFileBytes);
        if (!text) continue;  // what keeps it from being read is the image check's to say
        const std::string shown = content::DisplayName(file.path, comic.root);
        const std::string used = UsedAt(file.uses);
        for (svg::Finding& f : svg::Check(*text))
            report.Add({shown, f.line, f.column, f.where, f.message + used, f.warning});
    }
}

}  // namespace
}  // namespace platform

void platform::RegisterSvgArtCheck() { ::platform::ComicChecks::Add(CheckSvgArt); }
