/*
 * Exercises the screen rectangles, mask lookup, matte texture and immediate matte drawing of
 * FolioRenderer. The rectangle rules and the drawing calls are checked on a renderer standing
 * alone on the stack, called directly by the test. What the component finds or creates once it
 * runs is checked inside a scene, where the frames of a SceneRun drive it. The display size and
 * the static resolution scale outlive a test, so the fixture sets both again before each one.
 */
#include "folio/render/FolioRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../panels/TestScene.h"
#include "folio/core/FolioCore.h"
#include "folio/panels/FrameState.h"
#include "platform/render/ImmediateDraw.h"
#include "platform/render/Texture.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/system/Display.h"

using namespace Inkwell::Folio;
using platform::Rect;
using platform::Vector2;

namespace {

class FolioRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Display::Reset(1920, 1080);
        FolioCore::resolutionScale = 0.5f;
    }
};

TEST_F(FolioRendererTest, ScreenRectCoversTheScreenAndScalesByTheResolutionScale) {
    FolioRenderer r;
    r.CalculateScreenRect();
    EXPECT_EQ(r.screenRect, Rect(0, 0, 1920, 1080));
    // The size is divided by the scale: 1920 / 0.5 = 3840 and 1080 / 0.5 = 2160.
    EXPECT_EQ(r.scaledScreenRect, Rect(0, 0, 3840, 2160));
    EXPECT_EQ(r._maskSizeDelta, Vector2(0, 0));
    platform::Display::ReportScreenSize(800, 600);
    FolioCore::resolutionScale = 2.0f;
    r.CalculateScreenRect();
    EXPECT_EQ(r.screenRect, Rect(0, 0, 800, 600));
    EXPECT_EQ(r.scaledScreenRect, Rect(0, 0, 400, 300));
}

TEST_F(FolioRendererTest, AScaleThatIsNotPositiveLeavesTheScaledRectUnscaled) {
    // NaN needs its own case because every ordered comparison with it is false, so a check for
    // scale <= 0 alone would let it through.
    for (float s : {0.0f, -1.0f, std::nanf("")}) {
        FolioCore::resolutionScale = s;
        FolioRenderer r;
        r.CalculateScreenRect();
        EXPECT_EQ(r.scaledScreenRect, Rect(0, 0, 1920, 1080)) << s;
    }
}

TEST_F(FolioRendererTest, FindsTheMaskOfTheFirstCanvasAndKeepsItTheCanvasSize) {
    folio_test::SceneRun run([](platform::Scene& s) {
        s.CreateObject("Folio")->AddComponent<FolioRenderer>();
        platform::Object* canvas = s.CreateObject("Canvas");
        canvas->rect.emplace();
        platform::Object* mask = s.CreateObject("Mask", canvas);
        mask->rect.emplace();
        // The size delta starts away from zero, so that the zero expected below shows the renderer
        // wrote it.
        mask->rect->sizeDelta = {37, -5};
    });
    run.Frames(1);
    auto* r = run.scene().FindNamed("Folio")->GetComponent<FolioRenderer>();
    platform::Object* mask = run.scene().FindPath("Canvas/Mask");
    EXPECT_EQ(r->targetCanvas.get(), run.scene().FindNamed("Canvas"));
    EXPECT_EQ(r->mask(), mask);
    EXPECT_EQ(mask->rect->sizeDelta, Vector2(0, 0));
    EXPECT_EQ(r->screenRect, Rect(0, 0, 1920, 1080));
}

TEST_F(FolioRendererTest, WithoutACanvasOrMaskTheMaskIsSkipped) {
    folio_test::SceneRun run([](platform::Scene& s) {
        s.CreateObject("Folio")->AddComponent<FolioRenderer>();
        platform::Object* other = s.CreateObject("Other");
        s.CreateObject("Mask", other);  // not under a canvas
    });
    // The second frame starts with canvas and mask still absent, so the renderer has to cope with
    // that repeatedly and not just once.
    run.Frames(2);
    auto* r = run.scene().FindNamed("Folio")->GetComponent<FolioRenderer>();
    EXPECT_FALSE(r->targetCanvas);
    EXPECT_EQ(r->mask(), nullptr);
    EXPECT_EQ(r->screenRect, Rect(0, 0, 1920, 1080));
}

}  // namespace

namespace {

TEST_F(FolioRendererTest, TheMatteTextureIsOneOpaqueWhitePixel) {
    folio_test::SceneRun run([](platform::Scene& s) { s.CreateObject("Folio")->AddComponent<FolioRenderer>(); });
    run.Frames(1);
    auto* r = run.scene().FindNamed("Folio")->GetComponent<FolioRenderer>();
    ASSERT_TRUE(r->matteTexture);
    EXPECT_EQ(r->matteTexture->width(), 1);
    EXPECT_EQ(r->matteTexture->height(), 1);
    EXPECT_EQ(r->matteTexture->GetPixel(0, 0), platform::Color::White());
}

TEST_F(FolioRendererTest, ImmediateMattesSkipMissingStatesAndClearColours) {
    FolioRenderer r;
    FrameState clear, black;
    black.matteColor = {0, 0, 0, 1};
    const Rect area{10, 10, 100, 50};
    // A marker colour: the next three calls (a missing state, two clear states, a colour of alpha
    // 0) must leave it in place, which shows that they drew nothing.
    platform::ImmediateDraw::SetColor({0.25f, 0.25f, 0.25f, 1});
    r.RenderFrame(&clear, nullptr, area, 0.5f);
    r.RenderFrame(&clear, &clear, area, 0.5f);
    r.RenderFrame(area, {1, 0, 0, 0});
    EXPECT_EQ(platform::ImmediateDraw::color(), platform::Color(0.25f, 0.25f, 0.25f, 1));
    // Fading in from clear: the alpha follows the clamped progress.
    r.RenderFrame(&clear, &black, area, 0.25f);
    EXPECT_EQ(platform::ImmediateDraw::color(), platform::Color(0, 0, 0, 0.25f));
    // Progress 3 counts as 1, so the alpha stops at that of the target state.
    r.RenderFrame(&clear, &black, area, 3.0f);
    EXPECT_EQ(platform::ImmediateDraw::color(), platform::Color(0, 0, 0, 1));
    r.RenderSelection(area);
    EXPECT_EQ(platform::ImmediateDraw::color(), platform::Color::White());
}

}  // namespace
