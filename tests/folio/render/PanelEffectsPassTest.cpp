// The drawing half of the panel pass, on a camera rendered headless through GL.
#include "../../platform/render/RenderTestKit.h"
#include "folio/core/FolioCore.h"
#include "folio/render/FolioRenderer.h"
#include "folio/render/PanelEffects.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;
using namespace render_test;
using namespace Inkwell::Folio;

class PanelEffectsPassTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Shader::SetSearchRoot(FOLIO_SOURCE_DIR "/content");
    }
    void TearDown() override {
        RenderTest::TearDown();
    }
    // A panel camera over a half-white, half-blue layer, with or without the pass.
    PanelEffects* Build(Scene& s, bool withPass) {
        Object* cam = s.CreateObject("Panel 1");
        cam->transform.localPosition = {0, 0, -5};
        auto* c = cam->AddComponent<Camera>();
        c->SetPixelRect({40, 20, 120, 60});
        Object* layer = s.CreateObject("Layer");
        auto t = std::make_shared<Texture>(200, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) t->SetPixel(x, y, x < 100 ? Color(1, 1, 1, 1) : Color(0.2f, 0.3f, 0.9f, 1));
        layer->AddComponent<SpriteRenderer>()->SetTexture(t);
        return withPass ? cam->AddComponent<PanelEffects>() : nullptr;
    }
    std::vector<uint8_t> Screen() {
        std::vector<uint8_t> px;
        int w, h;
        Graphics::ReadScreen(px, w, h);
        return px;
    }
};

TEST_F(PanelEffectsPassTest, OpaqueBlackMatteAndBorderRenderExactlyAsWithoutThePass) {
    Run([&](Scene& s) { Build(s, false); });
    const auto without = Screen();
    // The first scene has to go before the second is built, or both panel cameras could draw and
    // the comparison would mean nothing. Its pixels are already copied.
    SceneManager::UnloadAll();
    PanelEffects* fx = nullptr;
    Run([&](Scene& s) { fx = Build(s, true); }, 0);
    Frames(1);
    // Opaque black counts as no effect: the matte leaves the picture as it is instead of blacking
    // it out, and the 5 wide border leaves no trace either.
    fx->matteColor = Color::Black();
    fx->borderColor = Color::Black();
    fx->border.SetSize(5);
    Frames(1);
    EXPECT_EQ(Screen(), without);
}

TEST_F(PanelEffectsPassTest, MatteTintsByItsAlphaAndTheBorderSitsInsideTheWindow) {
    PanelEffects* fx = nullptr;
    Run([&](Scene& s) { fx = Build(s, true); }, 0);
    Frames(1);
    // At alpha 0.5 the layer and the matte are mixed half and half: white (255, 255, 255) with red
    // (255, 0, 0) gives (255, 128, 128).
    fx->matteColor = {1, 0, 0, 0.5f};
    fx->borderColor = {0, 1, 0, 1};
    // The order is top, right, bottom, left. Widths count inward from the window edge: left fills
    // x 40 to 47, right 156 to 159, bottom y 20 to 25, top 78 and 79.
    fx->border = Border(2, 4, 6, 8);
    Frames(1);
    // Window (40, 20, 120, 60); the white half of the layer at the window's centre left.
    EXPECT_TRUE(Near(At(90, 50), 255, 128, 128)) << At(90, 50);
    EXPECT_TRUE(Near(At(40, 50), 0, 255, 0)) << At(40, 50);    // left border, 8 wide
    EXPECT_TRUE(Near(At(47, 50), 0, 255, 0)) << At(47, 50);
    EXPECT_FALSE(Near(At(48, 50), 0, 255, 0)) << At(48, 50);
    EXPECT_TRUE(Near(At(156, 50), 0, 255, 0)) << At(156, 50);  // right, 4 wide
    EXPECT_FALSE(Near(At(155, 50), 0, 255, 0)) << At(155, 50);
    EXPECT_TRUE(Near(At(90, 25), 0, 255, 0)) << At(90, 25);    // bottom, 6 wide
    EXPECT_FALSE(Near(At(90, 26), 0, 255, 0)) << At(90, 26);
    EXPECT_TRUE(Near(At(90, 78), 0, 255, 0)) << At(90, 78);    // top, 2 wide
    EXPECT_FALSE(Near(At(90, 77), 0, 255, 0)) << At(90, 77);
    EXPECT_TRUE(Near(At(20, 50), 0, 0, 0)) << At(20, 50);      // outside the window: untouched
    // Without a renderer the screen values keep the shader's defaults (an unbounded comic area).
    EXPECT_FLOAT_EQ(fx->_material->GetFloat("_ScreenLeft"), -1000000);
    EXPECT_FLOAT_EQ(fx->_material->GetFloat("_OffsetLeft"), 40);
    // Measured down from the top of the screen: the window's upper edge is 20 + 60 = 80, and 100 -
    // 80 = 20.
    EXPECT_FLOAT_EQ(fx->_material->GetFloat("_OffsetTopInverted"), 100 - 80);
}

TEST_F(PanelEffectsPassTest, SidesAtTheComicAreaEdgeGetNoBorder) {
    PanelEffects* fx = nullptr;
    Object host("Folio");
    auto* renderer = host.AddComponent<FolioRenderer>();
    renderer->screenRect = {0, 0, 200, 100};
    FolioCore::folioRenderer.reset(renderer);
    Run([&](Scene& s) {
        fx = Build(s, true);
        // The window runs from x -30 to 89, so the comic area's edge at 0 cuts its left side,
        // which gets no border. The right side at 87 to 89 and the bottom at 20 to 22 keep theirs.
        s.FindNamed("Panel 1")->GetComponent<Camera>()->SetPixelRect({-30, 20, 120, 60});  // cut on the left
    }, 0);
    Frames(1);
    fx->matteColor = {0, 0, 0, 0};
    fx->borderColor = {0, 1, 0, 1};
    fx->border.SetSize(3);
    Frames(1);
    EXPECT_FALSE(Near(At(1, 50), 0, 255, 0)) << At(1, 50);
    EXPECT_TRUE(Near(At(88, 50), 0, 255, 0)) << At(88, 50);
    EXPECT_TRUE(Near(At(40, 21), 0, 255, 0)) << At(40, 21);
    EXPECT_FLOAT_EQ(fx->_material->GetFloat("_ScreenRight"), 200);
    // host is destroyed when the body ends, before TearDown runs, so the static reference to its
    // renderer is cleared here.
    FolioCore::folioRenderer.reset();
}

// Without a matte the border is painted over the camera's picture in place: each border pixel is
// blended once, corners included, and the picture inside is the camera's own.
TEST_F(PanelEffectsPassTest, TranslucentBorderWithoutMatteBlendsOnceEverywhere) {
    PanelEffects* fx = nullptr;
    Run([&](Scene& s) { fx = Build(s, true); }, 0);
    Frames(1);
    fx->matteColor = {0, 0, 0, 0};
    fx->borderColor = {0, 1, 0, 0};
    fx->border = Border(2, 4, 6, 8);
    Frames(1);
    struct Case {
        int x, y;
        bool border;
    };
    // Window (40, 20, 120, 60): left 8, right 4, bottom 6, top 2 wide.
    const Case cases[] = {{40, 20, true},  {47, 25, true},  {40, 79, true},  {47, 78, true},  {159, 20, true},
                          {156, 79, true}, {90, 20, true},  {90, 79, true},  {100, 50, false}, {48, 50, false},
                          {90, 26, false}, {155, 50, false}, {90, 77, false}};
    std::vector<Pixel> picture;
    for (const Case& c : cases) picture.push_back(At(c.x, c.y));
    fx->borderColor = {0, 1, 0, 0.5f};
    Frames(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Pixel& p = picture[i];
        const Pixel want = c.border ? Pixel{(p.r + 1) / 2, (p.g + 256) / 2, (p.b + 1) / 2, p.a} : p;
        EXPECT_TRUE(Near(At(c.x, c.y), want.r, want.g, want.b, 1)) << c.x << "," << c.y << " " << At(c.x, c.y) << " want " << want;
    }
}
