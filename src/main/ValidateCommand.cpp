#include "main/ValidateCommand.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "folio/captions/LocaleFile.h"

#include "platform/content/Comic.h"
#include "platform/content/ContentScenes.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/Templates.h"

namespace folio {

int ValidateComic(const std::string& comicDir) {
    std::string error;
    if (!platform::Comic::Open(comicDir, error, /*logErrors=*/false)) {
        std::cout << error << "\n";
        return 1;
    }
    const platform::ComicInfo& comic = platform::Comic::current();
    std::vector<platform::ContentError> errors = platform::Comic::errors();
    platform::ContentScenes scenes(comic.root);
    const auto names = scenes.SceneNames();
    if (!comic.firstScene.empty() && !scenes.HasScene(comic.firstScene))
        errors.push_back({(comic.root / "comic.yaml").string(), 0, 0, "firstScene",
                          "expected the name of a scene in scenes/, got \"" + comic.firstScene + "\""});
    for (auto& name : names) {
        // Built and dropped at once: nothing becomes live, no component callback runs.
        platform::content::LoadSceneFile(scenes.FileOf(name), name, comic.root, errors);
    }
    for (auto& e : platform::Templates::errors()) errors.push_back(e);
    // Caption texts: every language file must be a mapping of keys to texts.
    std::error_code ec;
    std::vector<std::filesystem::path> locales;
    for (auto it = std::filesystem::directory_iterator(comic.root / "locale", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".yaml") locales.push_back(it->path());
    std::sort(locales.begin(), locales.end());
    for (auto& file : locales) {
        Inkwell::Folio::LocaleTexts texts;
        Inkwell::Folio::ReadLocaleFile(file, comic.root, texts, errors);
    }
    for (auto& e : errors) std::cout << e.ToString() << "\n";
    const size_t templates = platform::Templates::Names().size();
    platform::Comic::Close();
    if (!errors.empty()) {
        std::cout << errors.size() << (errors.size() == 1 ? " error" : " errors") << "\n";
        return 1;
    }
    std::cout << "ok\n";
    std::cerr << names.size() << " scenes, " << templates << " templates checked\n";
    return 0;
}

}  // namespace folio
