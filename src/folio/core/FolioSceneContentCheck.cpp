// A chapter needs at least one step, and a neighbour given as a URL must be one the browser may open.
#include "folio/core/FolioScene.h"
#include "platform/reflect/ContentChecks.h"
#include "platform/system/Application.h"

namespace Inkwell::Folio {
namespace {

void CheckFolioScene(const void* self, platform::CheckContext& check) {
    const auto& scene = *static_cast<const FolioScene*>(self);
    if (scene.stepCount < 1)
        check.Error("stepCount", "expected 1 or more steps, got " + std::to_string(scene.stepCount));
    const struct {
        const char* field;
        bool isUrl;
        const std::string& name;
    } neighbours[] = {{"previousSceneName", scene.previousSceneIsURL, scene.previousSceneName},
                      {"nextSceneName", scene.nextSceneIsURL, scene.nextSceneName}};
    for (auto& n : neighbours)
        if (n.isUrl && !n.name.empty() && !platform::Application::IsAllowedURL(n.name))
            check.Error(n.field, "expected an http:// or https:// address, got \"" + n.name + "\"");
}

}  // namespace
PLATFORM_REGISTER_CONTENT_CHECK("FolioScene", CheckFolioScene);
}  // namespace Inkwell::Folio
