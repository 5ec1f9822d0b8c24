// Dynamic resolution: the frame-rate ring and its average, the scale stepping on the fixed time step, the
// target size and the diagnostic text, and the controller's life in a scene (one live controller, the base
// restored when it is switched off, frames after a rest not sampled).
#include <gtest/gtest.h>

#include "CodeScenes.h"
#include "app/display/DynamicResolution.h"
#include "app/display/DynamicResolutionController.h"
#include "app/save/SaveSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/core/Routines.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/system/Device.h"
#include "platform/system/Display.h"

namespace {

struct FpsCase {
    const char* name;
    float seconds;
    int fps;
};

class FramesPerSecondTest : public ::testing::TestWithParam<FpsCase> {};

TEST_P(FramesPerSecondTest, TheNearestWholeRateHalvesToEven) {
    EXPECT_EQ(DynamicResolution::FramesPerSecond(GetParam().seconds), GetParam().fps);
}

INSTANTIATE_TEST_SUITE_P(Table, FramesPerSecondTest,
                         ::testing::Values(FpsCase{"Sixty", 1.0f / 60.0f, 60}, FpsCase{"Forty", 0.025f, 40},
                                           FpsCase{"HalfGoesToEven", 1.0f / 40.5f, 40},
                                           FpsCase{"LongestFrame", 1.0f / 3.0f, 3},
                                           FpsCase{"NoTimeAtAll", 0.0f, DynamicResolution::kMaxFps},
                                           FpsCase{"Negative", -0.1f, DynamicResolution::kMaxFps},
                                           FpsCase{"FasterThanCounted", 1e-7f, DynamicResolution::kMaxFps}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DynamicResolutionTest, FiftyNineSixtySixtyAveragesToSixtyAndTheScaleRises) {
    const int average = DynamicResolution::Average({59, 60, 60});
    EXPECT_EQ(average, 60);
    EXPECT_GT(DynamicResolution::NextScale(0.75f, average, 60, 0.25f, 0.02f, 0.5f, 1.0f), 0.75f);
    EXPECT_LT(DynamicResolution::NextScale(0.75f, 59, 60, 0.25f, 0.02f, 0.5f, 1.0f), 0.75f);
    // Bounds that cross: the minimum wins.
    EXPECT_EQ(DynamicResolution::NextScale(0.75f, 60, 60, 0.25f, 0.02f, 0.8f, 0.6f), 0.8f);
}

TEST(DynamicResolutionTest, TheTargetKeepsTheAspectAndRoundsHalvesToEven) {
    int w = 0, h = 0;
    DynamicResolution::Target(0.75f, 1920, 0.5625f, w, h);
    EXPECT_EQ(w, 1440);
    EXPECT_EQ(h, 810);
    DynamicResolution::Target(0.5f, 1281, 0.5f, w, h);  // 640.5 and 320
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 320);
}

TEST(DynamicResolutionTest, TheDiagnosticTextHasItsFiveLines) {
    EXPECT_EQ(DynamicResolution::DiagnosticText(0.5f, 1440, 810, 1920, 1080, 60, 59),
              "Scale: 0.50\nResolution: 1440x810\nBase Resolution: 1920x1080\nTargetFps: 60 \nFPS: 59");
}

class ResolutionControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SceneManager::SetSource(&source);
        platform::Device::SetType(platform::DeviceType::Desktop);
        platform::Display::SetResolutionHandler(nullptr);
        platform::Display::Reset(1920, 1080);
        SaveSystem::InitializeDynamicResolutionBaseRes(1920, 1080, 60);
        DynamicResolutionController::resController.reset();
    }
    void TearDown() override {
        platform::SceneManager::UnloadAll();
        platform::Routines::Clear();
        platform::SceneManager::SetSource(nullptr);
    }
    DynamicResolutionController& Load(int controllers = 1, bool eachFrame = false) {
        source.builders["Test"] = [controllers, eachFrame](platform::Scene& s) {
            for (int i = 0; i < controllers; ++i)
                s.CreateObject("Controller " + std::to_string(i))->AddComponent<DynamicResolutionController>()->computeEachFrame =
                    eachFrame;
        };
        EXPECT_TRUE(platform::SceneManager::LoadSceneAsync("Test"));
        engine.RunFrame();
        return *DynamicResolutionController::resController;
    }
    support_test::CodeScenes source;
    platform::Engine engine{1.0 / 40.0};  // a steady 40 frames a second
};

TEST_F(ResolutionControllerTest, SteadyFortyFramesLowerTheScaleByAFiveHundredthEachCallDownTo960x540) {
    DynamicResolutionController& c = Load();
    EXPECT_EQ(c.fpsFrameData, (std::vector<int>{60, 60, 60}));  // the first average is the refresh rate
    float expected = 1.0f;
    for (int call = 1; call <= 120; ++call) {
        c.ComputeResolution();
        expected = std::max(0.5f, expected - 0.005f);  // 0.25 per second x 0.02 s
        ASSERT_NEAR(c.resolutionScale, expected, 1e-4) << "call " << call;
    }
    EXPECT_EQ(c.resolutionScale, 0.5f);
    EXPECT_EQ(c.GetTargetResolution(), ResolutionClass(960, 540));
    c.SetResolution();
    EXPECT_EQ(platform::Display::screenWidth(), 960);
    EXPECT_EQ(platform::Display::screenHeight(), 540);
    EXPECT_TRUE(platform::Display::fullScreen());  // the controller always asks for full screen
}

TEST_F(ResolutionControllerTest, SwitchedOffItPutsTheBaseBackInTheWindowModeInForce) {
    DynamicResolutionController& c = Load();
    for (int i = 0; i < 40; ++i) c.ComputeResolution();
    c.SetResolution();
    ASSERT_LT(platform::Display::screenWidth(), 1920);
    platform::Display::SetFullScreen(false);
    c.object().SetActive(false);
    EXPECT_EQ(platform::Display::screenWidth(), 1920);
    EXPECT_EQ(platform::Display::screenHeight(), 1080);
    EXPECT_FALSE(platform::Display::fullScreen());
}

TEST_F(ResolutionControllerTest, OnlyOneControllerLivesAndTheSecondGoes) {
    DynamicResolutionController& live = Load(2);
    engine.RunFrame();
    auto all = platform::SceneManager::ActiveScene()->FindComponents<DynamicResolutionController>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], &live);
}

TEST_F(ResolutionControllerTest, EachFrameModeSamplesOnlyFramesThatFollowAFrameAskedFor) {
    DynamicResolutionController& c = Load(1, true);
    // Nothing asks for frames: the loop would rest between them, so their length says nothing. (The loop
    // reads and clears the demands once a frame.)
    for (int i = 0; i < 10; ++i) {
        engine.RunFrame();
        platform::FrameDemand::Clear();
    }
    EXPECT_EQ(c.resolutionScale, 1.0f);
    EXPECT_EQ(c.currWidth, 0);
    // Something animates: every frame follows the last at once and is measured (40 fps lowers the scale).
    for (int i = 0; i < 10; ++i) {
        platform::FrameDemand::KeepRunning();
        engine.RunFrame();
        platform::FrameDemand::Clear();
    }
    EXPECT_LT(c.resolutionScale, 1.0f);
    EXPECT_EQ(platform::Display::screenWidth(), c.currWidth);
}

}  // namespace
