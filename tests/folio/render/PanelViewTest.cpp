#include "folio/render/PanelView.h"

#include <gtest/gtest.h>

namespace Inkwell::Folio {
namespace {

using platform::Rect;

TEST(PanelViewRules, OnlyScreensNarrowerThanFourByThreeAreFramedPanelByPanel) {
    const struct {
        float w, h;
        bool wanted;
    } cases[] = {{1280, 720, false}, {3840, 2160, false}, {1024, 768, false}, {1023, 768, true},
                 {1080, 1920, true},  {1000, 1000, true},  {0, 0, false}};
    for (const auto& c : cases) EXPECT_EQ(WantsPanelView(c.w, c.h), c.wanted) << c.w << "x" << c.h;
}

TEST(PanelViewRules, TheFramedWindowFillsTheScreensWidthOrHeightAndSitsInItsMiddle) {
    const Rect phone{0, 0, 1080, 1920};
    const struct {
        Rect target;
        float scale;
        Rect shown;
    } cases[] = {
        {{0, 0, 1080, 608}, 1, {0, 656, 1080, 608}},          // the whole page: across, in the middle
        {{540, 304, 540, 304}, 2, {0, 656, 1080, 608}},       // a quarter of it, twice as large
        {{100, 0, 300, 600}, 3.2f, {60, 0, 960, 1920}},       // an upright window fills the height
    };
    for (const auto& c : cases) {
        const ViewTransform v = FrameOnScreen(c.target, phone);
        EXPECT_FLOAT_EQ(v.scale, c.scale);
        const Rect r = v.Apply(c.target);
        EXPECT_NEAR(r.x, c.shown.x, 1e-3);
        EXPECT_NEAR(r.y, c.shown.y, 1e-3);
        EXPECT_NEAR(r.width, c.shown.width, 1e-3);
        EXPECT_NEAR(r.height, c.shown.height, 1e-3);
    }
    // Nothing to frame leaves the page as it is.
    EXPECT_FLOAT_EQ(FrameOnScreen({0, 0, 0, 0}, phone).scale, 1);
}

TEST(PanelViewRules, TheUprightPageIsAsWideAsTheScreenAndSixteenByNine) {
    const Rect page = PageForScreen(1080, 1920);
    EXPECT_EQ(page, Rect(0, 0, 1080, 608));
}

}  // namespace
}  // namespace Inkwell::Folio
