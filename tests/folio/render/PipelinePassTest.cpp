// The pipeline panel pass inside a running comic scene: panels it collects and the slots they fill.
#include "../../platform/render/RenderTestKit.h"
#include "FolioRun.h"
#include "folio/render/RenderPathSetup.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/panels/Panel.h"
#include "folio/render/Blit.h"
#include "folio/render/FolioRenderer.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

using namespace platform;
using namespace render_test;
using namespace Inkwell::Folio;

// Runs the panel pass without GL: the tests look at the values the pass has gathered and at the
// loaded settings, not at pixels.
class PipelinePassTest : public RenderTest {
protected:
    void SetUp() override {
        // Set before the base SetUp, so that the choice is already made when the base class
        // prepares the run.
        useGl = false;
        RenderTest::SetUp();
        Shader::SetSearchRoot(FOLIO_SOURCE_DIR "/content");
    }
    void TearDown() override {
        RenderTest::TearDown();
    }
    Blit* ConfigureBlit() {
        auto config = std::make_shared<PipelineConfig>();
        auto blit = std::make_unique<Blit>();
        blit->name = "PanelBlit";
        blit->settings.blitMaterial = Material::FromShaderName("Hidden/PipelinePanelShader");
        // Taken before the move, since the unique_ptr is empty afterwards. The config owns the
        // blit from then on, so the returned pointer is good only as long as that config lives.
        Blit* b = blit.get();
        config->features.push_back(std::move(blit));
        RenderPipeline::Configure(config);
        return b;
    }
};

TEST_F(PipelinePassTest, PanelsOfTheSceneFillSlotsInOrderAndOneWithoutCameraIsSkipped) {
    Blit* blit = ConfigureBlit();
    Run([](Scene& s) {
        Object* folio = s.CreateObject("Folio");
        folio->AddComponent<FolioCore>();
        folio->AddComponent<FolioRenderer>();
        auto* bg = s.CreateObject("Background Camera", folio)->AddComponent<Camera>();
        bg->depth = -10;
        bg->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
        for (int i = 0; i < 3; ++i) {
            Object* o = s.CreateObject("Panel " + std::to_string(i + 1));
            // Each panel gets its own x (0, 100, 200), so a position found in a slot tells which
            // panel filled it.
            o->transform.localPosition = {100.0f * i, 1, 2};
            // The middle panel has no camera, which leaves a gap that the slots must close.
            if (i != 1) o->AddComponent<Camera>();
            auto* p = o->AddComponent<Panel>();
            p->frameStates.emplace_back();
            p->frameStates.back().borderSize = i + 1;
            p->frameStateScript = {p->frameStates.back().id};
        }
    }, 3);
    ASSERT_TRUE(blit->blitPass);
    BlitPass& pass = *blit->blitPass;
    // The panel without a camera is still collected; it is passed over only when the slots are
    // filled.
    EXPECT_EQ(pass._panels.size(), 3u);
    EXPECT_TRUE(pass._backgroundCamera);
    // Slot 0 is the first panel, slot 1 the third.
    EXPECT_FLOAT_EQ(pass._cameraPos[0], 0);
    // Positions lie flat, three floats to a slot, so indexes 3 and 4 are x and y of slot 1: 200
    // and 1, from the third panel.
    EXPECT_FLOAT_EQ(pass._cameraPos[3], 200);
    EXPECT_FLOAT_EQ(pass._cameraPos[4], 1);
    Camera* third = SceneManager::ActiveScene()->FindNamed("Panel 3")->GetComponent<Camera>();
    EXPECT_EQ(pass._projectionMatrix[1], third->projectionMatrix());
    const Color bg = pass.blitMaterial->GetColor("_BackgroundColor");
    // The background colour reaches the material in linear space: 0.5 in gamma becomes about
    // 0.214.
    EXPECT_NEAR(bg.r, 0.214f, 1e-3);
    EXPECT_TRUE(pass.blitMaterial->HasProperty("_ScreenTop"));
}

TEST_F(PipelinePassTest, PipelineFileNamesTheFeaturesAndTheirSettings) {
    support_test::TempDir dir;
    support_test::WriteFile(dir / "pipeline.yaml",
                           "features:\n"
                           "  - { name: PanelBlit, blitMaterial: Hidden/BlitCopy, destination: Texture, textureId: _Out,"
                           " Event: AfterRendering }\n"
                           "  - { name: Unset }\n");
    // The loader is given the directory and finds pipeline.yaml in it by itself.
    auto config = LoadPipelineConfig(dir.path());
    ASSERT_EQ(config->features.size(), 2u);
    auto* first = static_cast<Blit*>(config->features[0].get());
    EXPECT_EQ(first->name, "PanelBlit");
    ASSERT_TRUE(first->settings.blitMaterial);
    EXPECT_EQ(first->settings.destination, Target::Texture);
    EXPECT_EQ(first->settings.textureId, "_Out");
    EXPECT_EQ(first->settings.Event, RenderPassEvent::AfterRendering);
    // An entry that names no material keeps a null one; the default shader is not filled in for
    // it.
    EXPECT_FALSE(static_cast<Blit*>(config->features[1].get())->settings.blitMaterial);
    // Without the file: the one panel feature drawing through our pipeline shader.
    support_test::TempDir empty;
    Shader::SetSearchRoot(FOLIO_SOURCE_DIR "/content");
    // An empty directory is no error: the loader returns a usable config with a material already
    // set.
    auto fallback = LoadPipelineConfig(empty.path());
    ASSERT_EQ(fallback->features.size(), 1u);
    auto* blit = static_cast<Blit*>(fallback->features[0].get());
    ASSERT_TRUE(blit->settings.blitMaterial);
    EXPECT_EQ(blit->settings.blitMaterial->shader()->name(), "Hidden/PipelinePanelShader");
}
