// The pipeline panel pass: how panels fill the 24 slots, what the material receives, and how the
// feature is built.
#include <gtest/gtest.h>

#include "folio/core/FolioCore.h"
#include "folio/render/Blit.h"
#include "folio/render/BlitPass.h"
#include "folio/render/FolioRenderer.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorSpace.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/system/Display.h"
#include "platform/base/Log.h"

using namespace platform;
using namespace Inkwell::Folio;
using Outputs = BlitPass::PanelOutputs;

// Calls the pass directly with hand-made panel outputs, so that slot filling and material values
// can be checked without a scene or a frame.
class PipelineSlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Display::Reset(1000, 500);
    }
    void TearDown() override {
        // An observer set by a test captures that test's local variables, which are gone by now,
        // so it must not stay installed.
        Log::SetObserver(nullptr);
    }
    Camera* NewCamera(float fov, Rect pixels) {
        // The fixture keeps the object that carries the camera, so the returned pointer stays
        // valid until the test ends.
        objects.push_back(std::make_unique<Object>("cam"));
        auto* c = objects.back()->AddComponent<Camera>();
        c->fieldOfView = fov;
        c->SetPixelRect(pixels);
        return c;
    }
    Outputs Panel(Camera* cam, float border, Vector3 pos, Rect frame) {
        Outputs o;
        o.camera = cam;
        o.borderSize = border;
        o.borderColor = {1, 0.5f, 0, 1};
        o.matteColor = {0.5f, 0.5f, 0.5f, 0.25f};
        o.position = pos;
        o.frameRect = frame;
        return o;
    }
    std::vector<std::unique_ptr<Object>> objects;
    // The material has no shader and serves only as a store, from which the tests read back what
    // the pass has set.
    BlitPass pass{RenderPassEvent::AfterRenderingOpaques, std::make_shared<Material>(nullptr), -1, "PanelBlit"};
    Object rendererHost{"Folio"};
    // Has to be declared after rendererHost, because members are initialised in order of
    // declaration and this one calls into the host.
    FolioRenderer* renderer = rendererHost.AddComponent<FolioRenderer>();
};

TEST_F(PipelineSlotsTest, PanelWithoutCameraTakesNoSlot) {
    Camera* a = NewCamera(40, {0, 0, 100, 100});
    Camera* c = NewCamera(70, {0, 0, 300, 100});
    const Outputs panels[] = {Panel(a, 1, {1, 2, 3}, {0, 0, 100, 100}), Panel(nullptr, 2, {4, 5, 6}, {}),
                              Panel(c, 3, {7, 8, 9}, {0, 0, 300, 100})};
    EXPECT_EQ(pass.FillSlots(panels, {}, 1.0f, nullptr), 2);
    // Slot 1 holds the third panel, not the second: its border size 3 is doubled to 6, where the
    // skipped panel would have given 4.
    EXPECT_FLOAT_EQ(pass._borderSize[1], 6);
    EXPECT_FLOAT_EQ(pass._cameraPos[3], 7);
    EXPECT_FLOAT_EQ(pass._cameraPos[4], 8);
    EXPECT_FLOAT_EQ(pass._cameraPos[5], 9);
    EXPECT_EQ(pass._projectionMatrix[1], c->projectionMatrix());
    EXPECT_EQ(pass._projectionMatrix[0], a->projectionMatrix());
}

TEST_F(PipelineSlotsTest, CutOffMeasuresOfAWindowInsideAndOneStickingOutOnTheRight) {
    renderer->screenRect = {0, 0, 1000, 500};
    Camera* cam = NewCamera(60, {0, 0, 10, 10});
    // The second window ends at 830 + 200 = 1030, which is 30 beyond the right edge of the 1000
    // wide screen.
    const Outputs panels[] = {Panel(cam, 0, {}, {100, 50, 200, 120}), Panel(cam, 0, {}, {830, 50, 200, 120})};
    pass.FillSlots(panels, {}, 1.0f, renderer);
    EXPECT_FLOAT_EQ(pass._offscreenLeftEdge[0], 0);
    EXPECT_FLOAT_EQ(pass._offscreenBottomEdge[0], 0);
    EXPECT_FLOAT_EQ(pass._offscreenRightEdge[0], 200);
    EXPECT_FLOAT_EQ(pass._offscreenTopEdge[0], 120);
    // Edges are measured from the window's own lower left corner, so the visible part ends at 200
    // - 30 = 170, while the first window keeps its full width of 200.
    EXPECT_FLOAT_EQ(pass._offscreenRightEdge[1], 200 - 30);
    EXPECT_FLOAT_EQ(pass._offscreenTopEdge[1], 120);
}

TEST_F(PipelineSlotsTest, SimplePanelsOnlyGetTheSlotsLeftBesideAllPanels) {
    Camera* cam = NewCamera(60, {0, 0, 10, 10});
    std::vector<Outputs> panels(20, Panel(cam, 1, {}, {}));
    std::vector<Outputs> simple;
    // Sizes 100 to 109 tell the simple panels apart from each other and from the panels of size 1.
    for (int j = 0; j < 10; ++j) simple.push_back(Panel(cam, 100.0f + j, {}, {}));
    EXPECT_EQ(pass.FillSlots(panels, simple, 1.0f, nullptr), 24);
    // Twenty panels leave slots 20 to 23, so simple panels 0 to 3 get in, with 2 * 100 = 200 in
    // the first and 2 * 103 = 206 in the last. The other six are dropped.
    EXPECT_FLOAT_EQ(pass._borderSize[20], 200);
    EXPECT_FLOAT_EQ(pass._borderSize[23], 2 * 103);
    // More than 24 panels: the panels fill every slot, no simple panel gets one.
    std::vector<Outputs> many(30, Panel(cam, 7, {}, {}));
    EXPECT_EQ(pass.FillSlots(many, simple, 1.0f, nullptr), 24);
    EXPECT_FLOAT_EQ(pass._borderSize[23], 14);
}

TEST_F(PipelineSlotsTest, BorderIsTwiceTheSizeTimesTheScaleAndColoursAreLinear) {
    Camera* cam = NewCamera(60, {0, 0, 10, 10});
    const Outputs panels[] = {Panel(cam, 3, {}, {})};
    pass.FillSlots(panels, {}, 0.5f, nullptr);
    // 2 * 3 * 0.5 = 3.
    EXPECT_FLOAT_EQ(pass._borderSize[0], 3);
    EXPECT_NEAR(pass._borderColor[0].g, 0.214f, 1e-3);  // 0.5 gamma is about 0.214 linear
    EXPECT_FLOAT_EQ(pass._borderColor[0].a, 1);
    EXPECT_NEAR(pass._tintColor[0].r, 0.214f, 1e-3);
    // Alpha is not a colour value and passes through without conversion.
    EXPECT_FLOAT_EQ(pass._tintColor[0].a, 0.25f);
}

TEST_F(PipelineSlotsTest, SlotsAboveTheLastFilledKeepOlderValuesAndArraysKeepTheirLength) {
    Camera* cam = NewCamera(60, {0, 0, 10, 10});
    std::vector<Outputs> three(3, Panel(cam, 5, {}, {}));
    pass.FillSlots(three, {}, 1.0f, nullptr);
    const Outputs one[] = {Panel(cam, 1, {}, {})};
    // Remembers where the buffer lies, to show below that a later fill writes into it instead of
    // allocating a new one.
    const float* before = pass._borderSize.data();
    pass.FillSlots(one, {}, 1.0f, nullptr);
    EXPECT_FLOAT_EQ(pass._borderSize[0], 2);
    // Slot 2 still holds 2 * 5 = 10 from the first fill. Only the count returned by FillSlots
    // tells which slots are current.
    EXPECT_FLOAT_EQ(pass._borderSize[2], 10);
    EXPECT_EQ(pass._borderSize.data(), before);
    // 24 slots with three floats each make 72.
    EXPECT_EQ(pass._cameraPos.size(), 72u);
    EXPECT_EQ(pass._projectionMatrix.size(), 24u);
}

TEST_F(PipelineSlotsTest, MaterialReceivesArraysAndScreenValuesOnlyWithARenderer) {
    Material& m = *pass.blitMaterial;
    Camera* cam = NewCamera(60, {0, 0, 10, 10});
    const Outputs panels[] = {Panel(cam, 2, {}, {0, 0, 10, 10})};
    renderer->screenRect = {10, 20, 900, 400};
    pass.FillSlots(panels, {}, 1.0f, renderer);
    // Without a renderer only the arrays are handed over, at full length even though a single slot
    // is filled.
    pass.SetMaterialParameters(nullptr);
    EXPECT_FALSE(m.HasProperty("_ScreenLeft"));
    EXPECT_FALSE(m.HasProperty("_BackgroundColor"));
    EXPECT_EQ(m.GetFloatArray("_BorderSize").size(), 24u);
    EXPECT_EQ(m.GetMatrixArray("_ProjectionMatrix").size(), 24u);
    EXPECT_EQ(m.GetFloatArray("_CameraPos").size(), 72u);
    pass._backgroundCamera.reset(cam);
    cam->backgroundColor = {0.5f, 1, 0, 0.3f};
    pass.SetMaterialParameters(renderer);
    EXPECT_FLOAT_EQ(m.GetFloat("_ScreenLeft"), 10);
    // The right and top values are positions, not sizes: 10 + 900 = 910 and 20 + 400 = 420.
    EXPECT_FLOAT_EQ(m.GetFloat("_ScreenRight"), 910);
    EXPECT_FLOAT_EQ(m.GetFloat("_ScreenBottom"), 20);
    EXPECT_FLOAT_EQ(m.GetFloat("_ScreenTop"), 420);
    // The inverted values count from the top of the display, whose height of 500 comes from SetUp:
    // 480 for the bottom and 80 for the top.
    EXPECT_FLOAT_EQ(m.GetFloat("_ScreenBottomInverted"), 500 - 20);
    EXPECT_FLOAT_EQ(m.GetFloat("_ScreenTopInverted"), 500 - 420);
    const Color bg = m.GetColor("_BackgroundColor");
    EXPECT_NEAR(bg.r, GammaToLinearSpace(0.5f), 1e-6);
    EXPECT_FLOAT_EQ(bg.a, 0.3f);
}

namespace {
// Two passes, so the valid pass indexes are 0 and 1.
const char* kTwoPasses = "#version 330 core\n#pragma passes 2\nvoid main() {}\n";
}

TEST_F(PipelineSlotsTest, CreateClampsThePassIndex) {
    struct Case {
        bool material;
        // With the two-pass material, 5 is cut to the last index 1 and -3 is raised to -1, the
        // lowest value allowed. Without a material the index 5 still ends at 1.
        int index, expected;
    } cases[] = {{true, 5, 1}, {true, 0, 0}, {true, -3, -1}, {false, 5, 1}, {false, -1, -1}};
    for (const Case& c : cases) {
        Blit blit;
        if (c.material) blit.settings.blitMaterial = std::make_shared<Material>(Shader::FromSource("two", kTwoPasses, "test"));
        blit.settings.blitMaterialPassIndex = c.index;
        blit.Create();
        EXPECT_EQ(blit.blitPass->blitShaderPassIndex, c.expected) << c.index;
        EXPECT_EQ(blit.blitPass->filterMode, FilterMode::Point);
    }
}

TEST_F(PipelineSlotsTest, MissingMaterialWarnsForEveryCameraAndAddsNothing) {
    std::vector<std::string> lines;
    Log::SetObserver([&](Log::Level, const std::string& l) { lines.push_back(l); });
    Blit blit;
    blit.Create();
    ScriptableRenderer r;
    RenderingData data;
    // Each call stands for one camera. The warning is not held back after the first time, hence
    // two lines for two calls.
    blit.AddRenderPasses(r, data);
    blit.AddRenderPasses(r, data);
    EXPECT_TRUE(r.passes().empty());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "Missing Blit Material. Blit blit pass will not execute. Check for missing reference in the assigned renderer.");
}

TEST_F(PipelineSlotsTest, DestinationIsTheCameraTargetOrTheNamedTexture) {
    Blit blit;
    // A material without a shader is enough here: the pass is refused only when the material
    // itself is missing.
    blit.settings.blitMaterial = std::make_shared<Material>(nullptr);
    blit.settings.destination = Target::Texture;
    blit.Create();
    ScriptableRenderer r;
    RenderingData data;
    blit.AddRenderPasses(r, data);
    ASSERT_EQ(r.passes().size(), 1u);
    // The test sets no textureId, so this name is the default of the settings.
    EXPECT_EQ(blit.blitPass->destination.name(), "_BlitPassTexture");
    // Choosing a texture as destination leaves the source alone; the pass still reads from the
    // camera target.
    EXPECT_TRUE(blit.blitPass->source.isCameraTarget());
}
