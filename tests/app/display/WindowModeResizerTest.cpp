// The window-mode resizer: the size a window is given from its width, and the component's frame rule
// (first frame records, full screen and other devices left alone).
#include <gtest/gtest.h>

#include "CodeScenes.h"
#include "app/display/ChangeFont.h"
#include "app/display/WindowModeResizer.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Routines.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/system/Device.h"
#include "platform/system/Display.h"
#include "platform/ui/text/Text.h"

namespace {

struct FitCase {
    const char* name;
    int windowWidth;
    int lastWidth, lastHeight;
    int width, height;  // 0 x 0: left alone
};

class ResizerFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ResizerFitTest, TheWidthAtLeastTheMinimumAndTheHeightOfTheAspect) {
    const FitCase& c = GetParam();
    const auto size = WindowModeResizer::Fit(c.windowWidth, 1920, 1080, 1176, c.lastWidth, c.lastHeight);
    if (c.width == 0) {
        EXPECT_FALSE(size);
        return;
    }
    ASSERT_TRUE(size);
    EXPECT_EQ(size->first, c.width);
    EXPECT_EQ(size->second, c.height);
}

INSTANTIATE_TEST_SUITE_P(Table, ResizerFitTest,
                         ::testing::Values(FitCase{"NarrowedTo1000", 1000, 1280, 720, 1176, 662},
                                           FitCase{"Laptop1366", 1366, 1280, 720, 1366, 768},
                                           FitCase{"AlreadyFullHD", 1920, 1920, 1080, 0, 0},
                                           FitCase{"DraggedToOnePixel", 1, 1920, 1080, 1176, 662},
                                           FitCase{"StillNarrowAfterTheResize", 1000, 1176, 662, 0, 0},
                                           FitCase{"WiderThanAnyScreen", 100000, 1920, 1080, 16384, 9216}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResizerFitTest, AnAspectOfNothingResizesNothing) {
    EXPECT_FALSE(WindowModeResizer::Fit(1000, 0, 1080, 1176, 0, 0));
    EXPECT_FALSE(WindowModeResizer::Fit(1000, 1920, 0, 1176, 0, 0));
}

class ResizerSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Time::Reset();
        platform::SceneManager::UnloadAll();
        platform::Routines::Clear();
        platform::SceneManager::SetSource(&source);
        platform::Device::SetType(platform::DeviceType::Desktop);
        platform::Display::SetResolutionHandler(nullptr);
        platform::Display::Reset(1280, 720);
        platform::Display::ReportDisplay(2560, 1440, 60);
        source.builders["Test"] = [](platform::Scene& s) { s.CreateObject("Window")->AddComponent<WindowModeResizer>(); };
    }
    void TearDown() override {
        platform::SceneManager::UnloadAll();
        platform::Routines::Clear();
        platform::SceneManager::SetSource(nullptr);
        platform::Display::Reset();
        platform::Device::SetType(platform::DeviceType::Desktop);
    }
    void Start() {
        ASSERT_TRUE(platform::SceneManager::LoadSceneAsync("Test"));
        engine.RunFrame();
    }
    folio::test::CodeScenes source;
    platform::Engine engine{1.0 / 60.0};
};

TEST_F(ResizerSceneTest, AnUnchangedWindowIsLeftAndANarrowedOneIsShaped) {
    Start();
    engine.RunFrame();
    EXPECT_EQ(platform::Display::windowWidth(), 1280);
    EXPECT_EQ(platform::Display::windowHeight(), 720);
    platform::Display::ReportWindowSize(1000, 900);  // the reader drags the window
    engine.RunFrame();
    EXPECT_EQ(platform::Display::windowWidth(), 1176);
    EXPECT_EQ(platform::Display::windowHeight(), 662);
    EXPECT_EQ(platform::Display::screenWidth(), 1176);
}

TEST_F(ResizerSceneTest, FullScreenAndHandheldsAreLeftAlone) {
    Start();
    platform::Display::SetFullScreen(true);
    platform::Display::ReportWindowSize(1000, 900);
    engine.RunFrame();
    EXPECT_EQ(platform::Display::windowWidth(), 1000);
    platform::Display::ReportFullScreen(false);
    platform::Device::SetType(platform::DeviceType::Handheld);
    engine.RunFrame();
    EXPECT_EQ(platform::Display::windowWidth(), 1000);
}

TEST(ChangeFontTest, EveryTextOfTheSceneGetsTheFontAndAnEmptyNameChangesNothing) {
    folio::test::CodeScenes source;
    platform::SceneManager::SetSource(&source);
    for (const std::string font : {"DejaVu Serif", ""}) {
        source.builders["Fonts"] = [font](platform::Scene& s) {
            platform::Object* hidden = s.CreateObject("Hidden");
            hidden->AddComponent<platform::Text>()->font = "Comic Neue";
            hidden->SetActive(false);
            s.CreateObject("Shown")->AddComponent<platform::Text>()->font = "Comic Neue";
            s.CreateObject("Changer")->AddComponent<ChangeFont>()->Font = font;
        };
        ASSERT_TRUE(platform::SceneManager::LoadSceneAsync("Fonts"));
        platform::Engine engine(1.0 / 60.0);
        engine.RunFrame();
        for (platform::Text* t : platform::SceneManager::ActiveScene()->FindComponents<platform::Text>(true))
            EXPECT_EQ(t->font, font.empty() ? "Comic Neue" : font) << t->object().name;
        platform::SceneManager::UnloadAll();
    }
    platform::SceneManager::SetSource(nullptr);
}

}  // namespace
