// Cameras and sprite layers drawn headless through GL and read back.
#include "RenderTestKit.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/BuiltinShaders.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;
using namespace render_test;

namespace {
// The scene owns the object and its camera; the returned pointer lets a caller adjust it, for
// example its viewport, while the scene is being built.
Camera* AddCamera(Scene& s, const std::string& name, float depth, Color bg, Vector3 pos) {
    Object* o = s.CreateObject(name);
    o->transform.localPosition = pos;
    auto* c = o->AddComponent<Camera>();
    c->depth = depth;
    c->backgroundColor = bg;
    return c;
}

// The texture size also sets the sprite's size in the world: at 100 px per unit, px = 400 gives a
// square 4 units wide.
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
    // This pixel is far outside the sprite, so it shows the camera's clear colour.
    EXPECT_TRUE(Near(At(5, 5), 0, 0, 255)) << At(5, 5);
    // Half the view height at distance 10 is 10 tan 30 = 5.77 units: 2 units from centre is 17 px.
    EXPECT_TRUE(Near(At(100, 50 + 15), 255, 0, 0));
    // The probes at 15 and 20 px lie on either side of the 17 px edge, with room for rounding on
    // both.
    EXPECT_TRUE(Near(At(100, 50 + 20), 0, 0, 255));
}

TEST_F(CameraRenderTest, SpriteColourTintsTheTexture) {
    Run([](Scene& s) {
        AddCamera(s, "Cam", 0, {0, 0, 0, 1}, {0, 0, -10});
        // The texture is white, so the product of texture and tint is the tint itself.
        AddSprite(s, "Layer", {0, 0, 0}, {1, 1, 1, 1}, 400)->color = {0, 1, 0, 1};
    });
    EXPECT_TRUE(Near(At(100, 50), 0, 255, 0)) << At(100, 50);
}

TEST_F(CameraRenderTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    Run([](Scene& s) {
        // Front is created first but has the higher depth. If creation order decided, Back would
        // draw last and its full-screen blue would cover the right half. The viewport starts at
        // half of the 200 px width, so x = 50 stays blue and x = 150 turns red.
        AddCamera(s, "Front", 5, {1, 0, 0, 1}, {0, 0, -10})->rect = {0.5f, 0, 0.5f, 1};
        AddCamera(s, "Back", -10, {0, 0, 1, 1}, {0, 0, -10});
    });
    EXPECT_TRUE(Near(At(50, 50), 0, 0, 255)) << At(50, 50);
    EXPECT_TRUE(Near(At(150, 50), 255, 0, 0)) << At(150, 50);
}

TEST_F(CameraRenderTest, MissingImageDrawsTheMagentaPlaceholder) {
    Run([](Scene& s) {
        // From half a unit away the view is only 2 x 0.5 x tan 30 = 0.58 units high, so even a
        // small placeholder covers many pixels around the centre.
        AddCamera(s, "Cam", 0, {0, 0, 0, 1}, {0, 0, -0.5f});
        Object* o = s.CreateObject("Layer");
        o->AddComponent<SpriteRenderer>()->sprite.path = "/nonexistent/art.png";
    });
    EXPECT_TRUE(Near(At(100, 50), 255, 0, 255)) << At(100, 50);
}

TEST_F(CameraRenderTest, LayerTurnedByEulerAnglesFollowsTheRotationConvention) {
    // A wide red bar (4 x 1 units). Turned 90 degrees about Z it stands upright; tipped 90 degrees about
    // X it is seen edge-on and vanishes; 180 about Y shows its back, the same bar mirrored.
    struct Case {
        Vector3 euler;
        bool wideVisible, tallVisible, centre;
    } cases[] = {
        {{0, 0, 0}, true, false, true},
        {{0, 0, 90}, false, true, true},
        {{90, 0, 0}, false, false, false},
        {{0, 180, 0}, true, false, true},
    };
    for (const Case& c : cases) {
        // The previous case's camera and bar must go first, or they would still be drawn and could
        // satisfy or spoil this case's probes.
        SceneManager::UnloadAll();
        Run([&](Scene& s) {
            AddCamera(s, "Cam", 0, {0, 0, 0, 1}, {0, 0, -10});
            Object* o = s.CreateObject("Bar");
            o->transform.SetEulerAngles(c.euler);
            o->AddComponent<SpriteRenderer>()->SetTexture(Solid(400, 100, {1, 0, 0, 1}));
        });
        // 1.5 units from the centre is 13 px on this 100 px tall, 60 degree view at distance 10.
        EXPECT_EQ(Near(At(100 + 13, 50), 255, 0, 0), c.wideVisible) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
        // The bar reaches 2 units (17 px) from the centre along its length but only 0.5 units (4
        // px) across it. A probe at 13 px is therefore red only in the direction the bar points.
        EXPECT_EQ(Near(At(100, 50 + 13), 255, 0, 0), c.tallVisible) << c.euler.z;
        // The centre is covered in either direction, so it goes dark only when the bar is seen
        // edge-on.
        EXPECT_EQ(Near(At(100, 50), 255, 0, 0), c.centre) << c.euler.x;
    }
}

TEST_F(CameraRenderTest, CameraTurnedByLookAtOrEulerAnglesCentresWhatItFaces) {
    struct Case {
        bool lookAt;
        Vector3 euler;  // when not looking at
    } cases[] = {{true, {}}, {false, {30, 0, 0}}, {false, {0, -45, 0}}, {false, {20, 70, 0}}};
    for (const Case& c : cases) {
        SceneManager::UnloadAll();
        Run([&](Scene& s) {
            // The camera stands away from the origin, so the result depends on its position as
            // well as its rotation.
            Camera* cam = AddCamera(s, "Cam", 0, {0, 0, 1, 1}, {1, 2, -10});
            Transform& t = cam->transform();
            Vector3 target;
            if (c.lookAt) {
                target = {6, -1, 3};
                t.LookAt(target);
            } else {
                t.SetEulerAngles(c.euler);
                // A point 8 units along the camera's own forward direction lies on the view axis
                // by construction, so it must appear in the centre whatever the angles are.
                target = t.position() + t.forward() * 8.0f;
            }
            Object* layer = s.CreateObject("Layer");
            layer->transform.localPosition = target;
            // Copying the camera's rotation keeps the square parallel to the view; otherwise a
            // steep turn would show it slanted or edge-on.
            layer->transform.SetRotation(t.rotation());  // face the camera
            layer->AddComponent<SpriteRenderer>()->SetTexture(Solid(100, 100, {1, 0, 0, 1}));
        });
        EXPECT_TRUE(Near(At(100, 50), 255, 0, 0)) << c.euler.x << " " << c.euler.y << " " << At(100, 50);
        // The square is 1 unit wide, so at distance 8 it reaches about 5 px from the centre, and
        // less in the farther look-at case. A probe 40 px away must therefore show background.
        EXPECT_TRUE(Near(At(100, 90), 0, 0, 255)) << c.euler.x << " " << c.euler.y;
    }
}

TEST_F(CameraRenderTest, MeshDrawsItsTrianglesWithVertexColours) {
    Run([](Scene& s) {
        AddCamera(s, "Cam", 0, {0, 0, 0, 1}, {0, 0, -10});
        Object* o = s.CreateObject("Mesh");
        auto* m = o->AddComponent<MeshRenderer>();
        const Color green{0, 1, 0, 1};
        // A quad 2 units wide on the right of the view centre.
        m->mesh.vertices = {{{0.5f, -1, 0}, {}, green}, {{2.5f, -1, 0}, {}, green}, {{2.5f, 1, 0}, {}, green},
                            {{0.5f, 1, 0}, {}, green}};
        // Two triangles share the diagonal from vertex 0 to vertex 2 and together fill the quad.
        m->mesh.indices = {0, 1, 2, 0, 2, 3};
    });
    EXPECT_TRUE(Near(At(100 + 13, 50), 0, 255, 0)) << At(113, 50);
    // The quad spans x 0.5 to 2.5, and 13 px is its middle at 1.5 units. The matching pixel on the
    // left must stay black, which rules out a mirrored image.
    EXPECT_TRUE(Near(At(100 - 13, 50), 0, 0, 0)) << At(87, 50);
}

TEST_F(CameraRenderTest, AMeshThatWritesDepthHidesALaterSpriteBehindIt) {
    // The target has no depth buffer until the mesh writes depth; the sprite drawn after it, farther
    // away, must still be hidden where the mesh covers it and shown beside it.
    Run([](Scene& s) {
        AddCamera(s, "Cam", 0, {0, 0, 0, 1}, {0, 0, -10});
        Object* o = s.CreateObject("Mesh");
        auto* m = o->AddComponent<MeshRenderer>();
        const Color green{0, 1, 0, 1};
        m->mesh.vertices = {{{-1, -1, 0}, {}, green}, {{1, -1, 0}, {}, green}, {{1, 1, 0}, {}, green},
                            {{-1, 1, 0}, {}, green}};
        m->mesh.indices = {0, 1, 2, 0, 2, 3};
        AddSprite(s, "Behind", {0, 0, 2}, {1, 0, 0, 1}, 600)->sortingOrder = 1;
    });
    EXPECT_TRUE(Near(At(100, 50), 0, 255, 0)) << At(100, 50);
    EXPECT_TRUE(Near(At(100 + 20, 50), 255, 0, 0)) << At(120, 50);
}

TEST_F(CameraRenderTest, ASpriteDrawnInBandsShowsExactlyWhatItsWholeQuadShows) {
    // Two half-transparent blobs far apart, so the picture is drawn in several bands; seen at a slant
    // through a turned camera, so the bands' shared edges run across pixels at odd angles. A pixel left
    // out or blended twice along an edge would differ from the same sprite drawn as one quad (a copy of
    // the built-in shader under another name, which gets no bands).
    const auto picture = [] {
        const int w = 96, h = 64;
        auto t = std::make_shared<Texture>(w, h);
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool low = y < 20 && x > 4 && x < 40 + y, high = y > 40 && x > 60 && x < 90 - (y - 40);
                uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                if (low || high) p[0] = 250, p[1] = static_cast<uint8_t>(3 * x), p[2] = 40, p[3] = 128;
            }
        t->SetPixels(w, h, std::move(px));
        return t;
    }();
    const auto screen = [&](const std::shared_ptr<Material>& material) {
        SceneManager::UnloadAll();
        Run([&](Scene& s) {
            Camera* cam = AddCamera(s, "Cam", 0, {0, 0.3f, 0.6f, 1}, {0, 0, -1});
            cam->transform().SetEulerAngles({4, -7, 13});
            Object* o = s.CreateObject("Layer");
            o->transform.SetEulerAngles({25, 35, 0});
            auto* r = o->AddComponent<SpriteRenderer>();
            r->SetTexture(picture);
            if (material) r->SetSharedMaterial(material);
        });
        return ScreenPixels();
    };
    const std::vector<uint8_t> banded = screen(nullptr);
    ASSERT_GT(picture->coverageBands().size(), 1u) << "the picture should need more than one band";
    auto copy = Shader::FromSource("Test/WholeQuad", BuiltinShaderSource("Sprites/Default"), "test");
    ASSERT_TRUE(copy);
    const std::vector<uint8_t> whole = screen(std::make_shared<Material>(copy));
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(banded.size(), whole.size());
    size_t differing = 0, shown = 0;
    for (size_t i = 0; i < banded.size(); i += 4) {
        differing += !std::equal(&banded[i], &banded[i] + 4, &whole[i]);
        shown += whole[i] > 100;  // red from the blobs over the blue background
    }
    EXPECT_GT(shown, 500u) << "the blobs should cover part of the screen";
    EXPECT_EQ(differing, 0u);
}

TEST_F(CameraRenderTest, APictureShownBelowHalfItsSizeIsAveragedAndAboveHalfDrawnAsBefore) {
    // A checkerboard of single texels: drawn at about a quarter of its size from the full picture, bilinear
    // samples land on whole black or white texels; from smaller copies every pixel is close to grey.
    const auto board = [] {
        const int n = 64;
        auto t = std::make_shared<Texture>(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) t->SetPixel(x, y, (x + y) % 2 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1});
        return t;
    }();
    // The camera at distance d shows 2 d tan 30 units over the screen's 100 pixels; the board is 0.64 units,
    // about 55 / d pixels.
    const auto screen = [&](float distance) {
        SceneManager::UnloadAll();
        Run([&](Scene& s) {
            AddCamera(s, "Cam", 0, {1, 0, 0, 1}, {0, 0, -distance});
            s.CreateObject("Board")->AddComponent<SpriteRenderer>()->SetTexture(board);
        });
        return ScreenPixels();
    };
    const std::vector<uint8_t> near = screen(1.2f);  // 46 pixels: 72 % of the picture's size
    EXPECT_FALSE(board->mipmapsWanted());
    const std::vector<uint8_t> far = screen(3.1f);  // 18 pixels: 28 %, so that samples fall at every phase
    EXPECT_TRUE(board->mipmapsWanted());
    ASSERT_EQ(far.size(), static_cast<size_t>(screenW) * screenH * 4);
    int extremes = 0, inside = 0;
    for (int y = 45; y < 55; ++y)
        for (int x = 95; x < 105; ++x, ++inside) {
            const int v = far[(static_cast<size_t>(y) * screenW + x) * 4];
            extremes += v < 64 || v > 191;
        }
    EXPECT_EQ(extremes, 0) << "of " << inside << " pixels in the middle of the board";
    EXPECT_EQ(screen(1.2f), near) << "above half its size the picture is drawn from the full picture as before";
}
