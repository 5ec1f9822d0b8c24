#include "main/ValidateCommand.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <tuple>

#include "app/scenes/StoryGraph.h"
#include "folio/captions/LocaleFile.h"
#include "folio/render/BlitSettings.h"
#include "folio/render/RenderPathSetup.h"
#include "platform/content/Comic.h"
#include "platform/content/ContentScenes.h"
#include "platform/content/SceneChecks.h"
#include "platform/content/SceneLoader.h"
#include "platform/reflect/ContentMarks.h"
#include "platform/content/Templates.h"
#include "platform/content/YamlFile.h"
#include "platform/reflect/ValueTypes.h"
#include "platform/base/ContentFiles.h"
#include "platform/base/InsideFolder.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextStyleSet.h"
#include "main/FlashRead.h"
#include "main/StoryMap.h"

namespace cli {
namespace {

// Before comic.yaml is looked for: a folder that is not there says so. Any other file is taken for a
// one-file comic, which opening checks.
bool FolderExists(const std::string& comicDir) {
    std::error_code ec;
    if (std::filesystem::is_directory(comicDir, ec) || platform::ContentFiles::IsArchivePath(comicDir)) return true;
    std::cout << comicDir << (std::filesystem::exists(comicDir, ec) ? ": not a folder" : ": no such folder") << "\n";
    return false;
}

// Every scene, built and kept for the checks across them (and the story map): nothing becomes live, no
// component callback runs.
struct BuiltScenes {
    std::vector<std::unique_ptr<platform::Scene>> built;
    platform::ComicScenes all;
};

void CheckScenes(const platform::ComicInfo& comic, const std::vector<std::string>& names,
                 std::vector<platform::ContentError>& errors, BuiltScenes& out) {
    platform::ContentScenes scenes(comic.root);
    platform::ContentMarks marks;
    out.all.root = comic.root;
    platform::ContentReport report(marks, errors);
    for (auto& name : names) {
        out.built.push_back(platform::content::LoadSceneFile(scenes.FileOf(name), name, comic.root, errors, &marks));
        platform::SceneChecks::Run(*out.built.back(), report);
        const std::string shown = platform::content::DisplayName(scenes.FileOf(name), comic.root);
        const bool whole = !platform::content::SceneFileFault(scenes.FileOf(name), comic.root, shown);
        out.all.scenes.push_back({name, shown, out.built.back().get(), whole});
    }
    platform::ComicChecks::Run(out.all, report);
}

// The first scene must be one of the comic's scenes.
void CheckFirstScene(const platform::ComicInfo& comic, std::vector<platform::ContentError>& errors) {
    const platform::ContentScenes scenes(comic.root);
    if (comic.firstScene.empty() || scenes.HasScene(comic.firstScene)) return;
    const platform::ContentMark at = platform::Comic::MarkOf("firstScene");
    const std::string problem = scenes.Problem(comic.firstScene);
    const std::string why = problem == "is missing" ? scenes.ExistingScenesText()
                                                    : "its file " + problem;
    errors.push_back({(comic.root / "comic.yaml").string(), at.line, at.column, "firstScene",
                      "expected the name of a scene in scenes/, got \"" + comic.firstScene + "\" (" + why + ")"});
}

void CheckPipeline(const platform::ComicInfo& comic, std::vector<platform::ContentError>& errors) {
    Inkwell::Folio::PipelineFile file;
    Inkwell::Folio::ReadPipelineFile(comic.root, file, errors);
}
// Validate decodes every image a scene names, so that what would fail or be refused during a run (a
// file that does not decode, a FIFO, an image beyond the texture limit) is an error with its place.
struct ImagesDecoded {
    ImagesDecoded() {
        platform::SetImageCheck([](const std::filesystem::path& file) { return platform::Texture::Check(file); });
    }
    ~ImagesDecoded() { platform::SetImageCheck(nullptr); }
    ImagesDecoded(const ImagesDecoded&) = delete;
    ImagesDecoded& operator=(const ImagesDecoded&) = delete;
};

// What a folder holds that no reader may open (a FIFO, a device, a link leading outside) is an error.
std::vector<std::filesystem::path> CheckedFiles(const platform::ComicInfo& comic, const char* folder,
                                                const std::string& extension, bool recursive, const char* kind,
                                                std::vector<platform::ContentError>& errors) {
    const platform::FolderListing listing = platform::ListInsideFolder(comic.root, folder, extension, recursive);
    for (const auto& [file, problem] : listing.refused)
        errors.push_back({platform::content::DisplayName(file, comic.root), 0, 0, "",
                          std::string("expected ") + kind + ", but it " + problem});
    std::vector<std::filesystem::path> files;
    for (const auto& f : listing.files) files.push_back(f.listed);
    return files;
}

// Style sets no scene names yet are content too (a set a scene names was read with it, and is not
// reported twice).
void CheckStyleSets(const platform::ComicInfo& comic, std::vector<platform::ContentError>& errors) {
    for (const auto& file : CheckedFiles(comic, "styles", ".yaml", false, "a text style set file", errors))
        platform::TextStyleSet::Load(file, comic.root, errors);
}

// Caption texts: every language file must be a mapping of keys to texts, whether a scene asks for
// localization or not.
void CheckLocales(const platform::ComicInfo& comic, std::vector<platform::ContentError>& errors) {
    for (const auto& file : CheckedFiles(comic, "locale", ".yaml", false, "a locale file", errors)) {
        Inkwell::Folio::LocaleTexts texts;
        Inkwell::Folio::ReadLocaleFile(file, comic.root, texts, errors);
    }
}

// Every file under fonts/ is handed to fontconfig during a run (one it cannot read whole would hang it),
// once the reader has opened it as it opens a font: one it cannot draw with is left out.
void CheckFonts(const platform::ComicInfo& comic, std::vector<platform::ContentError>& errors) {
    for (const auto& file : CheckedFiles(comic, "fonts", "", true, "a font file", errors)) {
        if (!platform::Font::IsFontFileName(file)) continue;  // a licence, a readme
        const std::string problem = platform::Font::FileProblem(file);
        if (!problem.empty())
            errors.push_back({platform::content::DisplayName(file, comic.root), 1, 1, "",
                              "expected a TrueType or OpenType font file, but it " + problem +
                                  "; the reader leaves it out: replace it with a whole copy of the font, or remove it"});
    }
}

// Keeps the first of findings that say the same thing at the same place.
void RemoveRepeats(std::vector<platform::ContentError>& errors) {
    std::set<std::tuple<std::string, int, int, std::string, std::string, bool>> seen;
    std::erase_if(errors, [&](const platform::ContentError& e) {
        return !seen.emplace(e.file, e.line, e.column, e.field, e.message, e.warning).second;
    });
}

}  // namespace

int ValidateComic(const ValidateSettings& settings) {
    const std::string& comicDir = settings.comicDir;
    const bool strict = settings.strict;
    if (!FolderExists(comicDir)) return 1;
    std::optional<ImagesDecoded> imagesDecoded(std::in_place);
    std::string error;
    if (!platform::Comic::Open(comicDir, error, /*logErrors=*/false)) {
        std::cout << error << "\n";
        return 1;
    }
    const platform::ComicInfo& comic = platform::Comic::current();
    std::vector<platform::ContentError> errors = platform::Comic::errors();
    CheckedFiles(comic, "scenes", ".yaml", false, "a scene file", errors);
    const auto names = platform::ContentScenes(comic.root).SceneNames();
    CheckFirstScene(comic, errors);
    BuiltScenes built;
    CheckScenes(comic, names, errors, built);
    CheckPipeline(comic, errors);
    platform::CheckShaderFiles(comic.root, errors);
    for (auto& e : platform::Templates::errors()) errors.push_back(e);
    CheckStyleSets(comic, errors);
    CheckLocales(comic, errors);
    CheckFonts(comic, errors);
    // A file shared by scenes (a caption pooler and the template it names, a style set) hands its findings
    // to every scene that reads it, so the reader logs them with the scene it loads; listed once here.
    RemoveRepeats(errors);
    const size_t templates = platform::Templates::Names().size();
    // The map is drawn whatever was found: a road that leads nowhere is what it is most wanted for.
    std::string mapProblem;
    const bool mapWritten =
        settings.mapFile.empty() || WriteStoryMap(BuildStoryGraph(built.all, comic), settings.mapFile, mapProblem);
    built = {};
    platform::Comic::Close();
    imagesDecoded.reset();
    // The read runs the comic as a reader sees it, on an opening of its own; a read that could not be made
    // has checked nothing, which fails the check.
    bool readMade = true;
    if (settings.flashes) {
        FlashReadSettings read;
        read.comicDir = comicDir;
        std::string problem;
        readMade = ReadForFlashes(read, errors, problem);
        if (!readMade) std::cerr << "folio validate: --flashes: " << problem << "\n";
    }
    // Errors first, then warnings, each in the order found.
    std::stable_partition(errors.begin(), errors.end(), [](const platform::ContentError& e) { return !e.warning; });
    for (auto& e : errors) std::cout << e.ToString() << "\n";
    const auto warnings = static_cast<size_t>(
        std::count_if(errors.begin(), errors.end(), [](const platform::ContentError& e) { return e.warning; }));
    const size_t failures = errors.size() - warnings;
    const auto counted = [](size_t n, const char* one) {
        return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
    };
    if (!mapWritten) std::cerr << "folio validate: --map " << settings.mapFile << ": " << mapProblem << "\n";
    if (failures || (strict && warnings)) {
        std::cout << (failures ? counted(failures, "error") : std::string()) << (failures && warnings ? ", " : "")
                  << (warnings ? counted(warnings, "warning") : std::string()) << "\n";
        return 1;
    }
    if (!mapWritten || !readMade) return 1;
    std::cout << "ok" << (warnings ? ", " + counted(warnings, "warning") : std::string()) << "\n";
    std::cerr << names.size() << " scenes, " << templates << " templates checked\n";
    return 0;
}

}  // namespace cli
