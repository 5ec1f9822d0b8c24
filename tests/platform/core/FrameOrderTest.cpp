#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

std::vector<std::string>* journal = nullptr;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(tag_ + "." + what);
    }
    std::string tag_;
};

class TestSource : public SceneSource {
public:
    bool HasScene(const std::string& name) const override { return name == "A" || name == "B"; }
    std::unique_ptr<Scene> BuildScene(const std::string& name) override {
        auto scene = std::make_unique<Scene>(name);
        Object* root = scene->CreateObject("Root");
        root->AddComponent<Recorder>(name + "1");
        Object* child = scene->CreateObject("Child", root);
        child->AddComponent<Recorder>(name + "2");
        return scene;
    }
};

class FrameOrder : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        SceneManager::SetSource(&source);
        journal = &log;
    }
    void TearDown() override {
        SceneManager::UnloadAll();
        SceneManager::SetSource(nullptr);
        journal = nullptr;
    }
    TestSource source;
    std::vector<std::string> log;
};

TEST_F(FrameOrder, PhasesRunInTheDocumentedOrder) {
    Engine engine(1.0 / 60.0);
    std::vector<FramePhase> phases;
    engine.phaseObserver = [&](FramePhase p) { phases.push_back(p); };
    engine.RunFrame();
    ASSERT_EQ(phases.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(static_cast<int>(phases[i]), i + 1);
}

TEST_F(FrameOrder, SceneLoadCreatesThenStartsThenUpdates) {
    Engine engine(1.0 / 60.0);
    ASSERT_TRUE(SceneManager::LoadSceneAsync("A"));
    engine.RunFrame();
    const std::vector<std::string> first = {"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable", "A1.Start",
                                            "A2.Start", "A1.Update", "A2.Update", "A1.LateUpdate", "A2.LateUpdate"};
    EXPECT_EQ(log, first);
    log.clear();
    ASSERT_TRUE(SceneManager::LoadSceneAsync("B"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");
    engine.RunFrame();
    const std::vector<std::string> second = {"A1.OnDisable", "A2.OnDisable", "A1.OnDestroy", "A2.OnDestroy",
                                             "B1.Awake",     "B1.OnEnable",  "B2.Awake",     "B2.OnEnable",
                                             "B1.Start",     "B2.Start",     "B1.Update",    "B2.Update",
                                             "B1.LateUpdate", "B2.LateUpdate"};
    EXPECT_EQ(log, second);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
}

}  // namespace
