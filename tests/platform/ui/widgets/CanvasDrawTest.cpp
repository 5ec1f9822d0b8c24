// Canvases drawn through the real GL device headless and read back: where graphics, text, masks,
// shadows and fades put their pixels, and that a still canvas rebuilds nothing.
#include "../UiTestKit.h"
#include "platform/core/FrameDemand.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/layout/CanvasScaler.h"
#include "platform/ui/layout/RectLayout.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Image.h"
#include "platform/ui/widgets/RawImage.h"
#include "platform/ui/widgets/RectMask.h"
#include "platform/ui/widgets/Shadow.h"

using namespace platform;
using render_test::Near;
using render_test::Pixel;
using ui_test::RectChild;

namespace {

// Fixture for the tests below. They build a scene in the callback given to Run, then check pixels
// with At, count them with Lit, or ask the widgets themselves. Coordinates are screen pixels with
// y growing upwards, so a rectangle's x and y name its lower left corner.
class CanvasDrawTest : public ui_test::UiTest {
protected:
    // A 200 x 100 canvas over a black screen.
    Object* MakeCanvas(Scene& s, int sortingOrder = 0) {
        // The sorting order goes into the name, so two canvases in one scene get different names,
        // such as "Canvas5" and "Canvas-1".
        Object* o = s.CreateObject("Canvas" + std::to_string(sortingOrder));
        o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return o;
    }
    Image* Box(Scene& s, Object* parent, const std::string& name, Rect r, Color c) {
        // Both anchors and the pivot sit at the parent's lower left corner, so r reads as a plain
        // offset and size within the parent. On an unscaled root canvas that is the same as screen
        // pixels.
        Object* o = RectChild(s, parent, name, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height}, {0, 0});
        auto* img = o->AddComponent<Image>();
        img->color = c;
        return img;
    }
    // Pixels in [x0, x1) x [y0, y1) brighter than the background.
    int Lit(int x0, int y0, int x1, int y1) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        // A failed read gives -1, which no real count can equal; returning 0 would let the "draws
        // nothing" checks pass without a picture.
        if (!Graphics::ReadScreen(px, w, h)) return -1;
        int n = 0;
        // The range is cut to the screen, so callers may pass bounds beyond it. Only the first of
        // a pixel's four bytes, red, is compared: white and red count as lit, pure green or blue
        // does not. The threshold of 60 leaves out faint edge pixels.
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x)
                if (px[(static_cast<size_t>(y) * w + x) * 4] > 60) ++n;
        return n;
    }
};

}  // namespace

TEST_F(CanvasDrawTest, ImagesFillTheirRectanglesInSiblingOrder) {
    Run([&](Scene& s) {
        ui_test::AddBackground(s, Color::Black());
        Object* c = MakeCanvas(s);
        // Red covers x 20 to 80 and y 20 to 60, green x 50 to 110 and y 30 to 70. The point (60,
        // 40) lies in both and so tells the order, (105, 65) lies in green alone, and (19, 30) is
        // one pixel left of red.
        Box(s, c, "Red", {20, 20, 60, 40}, {1, 0, 0, 1});
        Box(s, c, "Green", {50, 30, 60, 40}, {0, 1, 0, 1});  // later sibling: on top
    }, 2);
    EXPECT_TRUE(Near(At(30, 30), 255, 0, 0)) << At(30, 30);
    EXPECT_TRUE(Near(At(60, 40), 0, 255, 0)) << "the later sibling draws over " << At(60, 40);
    EXPECT_TRUE(Near(At(105, 65), 0, 255, 0));
    EXPECT_TRUE(Near(At(115, 40), 0, 0, 0)) << "nothing outside " << At(115, 40);
    EXPECT_TRUE(Near(At(19, 30), 0, 0, 0));
}

TEST_F(CanvasDrawTest, TextGlyphsLieWhereTheRectangleSays) {
    Text* text = nullptr;
    Run([&](Scene& s) {
        ui_test::AddBackground(s, Color::Black());
        Object* c = MakeCanvas(s);
        // The label spans x 110 to 190 and y 20 to 80, the same bounds that are given to Lit
        // below.
        Object* o = RectChild(s, c, "Label", {0, 0}, {0, 0}, {110, 20}, {80, 60}, {0, 0});
        text = o->AddComponent<Text>();
        // The word is its own mirror image, so centring it must put about equal ink on both sides
        // of x = 150.
        text->text = "HIH";
        text->font = "DejaVu Sans";
        text->fontSize = 30;
        text->color = Color::White();
        text->alignment = TextAnchor::MiddleCenter;
    }, 2);
    const int inside = Lit(110, 20, 190, 80);
    EXPECT_GT(inside, 150) << "glyph pixels inside the rectangle";
    // The whole screen holding the same count as the rectangle proves that no glyph pixel fell
    // outside, without a look at the surroundings one by one.
    EXPECT_EQ(Lit(0, 0, 200, 100), inside) << "and none outside it";
    // Centred: as much ink left of the middle as right of it, within a glyph's stroke.
    const int left = Lit(110, 20, 150, 80), right = Lit(150, 20, 190, 80);
    // The tolerance follows the ink: with 500 lit pixels the halves may differ by 100.
    EXPECT_NEAR(left, right, inside / 5);

    text->SetText("");
    Frames(1);
    EXPECT_EQ(Lit(0, 0, 200, 100), 0) << "an empty text draws nothing";
}

TEST_F(CanvasDrawTest, MaskClipsChildrenToItsRectangle) {
    Run([&](Scene& s) {
        ui_test::AddBackground(s, Color::Black());
        Object* c = MakeCanvas(s);
        // The viewport covers x 50 to 150 and y 25 to 75. Its child starts at (50 - 40, 25 - 20) =
        // (10, 5) and is 300 wide and high, so it would spill over on all four sides if it were
        // not clipped.
        Object* viewport = RectChild(s, c, "Viewport", {0, 0}, {0, 0}, {50, 25}, {100, 50}, {0, 0});
        viewport->AddComponent<RectMask>();
        Object* inner = RectChild(s, viewport, "Inner", {0, 0}, {0, 0}, {-40, -20}, {300, 300}, {0, 0});
        inner->AddComponent<Image>()->color = {1, 1, 1, 1};
        // A second mask inside the first clips to the overlap of both.
        Object* nested = RectChild(s, viewport, "Nested", {0, 0}, {0, 0}, {80, 10}, {60, 60}, {0, 0});
        nested->AddComponent<RectMask>();
        Object* deep = RectChild(s, nested, "Deep", {0, 0}, {0, 0}, {-100, -100}, {400, 400}, {0, 0});
        deep->AddComponent<Image>()->color = {1, 0, 0, 1};
    }, 2);
    // The red overlap counts as lit just like the white around it, so the two together must give
    // all 5000 pixels.
    EXPECT_EQ(Lit(50, 25, 150, 75), 100 * 50) << "the whole viewport is covered";
    EXPECT_EQ(Lit(0, 0, 200, 100), 100 * 50) << "and nothing beyond it";
    EXPECT_TRUE(Near(At(140, 40), 255, 0, 0)) << "the nested mask's child inside both " << At(140, 40);
    // The point is inside the nested mask, which reaches up to y = 95, but above the viewport's
    // top at 75. It would be red if the inner mask replaced the outer one instead of narrowing it.
    EXPECT_TRUE(Near(At(140, 80), 0, 0, 0)) << "outside the outer mask " << At(140, 80);
    EXPECT_TRUE(Near(At(125, 30), 255, 255, 255)) << "left of the nested mask " << At(125, 30);
}

TEST_F(CanvasDrawTest, ShadowDrawsTheMeshAgainOffsetBeneath) {
    Run([&](Scene& s) {
        ui_test::AddBackground(s, Color::Black());
        Object* c = MakeCanvas(s);
        Image* img = Box(s, c, "Box", {40, 40, 40, 40}, {1, 1, 1, 1});
        auto* shadow = img->object().AddComponent<Shadow>();
        shadow->effectColor = {1, 0, 0, 1};
        // The box covers 40 to 80 on both axes, which puts the shadow at x 50 to 90 and y 30 to
        // 70. At (60, 60) both lie, and white there shows that the shadow is beneath.
        shadow->effectDistance = {10, -10};
    }, 2);
    EXPECT_TRUE(Near(At(60, 60), 255, 255, 255)) << "the graphic on top " << At(60, 60);
    EXPECT_TRUE(Near(At(85, 35), 255, 0, 0)) << "the shadow, 10 px right and down " << At(85, 35);
    // A shadow offset the opposite way would cover x 30 to 70 and y 50 to 90 and light this point.
    EXPECT_TRUE(Near(At(35, 85), 0, 0, 0));
}

TEST_F(CanvasDrawTest, HigherSortingOrderDrawsOnTopAndScalersScale) {
    Run([&](Scene& s) {
        ui_test::AddBackground(s, Color::Black());
        // The canvas meant to end on top is created first, so drawing in order of creation would
        // hide it and fail the checks.
        Object* top = MakeCanvas(s, 5);
        Box(s, top, "Top", {0, 0, 50, 50}, {0, 0, 1, 1});
        Object* bottom = MakeCanvas(s, -1);
        Box(s, bottom, "Bottom", {0, 0, 100, 100}, {1, 1, 0, 1});
        auto* scaler = bottom->AddComponent<CanvasScaler>();
        // The scale is 200 / 400 = 0.5, which turns the 100 unit box into 50 pixels. It then lies
        // exactly under the blue one, and unscaled yellow would show at (10, 52).
        scaler->referenceResolution = {400, 200};  // the screen is half of it: everything at half size
    }, 2);
    EXPECT_TRUE(Near(At(25, 25), 0, 0, 255)) << "the later canvas in scene order but higher order on top";
    EXPECT_TRUE(Near(At(45, 45), 0, 0, 255));
    EXPECT_TRUE(Near(At(49, 10), 0, 0, 255));
    EXPECT_TRUE(Near(At(10, 52), 0, 0, 0)) << "the scaled box is 50 px, under the top one " << At(10, 52);
}

// Menus fade while the time scale is 0: a real-time fade moves on, a scaled one stands still.
TEST_F(CanvasDrawTest, RealTimeCrossFadeProgressesAtTimeScaleZero) {
    Image *real = nullptr, *scaled = nullptr;
    Run([&](Scene& s) {
        ui_test::AddBackground(s, Color::Black());
        Object* c = MakeCanvas(s);
        real = Box(s, c, "Real", {0, 0, 100, 100}, Color::White());
        scaled = Box(s, c, "Scaled", {100, 0, 100, 100}, Color::White());
    }, 1);
    // Time is stopped once the scene is up and before the fades begin, so the two fades differ in
    // nothing but ignoreTimeScale.
    Time::timeScale = 0;
    real->CrossFadeAlpha(0, 0.5f, /*ignoreTimeScale=*/true);
    scaled->CrossFadeAlpha(0, 0.5f, /*ignoreTimeScale=*/false);
    Frames(15);  // a quarter of a second of real time
    // Fifteen frames of 1/60 s are 0.25 s of a 0.5 s fade, so alpha is near 0.5. One frame moves
    // it by about 0.033, and the tolerance allows slightly more than that.
    EXPECT_NEAR(real->fadeAlpha(), 0.5f, 0.04f);
    EXPECT_TRUE(real->crossFading());
    EXPECT_EQ(scaled->fadeAlpha(), 1.0f);
    // Half transparent white over black gives 0.5 * 255, about 128.
    EXPECT_NEAR(At(50, 50).r, 128, 12) << "half faded on screen";
    EXPECT_TRUE(Near(At(150, 50), 255, 255, 255));
    // This makes 35 frames, about 0.58 s and past the fade's end. Alpha must then rest at exactly
    // 0, not run below it, and the fade must report itself finished.
    Frames(20);
    EXPECT_EQ(real->fadeAlpha(), 0.0f);
    EXPECT_FALSE(real->crossFading());
    EXPECT_TRUE(Near(At(50, 50), 0, 0, 0));
    // The time scale is static and outlives the scene. The EXPECT checks above carry on after a
    // failure, so this line is reached in that case too.
    Time::timeScale = 1;
}

TEST_F(CanvasDrawTest, AStillCanvasRebuildsNothingUntilSomethingChanges) {
    Text* text = nullptr;
    Image* img = nullptr;
    Canvas* canvas = nullptr;
    Run([&](Scene& s) {
        ui_test::AddBackground(s, Color::Black());
        Object* c = MakeCanvas(s);
        canvas = c->GetComponent<Canvas>();
        img = Box(s, c, "Box", {10, 10, 30, 30}, Color::White());
        Object* o = RectChild(s, c, "Label", {0, 0}, {0, 0}, {50, 10}, {140, 40}, {0, 0});
        text = o->AddComponent<Text>();
        text->text = "still";
    }, 3);
    // The first frames build the meshes and batches, so the counters are taken after them and
    // later checks compare against these values, not against zero.
    const long textBuilds = text->rebuildCount(), imageBuilds = img->rebuildCount();
    const long batches = Canvas::batchRebuilds();
    // Several frames are tried, so a rebuild that happens only every second or third frame is
    // noticed as well. Refresh returning false means that the canvas found nothing to update.
    for (int i = 0; i < 5; ++i) {
        FrameDemand::Clear();
        Frames(1);
        EXPECT_FALSE(canvas->Refresh());
    }
    EXPECT_EQ(text->rebuildCount(), textBuilds);
    EXPECT_EQ(img->rebuildCount(), imageBuilds);
    EXPECT_EQ(Canvas::batchRebuilds(), batches);

    // A field written directly is found by the canvas's check and asks for a redraw.
    FrameDemand::Clear();
    // The field is assigned without SetText, so no setter can announce the change; the canvas has
    // to find it by comparing.
    text->text = "moved";
    EXPECT_TRUE(Canvas::RefreshAll());
    EXPECT_TRUE(FrameDemand::redrawRequested());
    EXPECT_EQ(text->rebuildCount(), textBuilds + 1);
    EXPECT_EQ(img->rebuildCount(), imageBuilds) << "only the changed graphic is rebuilt";
    // Moving a rectangle re-batches without rebuilding the mesh.
    img->object().rect->anchoredPosition.x += 5;
    // A true result together with an unchanged image count below tells that the canvas noticed the
    // move and still kept the mesh.
    EXPECT_TRUE(Canvas::RefreshAll());
    EXPECT_EQ(img->rebuildCount(), imageBuilds);
    Frames(1);
    // The box covered x 10 to 40 and now covers 15 to 45, so x = 42 is lit only if the move
    // reached the screen.
    EXPECT_TRUE(Near(At(42, 20), 255, 255, 255)) << At(42, 20);
}

TEST_F(CanvasDrawTest, ZeroAndAbsurdRectanglesDrawNothingAndDoNotCrash) {
    Run([&](Scene& s) {
        ui_test::AddBackground(s, Color::Black());
        Object* c = MakeCanvas(s);
        Box(s, c, "Zero", {10, 10, 0, 0}, Color::White());
        // Taken without regard to its sign, this size would fill the area from -40 to 10, part of
        // which the count below would see.
        Box(s, c, "Negative", {10, 10, -50, -50}, Color::White());
        Image* nan = Box(s, c, "NaN", {10, 10, 20, 20}, Color::White());
        // The size is set behind the helper's back to a width that is not a number and a height
        // far beyond any screen, both of which must be caught before they become vertices.
        nan->object().rect->sizeDelta = {std::nanf(""), 1e30f};
        Object* o = RectChild(s, c, "Tiny", {0, 0}, {0, 0}, {0, 0}, {1, 1}, {0, 0});
        auto* t = o->AddComponent<Text>();
        // A very long text in enormous type inside a 1 x 1 rectangle strains the layout and the
        // glyph handling at once.
        t->text = std::string(100000, 'x');
        t->fontSize = 10000;
    }, 2);
    // Counting starts at (2, 2), which leaves out the corner where the 1 x 1 label itself lies.
    EXPECT_EQ(Lit(2, 2, 200, 100), 0);
}

// A canvas seen through a camera covers that camera's viewport: its stretched children fill it alone, and
// point tests go by the same rectangles.
TEST_F(CanvasDrawTest, ACameraCanvasCoversTheCamerasViewport) {
    Image* fill = nullptr;
    Run([&](Scene& s) {
        ui_test::AddBackground(s, Color::Black());
        Object* camObject = s.CreateObject("Foreground Camera");
        auto* cam = camObject->AddComponent<Camera>();
        // The camera clears nothing, so what lies outside the canvas's graphic stays as the
        // background left it.
        cam->clearFlags = CameraClearFlags::Nothing;
        cam->SetPixelRect({100, 0, 100, 100});
        Object* c = MakeCanvas(s);
        auto* canvas = c->GetComponent<Canvas>();
        canvas->renderMode = RenderMode::ScreenSpaceCamera;
        canvas->worldCamera.reset(cam);
        // With anchors at opposite corners and no size of its own, the child is exactly as large
        // as the canvas. Its lit area therefore shows which rectangle the canvas took: the right
        // half, not the whole screen.
        Object* o = RectChild(s, c, "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        fill = o->AddComponent<Image>();
    }, 2);
    EXPECT_EQ(Lit(100, 0, 200, 100), 100 * 100);
    EXPECT_EQ(Lit(0, 0, 100, 100), 0);
    // The point test needs the camera the canvas is seen through. (150, 50) and (50, 50) are the
    // middles of the two halves, so a test against the full screen would wrongly accept both.
    const Camera* cam = fill->canvas()->eventCamera();
    EXPECT_TRUE(RectangleContainsScreenPoint(fill->object(), {150, 50}, cam));
    EXPECT_FALSE(RectangleContainsScreenPoint(fill->object(), {50, 50}, cam));
}

TEST_F(CanvasDrawTest, RawImagesShowTheirUvRectAndImagesCanKeepTheirAspect) {
    // Left half red, right half blue.
    auto halves = std::make_shared<Texture>(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) halves->SetPixel(x, y, x < 2 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
    // Point filtering keeps the seam between red and blue sharp, so the samples give pure colours.
    halves->filterMode = FilterMode::Point;
    halves->Apply();
    Run([&](Scene& s) {
        ui_test::AddBackground(s, Color::Black());
        Object* c = MakeCanvas(s);
        Object* raw = RectChild(s, c, "Raw", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
        auto* r = raw->AddComponent<RawImage>();
        r->SetTexture(halves);
        // The rectangle is x, y, width and height in texture fractions: u runs from 0.5 to 1
        // across the image, so blue is expected near both its left and its right edge.
        r->uvRect = {0.5f, 0, 0.5f, 1};  // only the blue half
        Image* img = Box(s, c, "Kept", {100, 0, 100, 100}, Color::White());
        img->SetSprite(halves);  // 2:1 in a square: 100 x 50, centred
        // The picture keeps the full width of 100 and gets a height of 100 / 2 = 50, centred at y
        // 25 to 75. That is why y = 80 and y = 20 must be black.
        img->preserveAspect = true;
    }, 2);
    EXPECT_TRUE(Near(At(10, 50), 0, 0, 255)) << At(10, 50);
    EXPECT_TRUE(Near(At(90, 50), 0, 0, 255)) << At(90, 50);
    EXPECT_TRUE(Near(At(110, 50), 255, 0, 0)) << At(110, 50);
    EXPECT_TRUE(Near(At(190, 50), 0, 0, 255)) << At(190, 50);
    EXPECT_TRUE(Near(At(150, 80), 0, 0, 0)) << "above the kept aspect " << At(150, 80);
    EXPECT_TRUE(Near(At(150, 20), 0, 0, 0)) << "below it " << At(150, 20);
}

TEST_F(CanvasDrawTest, SlicedImagesKeepTheirCornersAndStretchTheMiddle) {
    // 8 x 8: a 2 px red frame around green.
    auto frame = std::make_shared<Texture>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            frame->SetPixel(x, y, x < 2 || y < 2 || x >= 6 || y >= 6 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
    frame->filterMode = FilterMode::Point;
    frame->Apply();
    Run([&](Scene& s) {
        ui_test::AddBackground(s, Color::Black());
        Object* c = MakeCanvas(s);
        Image* img = Box(s, c, "Frame", {20, 10, 160, 80}, Color::White());
        img->SetSprite(frame);
        img->imageType = ImageType::Sliced;
        // The box covers x 20 to 180 and y 10 to 90. With the border kept at 2 pixels, green runs
        // from x = 22 to 177 and the top edge is y 88 and 89. Plain stretching would make a texel
        // 20 pixels wide and the red edge 40, so (22, 50) would be red.
        img->border = {2, 2, 2, 2};
    }, 2);
    EXPECT_TRUE(Near(At(20, 10), 255, 0, 0)) << At(20, 10);
    EXPECT_TRUE(Near(At(21, 50), 255, 0, 0)) << "the left edge stays 2 px " << At(21, 50);
    EXPECT_TRUE(Near(At(22, 50), 0, 255, 0)) << At(22, 50);
    EXPECT_TRUE(Near(At(177, 50), 0, 255, 0)) << At(177, 50);
    EXPECT_TRUE(Near(At(178, 50), 255, 0, 0)) << At(178, 50);
    EXPECT_TRUE(Near(At(100, 88), 255, 0, 0)) << "the top edge " << At(100, 88);
    EXPECT_TRUE(Near(At(100, 87), 0, 255, 0)) << At(100, 87);
}

// A canvas inside another keeps the place its parent lays out and draws in its own sorting order.
TEST_F(CanvasDrawTest, ANestedCanvasIsLaidOutByItsParentAndSortedOnItsOwn) {
    Run([&](Scene& s) {
        ui_test::AddBackground(s, Color::Black());
        Object* outer = MakeCanvas(s, 0);
        Object* popup = RectChild(s, outer, "Popup", {0, 0}, {0, 0}, {20, 20}, {40, 40}, {0, 0});
        // The popup covers 20 to 60 on both axes and the blue box 30 to 90. As an ordinary earlier
        // sibling the popup would be hidden at (40, 40); its own sorting order lifts it. Were it
        // sized like a root canvas, red would also reach (70, 20).
        popup->AddComponent<Canvas>()->sortingOrder = 10;
        popup->AddComponent<Image>()->color = {1, 0, 0, 1};
        Box(s, outer, "Later", {30, 30, 60, 60}, {0, 0, 1, 1});  // a later sibling, but the popup sorts above
    }, 2);
    EXPECT_TRUE(Near(At(40, 40), 255, 0, 0)) << "the nested canvas draws over its parent " << At(40, 40);
    EXPECT_TRUE(Near(At(80, 80), 0, 0, 255)) << At(80, 80);
    EXPECT_TRUE(Near(At(70, 20), 0, 0, 0)) << "and only where its parent placed it " << At(70, 20);
}

TEST_F(CanvasDrawTest, OnlyAGraphicPaintingTheWholeScreenOpaquelyLeavesTheCamerasOut) {
    // A camera's red sprite under a canvas: it is drawn unless a graphic wholly hides it.
    struct Case {
        const char* what;
        Rect rect;  // the cover, in screen pixels
        float alpha;
        bool masked;  // inside a mask over half the screen
        bool covers;
    };
    // Each row that must not cover fails by a single condition: alpha just under 1, one column of
    // pixels left open, or a mask that cuts an otherwise full cover.
    const Case cases[] = {
        {"the whole screen, opaque", {0, 0, 200, 100}, 1.0f, false, true},
        {"larger than the screen", {-10, -10, 220, 120}, 1.0f, false, true},
        {"nearly opaque", {0, 0, 200, 100}, 0.99f, false, false},
        {"a pixel short", {0, 0, 199, 100}, 1.0f, false, false},
        {"clipped to half", {0, 0, 200, 100}, 1.0f, true, false},
    };
    for (const Case& c : cases) {
        Run([&](Scene& s) {
            ui_test::AddBackground(s, Color::Black());
            Object* layer = s.CreateObject("Layer");
            layer->transform.localPosition = {0, 0, 10};
            // The sprite is much larger than the screen, so it is in view and costs a draw
            // whenever the cameras are drawn.
            layer->AddComponent<SpriteRenderer>()->SetTexture(render_test::Solid(400, 400, {1, 0, 0, 1}));
            Object* canvas = MakeCanvas(s);
            Object* parent = canvas;
            if (c.masked) {
                parent = RectChild(s, canvas, "Mask", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
                parent->AddComponent<RectMask>();
            }
            Box(s, parent, "Cover", c.rect, {0, 1, 0, c.alpha});
        }, 2);
        EXPECT_EQ(Canvas::AnyCoversScreen(), c.covers) << c.what;
        // The draw counter keeps running, so the test takes the difference over one frame.
        const long draws = Graphics::device()->stats.draws;
        // Nothing has changed since the scene was built, so a redraw is asked for explicitly
        // before the frame that is counted.
        FrameDemand::Redraw();
        Frames(1);
        // The canvas is one draw; the sprite another, when the cameras draw.
        EXPECT_EQ(Graphics::device()->stats.draws - draws, c.covers ? 1 : 2) << c.what;
        if (c.covers) {
            EXPECT_TRUE(Near(At(100, 50), 0, 255, 0)) << c.what << " " << At(100, 50);
        }
        // Whether a canvas covers the screen is asked of the class, not of one canvas, so this
        // row's scene has to go before the next row is built.
        SceneManager::UnloadAll();
    }
}
