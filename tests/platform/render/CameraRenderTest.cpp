// Cameras and sprite layers drawn headless through GL and read back.
#include "RenderTestKit.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;
using namespace render_test;

namespace {
Camera* AddCamera(Scene& s, const std::string& name, float depth, Color bg, Vector3 pos) {
    Object* o = s.CreateObject(name);
    o->transform.localPosition = pos;
    auto* c = o->AddComponent<Camera>();
    c->depth = depth;
    c->backgroundColor = bg;
    return c;
}

SpriteRenderer* AddSprite(Scene& s, const std::string& name, Vector3 pos, Color texColor, int px) {
    Object* o = s.CreateObject(name);
    o->transform.localPosition = pos;
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetTexture(Solid(px, px, texColor));
    return r;
}
}  // namespace

class CameraRenderTest : public RenderTest {};

TEST_F(CameraRenderTest, BackgroundCameraClearsAndASpriteSitsWhereTheCameraLooks) {
    Run([](Scene& s) {
        AddCamera(s, "Cam", 0, {0, 0, 1, 1}, {0, 0, -10});
        // 400 px at 100 px per unit: 4 units wide, about 35 screen pixels at distance 10.
        AddSprite(s, "Layer", {0, 0, 0}, {1, 0, 0, 1}, 400);
    });
    EXPECT_TRUE(Near(At(100, 50), 255, 0, 0)) << At(100, 50);
    EXPECT_TRUE(Near(At(5, 5), 0, 0, 255)) << At(5, 5);
    // Half the view height at distance 10 is 10 tan 30 = 5.77 units: 2 units from centre is 17 px.
    EXPECT_TRUE(Near(At(100, 50 + 15), 255, 0, 0));
    EXPECT_TRUE(Near(At(100, 50 + 20), 0, 0, 255));
}

TEST_F(CameraRenderTest, SpriteColourTintsTheTexture) {
    Run([](Scene& s) {
        AddCamera(s, "Cam", 0, {0, 0, 0, 1}, {0, 0, -10});
        AddSprite(s, "Layer", {0, 0, 0}, {1, 1, 1, 1}, 400)->color = {0, 1, 0, 1};
    });
    EXPECT_TRUE(Near(At(100, 50), 0, 255, 0)) << At(100, 50);
}

TEST_F(CameraRenderTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    Run([](Scene& s) {
        AddCamera(s, "Front", 5, {1, 0, 0, 1}, {0, 0, -10})->rect = {0.5f, 0, 0.5f, 1};
        AddCamera(s, "Back", -10, {0, 0, 1, 1}, {0, 0, -10});
    });
    EXPECT_TRUE(Near(At(50, 50), 0, 0, 255)) << At(50, 50);
    EXPECT_TRUE(Near(At(150, 50), 255, 0, 0)) << At(150, 50);
}

TEST_F(CameraRenderTest, MissingImageDrawsTheMagentaPlaceholder) {
    Run([](Scene& s) {
        AddCamera(s, "Cam", 0, {0, 0, 0, 1}, {0, 0, -0.5f});
        Object* o = s.CreateObject("Layer");
        o->AddComponent<SpriteRenderer>()->sprite.path = "/nonexistent/art.png";
    });
    EXPECT_TRUE(Near(At(100, 50), 255, 0, 255)) << At(100, 50);
}
