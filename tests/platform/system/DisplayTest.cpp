/*
 * Checks how Display turns a requested size into a render size, a window size and a full screen
 * flag. With no handler set, Display fits the request and records it itself; with one set, the
 * handler gets the request and reports back what it achieved. The display size, the room for a
 * window and the device type steer the fitting, and they are shared by the whole process, so a
 * test reports the values it relies on before it asks for a size.
 */
#include "platform/system/Display.h"

#include <gtest/gtest.h>

#include "platform/system/Device.h"
#include "platform/base/Log.h"

#include <string>
#include <vector>

using namespace platform;

namespace {

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Display::SetResolutionHandler(nullptr);
        // A display larger than every size asked below, so nothing is fitted to it.
        Display::ReportDisplay(3840, 2160, 60);
    }
    void TearDown() override {
        // Some handlers capture a test's local variables by reference, so none may stay set for a
        // later SetResolution to call.
        Display::SetResolutionHandler(nullptr);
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

    // Leaving full screen gives the window the current render size, 800, and not the 1024
    // remembered from before.
    Display::SetFullScreen(false);
    EXPECT_FALSE(Display::fullScreen());
    EXPECT_EQ(Display::windowWidth(), 800);
}

TEST_F(DisplayTest, APictureTooLargeForTheDisplayIsFittedToItAndTheLogSaysSoOnce) {
    // A desktop display turned on its side: the window the resizer asks for is wider than it.
    Device::SetType(DeviceType::Desktop);
    Display::ReportDisplay(1080, 1920, 60);
    std::vector<std::string> lines;
    Log::SetObserver([&](Log::Level, const std::string& line) { lines.push_back(line); });
    // 1176 x 662 shrinks by 1080 / 1176 to 1080 x 608 (607.96 rounded). The next request is too
    // wide as well but adds no line, so the one line kept carries the numbers of the first. 720 x
    // 1280 fits and is taken as it is.
    Display::SetResolution(1176, 662, false);
    Display::SetResolution(1280, 720, false);
    Display::SetResolution(720, 1280, false);
    Log::SetObserver(nullptr);
    EXPECT_EQ(Display::screenWidth(), 720);
    Display::SetResolution(1176, 662, false);
    EXPECT_EQ(Display::screenWidth(), 1080);
    EXPECT_EQ(Display::screenHeight(), 608);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("1080 x 1920"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("1176 x 662"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("1080 x 608"), std::string::npos) << lines[0];
}

TEST_F(DisplayTest, AWindowIsNoLargerThanTheRoomTheDisplayHasForIt) {
    // A 1920 x 1080 display whose window manager puts a 20-pixel title bar over a window: full HD draws
    // 1920 x 1080 into a window that fits below the bar.
    Device::SetType(DeviceType::Desktop);
    Display::ReportDisplay(1920, 1080, 60);
    Display::ReportWindowRoom(1920, 1060);
    int w = 1920, h = 1080;
    Display::FitWindow(w, h);
    // The height is what binds: 1920 * 1060 / 1080 is 1884.4, so the window becomes 1884 x 1060
    // and keeps its shape.
    EXPECT_EQ(std::pair(w, h), std::pair(1884, 1060));
    Display::SetResolution(1920, 1080, false);
    EXPECT_EQ(std::pair(Display::screenWidth(), Display::screenHeight()), std::pair(1920, 1080));
    EXPECT_EQ(std::pair(Display::windowWidth(), Display::windowHeight()), std::pair(1884, 1060));
    // Full screen is not framed.
    Display::SetResolution(1920, 1080, true);
    EXPECT_EQ(Display::screenWidth(), 1920);
    // Room unknown: the display's size.
    Display::ReportWindowRoom(0, 0);
    // FitWindow changes its arguments in place, so the full size has to be set again before the
    // second try.
    w = 1920, h = 1080;
    Display::FitWindow(w, h);
    EXPECT_EQ(std::pair(w, h), std::pair(1920, 1080));
}

TEST_F(DisplayTest, NonPositiveSizesAreIgnored) {
    // One bad side drops the whole request: the valid 600 or 800 is not applied, and neither is
    // full screen.
    for (auto [w, h] : {std::pair{0, 600}, std::pair{800, -1}}) {
        Display::SetResolution(w, h, true);
        EXPECT_EQ(Display::screenWidth(), 1280);
        EXPECT_EQ(Display::screenHeight(), 720);
        EXPECT_FALSE(Display::fullScreen());
    }
}

TEST_F(DisplayTest, BackendHandlerDecidesAndReportsBack) {
    std::vector<std::tuple<int, int, bool>> asked;
    // The state checked below comes from these reports, not from the request: 1600 x 900 was
    // asked, 800 x 450 is what Display must show.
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
    // This handler reports nothing back, so the sizes below can only come from Reset. The final
    // count of 1 also shows that neither Reset nor ReportDisplay calls the handler.
    Display::SetResolutionHandler([&](int, int, bool) { ++calls; });
    Display::ReportDisplay(2560, 1440, 144);
    EXPECT_EQ(Display::displayWidth(), 2560);
    EXPECT_EQ(Display::refreshRate(), 144);
    Display::Reset(640, 480);
    Display::ReportDisplay(3840, 2160, 60);
    EXPECT_EQ(Display::screenWidth(), 640);
    EXPECT_EQ(Display::windowHeight(), 480);
    EXPECT_EQ(Display::refreshRate(), 60);
    Display::SetResolution(320, 200, false);
    EXPECT_EQ(calls, 1);
}

// One row of the table: a device type, its display, the size asked for and the size that must come
// out for both the picture and the window's width.
struct FitCase {
    const char* name;
    platform::DeviceType device;
    int displayW, displayH;
    int askedW, askedH;
    int gotW, gotH;
};

class DisplayFitTest : public DisplayTest, public ::testing::WithParamInterface<FitCase> {
protected:
    void TearDown() override {
        // The device type outlives the test, and a Handheld left behind would switch off fitting
        // to the display in later tests.
        Device::SetType(DeviceType::Desktop);
        DisplayTest::TearDown();
    }
};

TEST_P(DisplayFitTest, ARequestIsKeptWithinTheDisplayOnDesktopAndWithinTheLimitEverywhere) {
    const FitCase& c = GetParam();
    Device::SetType(c.device);
    Display::ReportDisplay(c.displayW, c.displayH, 60);
    Display::SetResolution(c.askedW, c.askedH, false);
    EXPECT_EQ(Display::screenWidth(), c.gotW);
    EXPECT_EQ(Display::screenHeight(), c.gotH);
    EXPECT_EQ(Display::windowWidth(), c.gotW);
}

// Fitting scales both sides by the tighter ratio and rounds to the nearest pixel. Full HD on 1366
// x 768 is bound by the height: 1920 * 768 / 1080 is 1365.3, so 1365. The portrait row gives 1080
// * 1080 / 1920 = 607.5, rounded up to 608. A handheld ignores its display, but its longer side
// still stops at 16384, which halves to 8192 for the 2:1 request.
INSTANTIATE_TEST_SUITE_P(
    Table, DisplayFitTest,
    ::testing::Values(FitCase{"FullHDOnASmallLaptop", DeviceType::Desktop, 1366, 768, 1920, 1080, 1365, 768},
                      FitCase{"FitsAsItIs", DeviceType::Desktop, 1920, 1080, 1280, 720, 1280, 720},
                      FitCase{"HugeSquareOnDesktop", DeviceType::Desktop, 1920, 1080, 100000, 100000, 1080, 1080},
                      FitCase{"PortraitOnALandscapeDisplay", DeviceType::Desktop, 1920, 1080, 1080, 1920, 608, 1080},
                      FitCase{"HandheldKeepsItsSize", DeviceType::Handheld, 1280, 720, 1920, 1080, 1920, 1080},
                      FitCase{"HandheldWithinTheLimit", DeviceType::Handheld, 1280, 720, 100000, 50000, 16384, 8192}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, TheOrientationFollowsTheDisplayAndAVanishedDisplayKeepsTheLastValues) {
    // No orientation is passed here, so Portrait has to follow from the height being larger than
    // the width.
    Display::ReportDisplay(1080, 1920, 60);
    EXPECT_EQ(Display::orientation(), ScreenOrientation::Portrait);
    EXPECT_FALSE(Display::landscape());
    Display::ReportDisplay(1920, 1080, 0, ScreenOrientation::LandscapeRight);
    EXPECT_TRUE(Display::landscape());
    EXPECT_EQ(Display::refreshRate(), 60);  // a rate of 0 is no rate
    Display::ReportDisplay(0, 0, -1);       // the display went away
    EXPECT_EQ(Display::displayWidth(), 1920);
    EXPECT_EQ(Display::displayHeight(), 1080);
    EXPECT_TRUE(Display::landscape());
}

TEST_F(DisplayTest, FullScreenAndBackKeepsTheRenderSize) {
    Display::SetResolution(1280, 720, false);
    // The toggle carries no size, so the 1280 x 720 must survive both switches.
    Display::ToggleFullScreen();
    EXPECT_TRUE(Display::fullScreen());
    EXPECT_EQ(Display::screenWidth(), 1280);
    Display::ToggleFullScreen();
    EXPECT_FALSE(Display::fullScreen());
    EXPECT_EQ(Display::windowWidth(), 1280);
    EXPECT_EQ(Display::windowHeight(), 720);
}

}  // namespace
