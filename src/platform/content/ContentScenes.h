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

    // A scene is there when its file is a regular file inside the comic (links followed).
    bool HasScene(const std::string& name) const override;
    // Why `name` is not a scene of the comic ("is missing", "leads outside the comic folder"), or "".
    std::string Problem(const std::string& name) const;
    std::unique_ptr<Scene> BuildScene(const std::string& name) override;

    // Scene names in the comic, sorted (only those HasScene takes).
    std::vector<std::string> SceneNames() const;
    // For messages about a scene name that is wrong: "the scenes are A, B" (at most 20 named).
    std::string ExistingScenesText() const;
    std::filesystem::path FileOf(const std::string& name) const;
    // Errors and warnings of the last BuildScene.
    const std::vector<ContentError>& lastErrors() const { return lastErrors_; }

private:
    std::filesystem::path root_;
    std::vector<ContentError> lastErrors_;
};

}  // namespace platform
