#pragma once
// A scene source for tests that build their scenes in code: one builder a scene name.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

namespace support_test {

class CodeScenes : public platform::SceneSource {
public:
    std::map<std::string, std::function<void(platform::Scene&)>> builders;
    bool HasScene(const std::string& name) const override { return builders.count(name) != 0; }
    std::unique_ptr<platform::Scene> BuildScene(const std::string& name) override {
        auto it = builders.find(name);
        if (it == builders.end()) return nullptr;
        auto scene = std::make_unique<platform::Scene>(name);
        it->second(*scene);
        return scene;
    }
};

}  // namespace support_test
