// Immediate-mode mattes and the selection outline of the renderer hub, drawn headless and read back.
#include "../../platform/render/RenderTestKit.h"
#include "folio/panels/FrameState.h"
#include "folio/render/FolioRenderer.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ImmediateDraw.h"

using namespace platform;
using namespace render_test;
using Inkwell::Folio::FolioRenderer;
using Inkwell::Folio::FrameState;

// SetUp leaves a white screen behind, and the tests then draw straight onto it with a renderer
// that belongs to no scene. At() counts y from the bottom.
class RenderFrameTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Run([](Scene& s) { s.CreateObject("Background")->AddComponent<Camera>()->backgroundColor = {1, 1, 1, 1}; });
    }
    Object host{"Folio"};
    FolioRenderer* renderer = host.AddComponent<FolioRenderer>();
};

TEST_F(RenderFrameTest, OneColourMattePaintsTheRectangleGivenFromTheBottomLeft) {
    // Covers y 10 to 39 counted from the bottom, so row 38 is red and row 42 white.
    renderer->RenderFrame(Rect(10, 10, 20, 30), Color(1, 0, 0, 1));
    EXPECT_TRUE(Near(At(15, 15), 255, 0, 0)) << At(15, 15);
    EXPECT_TRUE(Near(At(15, 38), 255, 0, 0)) << At(15, 38);
    EXPECT_TRUE(Near(At(15, 42), 255, 255, 255)) << At(15, 42);
    EXPECT_TRUE(Near(At(5, 5), 255, 255, 255));
}

TEST_F(RenderFrameTest, TwoStateMatteFadesByClampedProgress) {
    FrameState clear, black;
    black.matteColor = {0, 0, 0, 1};
    struct Case {
        float progress;
        // Black at alpha 0.5 over white leaves about 128; progress 2 is clamped to 1 and gives
        // full black, 0.
        int expected;
    } cases[] = {{0.5f, 128}, {2.0f, 0}};
    for (const Case& c : cases) {
        Frames(1);  // a fresh white screen
        renderer->RenderFrame(&clear, &black, Rect(0, 0, 50, 50), c.progress);
        EXPECT_TRUE(Near(At(25, 25), c.expected, c.expected, c.expected)) << c.progress << " " << At(25, 25);
    }
    Frames(1);
    renderer->RenderFrame(&clear, &clear, Rect(0, 0, 50, 50), 1);  // fully clear: nothing
    // A missing state draws nothing, even though the other one is opaque black at full progress.
    renderer->RenderFrame(nullptr, &black, Rect(0, 0, 50, 50), 1);
    EXPECT_TRUE(Near(At(25, 25), 255, 255, 255));
}

TEST_F(RenderFrameTest, SelectionOutlineIsOneGreyPixelInsideTheRectangle) {
    renderer->RenderSelection(Rect(10, 10, 20, 20));  // top-left origin: rows 10..29 from the top
    // RenderSelection counts from the top, unlike the one-colour matte, while pixels are read from
    // the bottom. On a screen 100 high, row 10 becomes 89 and row 29 becomes 70; row 80 used below
    // lies between them.
    const int top = 100 - 1 - 10, bottom = 100 - 1 - 29;
    EXPECT_TRUE(Near(At(15, top), 128, 128, 128)) << At(15, top);
    EXPECT_TRUE(Near(At(15, bottom), 128, 128, 128)) << At(15, bottom);
    EXPECT_TRUE(Near(At(10, 80), 128, 128, 128)) << At(10, 80);
    // The last column is 10 + 20 - 1 = 29, so the outline stays inside the rectangle.
    EXPECT_TRUE(Near(At(29, 80), 128, 128, 128)) << At(29, 80);
    EXPECT_TRUE(Near(At(20, 80), 255, 255, 255)) << At(20, 80);
    EXPECT_TRUE(Near(At(9, 80), 255, 255, 255));
    EXPECT_TRUE(SameColor(ImmediateDraw::color(), Color(1, 1, 1, 1)));
}
