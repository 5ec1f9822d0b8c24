#pragma once
// The comic's scenes for the scene manager: scenes/<Name>.yaml, built when a load asks for them. Content
// errors are logged and the scene loads without the broken parts.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/SceneManager.h"
#include "platform/reflect/LoadContext.h"

namespace platform {

class ContentScenes : public SceneSource {
public:
    ContentScenes() = default;
    explicit ContentScenes(std::filesystem::path comicRoot) : root_(std::move(comicRoot)) {}
    void SetRoot(std::filesystem::path comicRoot) { root_ = std::move(comicRoot); }

    bool HasScene(const std::string& name) const override;
    std::unique_ptr<Scene> BuildScene(const std::string& name) override;

    // Scene names in the comic, sorted.
    std::vector<std::string> SceneNames() const;
    // For messages about a scene name that is wrong: "the scenes are A, B" (at most 20 named).
    std::string ExistingScenesText() const;
    std::filesystem::path FileOf(const std::string& name) const;
    // Errors of the last BuildScene.
    const std::vector<ContentError>& lastErrors() const { return lastErrors_; }

private:
    std::filesystem::path root_;
    std::vector<ContentError> lastErrors_;
};

}  // namespace platform
