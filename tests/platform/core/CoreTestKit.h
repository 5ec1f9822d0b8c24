#pragma once
#include "CodeScenes.h"
// Helpers for the engine core tests: a component that writes its callbacks to a journal, and a scene
// source whose scenes are built by lambdas.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Routines.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"

namespace platform::core_test {

using Journal = std::vector<std::string>;

// Notes "tag.Callback" for every callback; `extra` runs after the note (per callback name).
class Recorder : public Component {
public:
    Recorder(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Recorder>(*this); }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    std::map<std::string, std::function<void(Recorder&)>> extra;

private:
    void Note(const std::string& what) {
        if (journal_) journal_->push_back(tag_ + "." + what);
        if (auto it = extra.find(what); it != extra.end() && it->second) {
            auto fn = it->second;  // the callback may replace itself
            fn(*this);
        }
    }
    Journal* journal_;
    std::string tag_;
};

using LambdaSource = support_test::CodeScenes;

// Resets the engine's process-wide state around each test and gives it a scene source.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::SetSource(&source);
    }
    void TearDown() override {
        SceneManager::UnloadAll();
        Routines::Clear();
        SceneManager::SetSource(nullptr);
    }
    // Loads an empty scene called `name` and runs the frame that makes it live.
    Scene& LoadEmpty(const std::string& name = "Test") {
        if (!source.builders.count(name)) source.builders[name] = [](Scene&) {};
        EXPECT_TRUE(SceneManager::LoadSceneAsync(name));
        engine.RunFrame();
        return *SceneManager::ActiveScene();
    }
    // Only the entries with this prefix ("A." etc.), in order.
    static Journal Only(const Journal& j, const std::string& prefix) {
        Journal out;
        for (auto& e : j)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    LambdaSource source;
    Engine engine{0.1};
    Journal journal;
};

}  // namespace platform::core_test
