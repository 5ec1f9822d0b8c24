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
#include "platform/base/Time.h"
#include "platform/system/Device.h"
#include "platform/system/Display.h"
#include "platform/ui/text/Text.h"

namespace {

// One row of the table: the window as it is now, what was last asked for and what came of it, then
// the size Fit should return.
struct FitCase {
    const char* name;
    int windowWidth, windowHeight;
    std::pair<int, int> last, answered;  // the last size asked for, the window right after
    int width, height;                   // 0 x 0: left alone
};

class ResizerFitTest : public ::testing::TestWithParam<FitCase> {
protected:
    void SetUp() override {
        platform::Display::SetResolutionHandler(nullptr);
        // Room for every size below.
        platform::Display::ReportDisplay(platform::Display::kMaxSide, platform::Display::kMaxSide, 60);
    }
    // The display's state is shared by the whole program, so the oversized display must not reach
    // the tests that follow.
    void TearDown() override { platform::Display::Reset(); }
};

TEST_P(ResizerFitTest, TheWidthAtLeastTheMinimumAndTheHeightOfTheAspect) {
    const FitCase& c = GetParam();
    const auto size = WindowModeResizer::Fit(c.windowWidth, c.windowHeight, 1920, 1080, 1176, c.last, c.answered);
    if (c.width == 0) {
        EXPECT_FALSE(size);
        return;
    }
    // An assertion that ends the test, since the lines below read through the result and an empty
    // one has nothing to read.
    ASSERT_TRUE(size);
    EXPECT_EQ(size->first, c.width);
    EXPECT_EQ(size->second, c.height);
}

// The rows with the last request 1176 x 662 show what the answered size is for. A window still at
// the 1000 x 662 it was given in answer is left alone, as asking again would change nothing. One
// that was given 1176 x 662 and is now 900 wide has been changed since, so it is asked for again.
INSTANTIATE_TEST_SUITE_P(
    Table, ResizerFitTest,
    ::testing::Values(FitCase{"NarrowedTo1000", 1000, 720, {1280, 720}, {1280, 720}, 1176, 662},
                      FitCase{"Laptop1366", 1366, 720, {1280, 720}, {1280, 720}, 1366, 768},
                      FitCase{"AlreadyFullHD", 1920, 1080, {1920, 1080}, {1920, 1080}, 0, 0},
                      FitCase{"AtTheAspectWhateverWasAskedBefore", 1920, 1080, {1280, 720}, {1280, 720}, 0, 0},
                      FitCase{"DraggedToOnePixel", 1, 1, {1920, 1080}, {1920, 1080}, 1176, 662},
                      FitCase{"StillNarrowAfterTheResize", 1000, 662, {1176, 662}, {1000, 662}, 0, 0},
                      FitCase{"NarrowedAgainAfterTheResize", 900, 662, {1176, 662}, {1176, 662}, 1176, 662},
                      FitCase{"ResizedInHeightOnly", 1280, 500, {1280, 720}, {1280, 720}, 1280, 720},
                      FitCase{"MadeTallerOnly", 1280, 900, {1280, 720}, {1280, 720}, 1280, 720},
                      FitCase{"WiderThanAnyScreen", 100000, 1080, {1920, 1080}, {1920, 1080}, 16384, 9216}),
    [](const auto& info) { return std::string(info.param.name); });

// Each side of the aspect is zeroed in turn. Without a ratio there is no height to work out, so
// the result is empty although 1000 is below the minimum width.
TEST_F(ResizerFitTest, AnAspectOfNothingResizesNothing) {
    EXPECT_FALSE(WindowModeResizer::Fit(1000, 500, 0, 1080, 1176, {0, 0}, {0, 0}));
    EXPECT_FALSE(WindowModeResizer::Fit(1000, 500, 1920, 0, 1176, {0, 0}, {0, 0}));
}

TEST_F(ResizerFitTest, AWindowAsLargeAsTheDisplayHasRoomForIsLeftAlone) {
    // A display on its side, 1080 pixels wide: the 1176 x 662 the minimum width asks for is drawn at
    // 1080 x 608, and that window is what it asks for, frame after frame.
    platform::Device::SetType(platform::DeviceType::Desktop);
    platform::Display::ReportDisplay(1080, 1920, 60);
    EXPECT_FALSE(WindowModeResizer::Fit(1080, 608, 1920, 1080, 1176, {1080, 608}, {1080, 608}));
    // Below a title bar the room is 1884 x 1060 on a full-HD display.
    platform::Display::ReportDisplay(1920, 1080, 60);
    platform::Display::ReportWindowRoom(1920, 1060);
    // At this aspect 1060 high allows 1060 x 1920 / 1080 = 1884.4, so 1884 wide. The window
    // differs from the 1920 x 1080 last asked for, yet it is all the room gives, and a new request
    // would only repeat itself each frame.
    EXPECT_FALSE(WindowModeResizer::Fit(1884, 1060, 1920, 1080, 1176, {1920, 1080}, {1884, 1060}));
}

// Runs the resizer as a component on the only object of a scene, a frame at a time, with sizes
// reported to Display in place of a real window.
class ResizerSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SceneManager::SetSource(&source);
        platform::Device::SetType(platform::DeviceType::Desktop);
        platform::Display::SetResolutionHandler(nullptr);
        platform::Display::Reset(1280, 720);
        // Larger than the 1280 x 720 window, so the sizes expected below are not cut down by the
        // display.
        platform::Display::ReportDisplay(2560, 1440, 60);
        source.builders["Test"] = [](platform::Scene& s) { s.CreateObject("Window")->AddComponent<WindowModeResizer>(); };
    }
    // The scene manager holds the address of this fixture's source, so the scene is unloaded and
    // the pointer cleared before the fixture goes. The device type is put back because one test
    // makes it a handheld.
    void TearDown() override {
        platform::SceneManager::UnloadAll();
        platform::Routines::Clear();
        platform::SceneManager::SetSource(nullptr);
        platform::Device::SetType(platform::DeviceType::Desktop);
    }
    // Includes the first frame, in which the resizer only records the window, so a size reported
    // after this call counts as a change.
    void Start() {
        ASSERT_TRUE(platform::SceneManager::LoadSceneAsync("Test"));
        engine.RunFrame();
    }
    support_test::CodeScenes source;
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
    // The width is already right here, so this fails if the resizer watches the width alone.
    platform::Display::ReportWindowSize(1176, 500);  // and then in height only
    engine.RunFrame();
    EXPECT_EQ(platform::Display::windowWidth(), 1176);
    EXPECT_EQ(platform::Display::windowHeight(), 662);
}

// The window never reaches the aspect, as its height stays 500. The resizer has to remember what
// its request led to, 1280 x 500, and stay quiet while the window keeps that size; without this
// the count would rise with the ten frames.
TEST_F(ResizerSceneTest, AWindowTheWindowSystemKeepsOtherwiseIsAskedOnceNotEveryFrame) {
    int asked = 0;
    platform::Display::SetResolutionHandler([&](int w, int h, bool full) {
        ++asked;
        // A window manager that keeps this window 500 pixels high whatever is asked.
        platform::Display::ReportScreenSize(w, h);
        platform::Display::ReportWindowSize(w, 500);
        platform::Display::ReportFullScreen(full);
    });
    Start();
    platform::Display::ReportWindowSize(1280, 500);
    for (int i = 0; i < 10; ++i) engine.RunFrame();
    EXPECT_EQ(asked, 1);
    // The handler refers to the local counter, so it must be removed before the counter goes out
    // of scope.
    platform::Display::SetResolutionHandler(nullptr);
}

// A window 1000 wide would be widened to 1176 on a windowed desktop, so a width still at 1000
// shows that the resizer held back.
TEST_F(ResizerSceneTest, FullScreenAndHandheldsAreLeftAlone) {
    Start();
    platform::Display::SetFullScreen(true);
    platform::Display::ReportWindowSize(1000, 900);
    engine.RunFrame();
    EXPECT_EQ(platform::Display::windowWidth(), 1000);
    platform::Display::ReportFullScreen(false);
    // Full screen is off by now, so only the device type keeps the window from being reshaped.
    platform::Device::SetType(platform::DeviceType::Handheld);
    engine.RunFrame();
    EXPECT_EQ(platform::Display::windowWidth(), 1000);
}

TEST(ChangeFontTest, EveryTextOfTheSceneGetsTheFontAndAnEmptyNameChangesNothing) {
    support_test::CodeScenes source;
    platform::SceneManager::SetSource(&source);
    for (const std::string font : {"DejaVu Serif", ""}) {
        // The font is captured by value, as the builder is stored in the source and runs later,
        // when the scene loads.
        source.builders["Fonts"] = [font](platform::Scene& s) {
            platform::Object* hidden = s.CreateObject("Hidden");
            hidden->AddComponent<platform::Text>()->font = "Comic Neue";
            // Inactive before the changer is even created, so its text gets the font only if
            // inactive objects are searched too.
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
    // The source is a local of this test, so the manager must let go of it before it is destroyed.
    platform::SceneManager::SetSource(nullptr);
}

}  // namespace
