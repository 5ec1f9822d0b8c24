// A chapter needs at least one step and at most FolioScene::kMaxStepCount; a neighbour must be a scene
// of the comic, or, given as a URL, one the browser may open.
#include <filesystem>

#include "folio/core/FolioScene.h"
#include "platform/base/ContentFiles.h"
#include "platform/content/ContentScenes.h"
#include "platform/reflect/ContentChecks.h"
#include "platform/system/Application.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

void CheckFolioScene(const void* self, platform::CheckContext& check) {
    const auto& scene = *static_cast<const FolioScene*>(self);
    if (scene.stepCount < 1)
        check.Error("stepCount", "expected 1 or more steps, got " + std::to_string(scene.stepCount));
    else if (scene.stepCount > FolioScene::kMaxStepCount)
        check.Error("stepCount", "expected at most " + std::to_string(FolioScene::kMaxStepCount) + " steps, got " +
                                     std::to_string(scene.stepCount));
    const struct {
        const char* field;
        bool isUrl;
        const std::string& name;
    } neighbours[] = {{"previousSceneName", scene.previousSceneIsURL, scene.previousSceneName},
                      {"nextSceneName", scene.nextSceneIsURL, scene.nextSceneName}};
    // Scenes are only known where there is a comic folder with scenes (not for scenes built from text).
    const std::filesystem::path& root = check.load().comicRoot;
    const bool scenesKnown = !root.empty() && platform::ContentFiles::Stat(root / "scenes").kind == platform::ContentFiles::Kind::Folder;
    const platform::ContentScenes scenes(root);
    for (auto& n : neighbours) {
        if (n.name.empty()) continue;
        if (n.isUrl && !platform::Application::IsAllowedURL(n.name))
            check.Error(n.field, "expected an http:// or https:// address, got \"" + n.name + "\"");
        else if (!n.isUrl && scenesKnown && !scenes.HasScene(n.name))
            check.Error(n.field, "expected the name of a scene in scenes/, got \"" + n.name + "\" (" +
                                     scenes.ExistingScenesText() + ")");
    }
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterFolioSceneContentCheck() {
    ::platform::ContentChecks::Add("FolioScene", CheckFolioScene);
}
