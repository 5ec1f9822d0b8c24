#pragma once
// A scene built in code, loaded through the scene manager and driven frame by frame.
#include <functional>
#include <memory>
#include <string>

#include "CodeScenes.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"

namespace folio_test {

// The one scene "Test", built by `build`.
class CodeScene : public support_test::CodeScenes {
public:
    using Builder = std::function<void(platform::Scene&)>;
    explicit CodeScene(Builder build) { builders["Test"] = std::move(build); }
};

// Owns the source for the test's lifetime; the scene is live after the first frame.
class SceneRun {
public:
    explicit SceneRun(CodeScene::Builder build, double dt = 1.0 / 60.0) : source_(std::move(build)), engine_(dt) {
        platform::SceneManager::SetSource(&source_);
        platform::SceneManager::LoadSceneAsync("Test");
    }
    ~SceneRun() {
        platform::SceneManager::UnloadAll();
        platform::SceneManager::SetSource(nullptr);
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine_.RunFrame();
    }
    platform::Scene& scene() { return *platform::SceneManager::ActiveScene(); }

private:
    CodeScene source_;
    platform::Engine engine_;
};

}  // namespace folio_test
