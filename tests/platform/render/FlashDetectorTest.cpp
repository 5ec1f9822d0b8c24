// The photosensitivity threshold on made-up pictures: how often, how far, over how much of the screen, and
// whether a red is involved.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/FlashDetector.h"

namespace {

using platform::FlashDetector;
using platform::FlashStretch;
using platform::FlashStretches;
using platform::FlashVerdict;
using platform::LinearColor;

constexpr int kGrid = 10;  // 100 cells: each is 1% of the screen
constexpr double kFps = 60;

LinearColor Grey(double luminance) {
    const float v = static_cast<float>(luminance);
    return {v, v, v};
}

// A square wave between two colours, `hz` whole flashes (a rise and a fall) a second.
std::function<LinearColor(double)> Square(LinearColor a, LinearColor b, double hz) {
    return [=](double t) { return static_cast<long>(std::floor(t * hz * 2)) % 2 == 0 ? a : b; };
}

struct Reading {
    std::vector<FlashStretch> stretches;
    FlashVerdict worst;  // the frame with the most flashing area
};

// `seconds` of frames at 60 a second: the first `share` of the cells show `flashing`, the rest stay grey.
Reading Read(const std::function<LinearColor(double)>& flashing, double share, double seconds) {
    FlashDetector detector(kGrid, kGrid);
    FlashStretches stretches;
    Reading r;
    const int lit = static_cast<int>(std::lround(share * kGrid * kGrid));
    for (int i = 0; i <= static_cast<int>(seconds * kFps); ++i) {
        const double t = i / kFps;
        std::vector<LinearColor> cells(kGrid * kGrid, Grey(0.2));
        for (int c = 0; c < lit; ++c) cells[c] = flashing(t);
        const FlashVerdict v = detector.Add(cells, t);
        if (std::max(v.area, v.redArea) > std::max(r.worst.area, r.worst.redArea) ||
            std::max(v.flashes, v.redFlashes) > std::max(r.worst.flashes, r.worst.redFlashes))
            r.worst = v;
        stretches.Add(v, t);
    }
    stretches.Close();
    r.stretches = stretches.Take();
    return r;
}

struct FlashCase {
    const char* name;
    std::function<LinearColor(double)> flashing;
    double share;
    bool fails;
    bool red;  // when it fails: for its red only
};

void PrintTo(const FlashCase& c, std::ostream* os) { *os << c.name; }

const LinearColor kBlack = Grey(0), kWhite = Grey(1);
const LinearColor kDarkRed{0.45f, 0, 0};     // luminance 0.096: too little for a general flash
const LinearColor kDarkGreen{0, 0.134f, 0};  // the same luminance, no red

const std::vector<FlashCase> kCases = {
    {"TwoFlashesASecondOverTheWholeScreenPass", Square(kBlack, kWhite, 2), 1.0, false, false},
    {"ThreeFlashesASecondOverTheWholeScreenPass", Square(kBlack, kWhite, 3), 1.0, false, false},
    {"FourFlashesASecondOverThirtyPercentFail", Square(kBlack, kWhite, 4), 0.3, true, false},
    {"FourFlashesASecondOverTenPercentPass", Square(kBlack, kWhite, 4), 0.1, false, false},
    {"FourFlashesASecondOverAQuarterFail", Square(kBlack, kWhite, 4), 0.25, true, false},
    {"TenChangesOfATenthOfTheRangeFail", Square(Grey(0.4), Grey(0.5), 5), 1.0, true, false},
    {"TenChangesOfLessThanATenthPass", Square(Grey(0.4), Grey(0.48), 5), 1.0, false, false},
    {"AFlickerWhoseDarkerStateIsBrightPasses", Square(Grey(0.85), Grey(1.0), 10), 1.0, false, false},
    {"ASlowFadeInAndOutEverySecondPasses",
     [](double t) { return Grey(0.5 - 0.5 * std::cos(2 * M_PI * t)); }, 1.0, false, false},
    {"AFadeFromBlackToWhiteOverTwoSecondsPasses", [](double t) { return Grey(std::min(t / 2, 1.0)); }, 1.0, false,
     false},
    {"SaturatedRedFlashesFailForTheirRed", Square(kBlack, kDarkRed, 5), 0.5, true, true},
    {"GreenFlashesOfTheSameLuminancePass", Square(kBlack, kDarkGreen, 5), 0.5, false, false},
    {"SaturatedRedFlashesOverTenPercentPass", Square(kBlack, kDarkRed, 5), 0.1, false, false},
};

class FlashThreshold : public ::testing::TestWithParam<FlashCase> {};

TEST_P(FlashThreshold, JudgesTheReadingAsTheThresholdDoes) {
    const FlashCase& c = GetParam();
    const Reading r = Read(c.flashing, c.share, 4.0);
    EXPECT_EQ(!r.stretches.empty(), c.fails) << "worst frame: " << r.worst.flashes << " flashes over " << r.worst.area
                                             << ", " << r.worst.redFlashes << " red over " << r.worst.redArea;
    if (c.fails && !r.stretches.empty()) {
        EXPECT_EQ(r.stretches.size(), 1u) << "one flashing stretch";
        EXPECT_EQ(r.stretches[0].red, c.red);
        EXPECT_GT(r.stretches[0].flashes, FlashDetector::kMostFlashesPerSecond);
        EXPECT_NEAR(r.stretches[0].area, c.share, 0.011);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlashThreshold, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlashStretchesTest, AStretchRunsFromTheFourthFlashWithinASecondUntilASecondHoldsFewerThanFour) {
    // Still, then five flashes a second from 2 s to 4 s, then still again.
    const auto burst = [](double t) {
        return t >= 2 && t < 4 ? Square(kBlack, kWhite, 5)(t - 2) : kBlack;
    };
    const Reading r = Read(burst, 0.6, 7.0);
    ASSERT_EQ(r.stretches.size(), 1u);
    const FlashStretch& s = r.stretches[0];
    // The burst changes every 0.1 s from 2.1 s to 4.0 s: the eighth change (the fourth flash) comes at 2.8 s,
    // and the last second holds eight changes until 4.3 s.
    EXPECT_NEAR(s.start, 2.8, 0.02);
    EXPECT_NEAR(s.end, 4.28, 0.02);
    EXPECT_EQ(s.flashes, 5);
    EXPECT_NEAR(s.area, 0.6, 0.011);
    EXPECT_FALSE(s.red);
}

TEST(FlashStretchesTest, FailingFramesLessThanASecondApartAreOneStretchAndFurtherApartTwo) {
    FlashVerdict fails;
    fails.flashes = 4;
    fails.area = 0.5;
    const FlashVerdict passes;
    FlashStretches stretches;
    // Fails from 1 s to 2 s, wavers for half a second, fails to 3 s, then passes for two seconds and fails once.
    for (int i = 0; i <= 6 * 60; ++i) {
        const double t = i / kFps;
        const bool failing = (t >= 1 && t < 2) || (t >= 2.5 && t < 3) || i == 5 * 60;
        stretches.Add(failing ? fails : passes, t);
    }
    stretches.Close();
    const std::vector<FlashStretch> found = stretches.Take();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NEAR(found[0].start, 1.0, 1e-9);
    EXPECT_NEAR(found[0].end, 3.0 - 1 / kFps, 1e-9);
    EXPECT_NEAR(found[1].start, 5.0, 1e-9);
    EXPECT_NEAR(found[1].end, 5.0, 1e-9);
    EXPECT_TRUE(stretches.Take().empty()) << "what was taken is forgotten";
}

// A screen of `w` x `h` sRGB pixels, each from `pixel(x, y)`.
std::vector<uint8_t> Picture(int w, int h, const std::function<uint8_t(int, int)>& pixel) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t v = pixel(x, y);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    return rgba;
}

TEST(FlashDetectorImageTest, AWholeScreenTurningBlackAndWhiteFailsButFineDetailSwappingPlacesDoesNot) {
    FlashDetector whole(16, 9), detail(16, 9);
    bool wholeFailed = false, detailFailed = false;
    for (int i = 0; i <= 120; ++i) {
        const double t = i / kFps;
        const bool on = static_cast<long>(std::floor(t * 10)) % 2 == 0;  // 5 flashes a second
        wholeFailed |= whole.AddImage(Picture(160, 90, [&](int, int) { return on ? 255 : 0; }), 160, 90, t).fails();
        // A one-pixel checkerboard whose squares swap: every cell stays the same grey in linear light.
        detailFailed |= detail
                            .AddImage(Picture(160, 90, [&](int x, int y) { return ((x + y) % 2 == 0) == on ? 255 : 0; }),
                                      160, 90, t)
                            .fails();
    }
    EXPECT_TRUE(wholeFailed);
    EXPECT_FALSE(detailFailed);
}

TEST(FlashDetectorImageTest, AResetForgetsTheFlashesBeforeIt) {
    FlashDetector detector(4, 4);
    std::vector<LinearColor> cells(16);
    FlashVerdict last;
    for (int i = 0; i <= 60; ++i) {
        cells.assign(16, Square(kBlack, kWhite, 5)(i / kFps));
        last = detector.Add(cells, i / kFps);
    }
    ASSERT_TRUE(last.fails());
    detector.Reset();
    cells.assign(16, kBlack);
    EXPECT_FALSE(detector.Add(cells, 61 / kFps).fails());
    EXPECT_EQ(detector.Add(cells, 62 / kFps).flashes, 0);
}

}  // namespace
