/*
 * Checks how Display keeps screen size, window size, display size and the full screen flag, with
 * and without a resolution handler. That state is shared by the whole process, so the fixture
 * clears the handler and resets the sizes around each test. Requests enter through SetResolution,
 * a handler answers through the Report calls, and the getters show the result.
 */
#include "platform/system/Display.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Display::SetResolutionHandler(nullptr);
        Display::Reset();
    }
    void TearDown() override {
        // Handlers set below capture locals of the test body by reference, so they must be gone
        // once it returns.
        Display::SetResolutionHandler(nullptr);
        Display::Reset();
    }
};

TEST_F(DisplayTest, WithoutABackendTheRequestIsRecorded) {
    Display::SetResolution(1024, 768, false);
    EXPECT_EQ(Display::screenWidth(), 1024);
    EXPECT_EQ(Display::screenHeight(), 768);
    EXPECT_EQ(Display::windowWidth(), 1024);
    EXPECT_FALSE(Display::fullScreen());

    // Full screen changes the render size but not the window's remembered size.
    Display::SetResolution(800, 600, true);
    EXPECT_EQ(Display::screenWidth(), 800);
    EXPECT_TRUE(Display::fullScreen());
    EXPECT_EQ(Display::windowWidth(), 1024);
    EXPECT_EQ(Display::windowHeight(), 768);

    // Leaving full screen makes the requested 800 the window width, in place of the remembered
    // 1024.
    Display::SetFullScreen(false);
    EXPECT_FALSE(Display::fullScreen());
    EXPECT_EQ(Display::windowWidth(), 800);
}

TEST_F(DisplayTest, NonPositiveSizesAreIgnored) {
    // One bad side rejects the whole request, full screen flag included, so the 1280x720 from
    // Reset() stays.
    for (auto [w, h] : {std::pair{0, 600}, std::pair{800, -1}}) {
        Display::SetResolution(w, h, true);
        EXPECT_EQ(Display::screenWidth(), 1280);
        EXPECT_EQ(Display::screenHeight(), 720);
        EXPECT_FALSE(Display::fullScreen());
    }
}

TEST_F(DisplayTest, BackendHandlerDecidesAndReportsBack) {
    std::vector<std::tuple<int, int, bool>> asked;
    Display::SetResolutionHandler([&](int w, int h, bool full) {
        asked.emplace_back(w, h, full);
        // This window can only go to half the asked size.
        Display::ReportScreenSize(w / 2, h / 2);
        Display::ReportWindowSize(w / 2, h / 2);
        Display::ReportFullScreen(full);
    });
    Display::SetResolution(1600, 900, true);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_tuple(1600, 900, true));
    EXPECT_EQ(Display::screenWidth(), 800);
    EXPECT_EQ(Display::screenHeight(), 450);
    EXPECT_TRUE(Display::fullScreen());
}

TEST_F(DisplayTest, ResetKeepsTheHandlerAndSetsEverySize) {
    int calls = 0;
    Display::SetResolutionHandler([&](int, int, bool) { ++calls; });
    Display::ReportDisplay(2560, 1440, 144);
    EXPECT_EQ(Display::displayWidth(), 2560);
    EXPECT_EQ(Display::refreshRate(), 144);
    Display::Reset(640, 480);
    EXPECT_EQ(Display::screenWidth(), 640);
    EXPECT_EQ(Display::windowHeight(), 480);
    EXPECT_EQ(Display::displayWidth(), 640);
    EXPECT_EQ(Display::refreshRate(), 60);
    // The count of 1 also shows that neither ReportDisplay nor Reset called the handler.
    Display::SetResolution(320, 200, false);
    EXPECT_EQ(calls, 1);
}

}  // namespace
