// The pipeline panel pass inside a running comic scene: panels it collects and the slots they fill.
#include "../../platform/render/RenderTestKit.h"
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

// useGl is cleared before RenderTest::SetUp so that the base fixture already sees it. On the way
// down the base goes first here and FolioCore is reset after it.
class PipelinePassTest : public RenderTest {
protected:
    void SetUp() override {
        useGl = false;
        RenderTest::SetUp();
        FolioCore::ResetState();
        Shader::SetSearchRoot(FOLIO_SOURCE_DIR "/content");
    }
    void TearDown() override {
        RenderTest::TearDown();
        FolioCore::ResetState();
    }
    // Installs a pipeline whose only feature is a blit, and has to run before the frames it should
    // affect. The returned pointer does not own the feature: the configuration does, so the
    // pointer is valid only as long as that configuration is kept.
    Blit* ConfigureBlit() {
        auto config = std::make_shared<PipelineConfig>();
        auto blit = std::make_unique<Blit>();
        blit->name = "PanelBlit";
        blit->settings.blitMaterial = Material::FromShaderName("Hidden/PipelinePanelShader");
        // Taken before the move, which leaves blit null.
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
            // x is 0, 100 and 200, so a slot's position tells which panel filled it.
            o->transform.localPosition = {100.0f * i, 1, 2};
            if (i != 1) o->AddComponent<Camera>();
            auto* p = o->AddComponent<Panel>();
            p->frameStates.emplace_back();
            p->frameStates.back().borderSize = i + 1;
            p->frameStateScript = {p->frameStates.back().id};
        }
    }, 3);
    ASSERT_TRUE(blit->blitPass);
    BlitPass& pass = *blit->blitPass;
    // The panel without a camera is still collected; it is passed over only when slots are filled.
    EXPECT_EQ(pass._panels.size(), 3u);
    EXPECT_TRUE(pass._backgroundCamera);
    // Slot 0 is the first panel, slot 1 the third.
    EXPECT_FLOAT_EQ(pass._cameraPos[0], 0);
    // Three floats per slot, so index 3 is the x of slot 1. It holds 200 from the third panel, not
    // 100 from the second.
    EXPECT_FLOAT_EQ(pass._cameraPos[3], 200);
    EXPECT_FLOAT_EQ(pass._cameraPos[4], 1);
    Camera* third = SceneManager::ActiveScene()->FindNamed("Panel 3")->GetComponent<Camera>();
    EXPECT_EQ(pass._projectionMatrix[1], third->projectionMatrix());
    const Color bg = pass.blitMaterial->GetColor("_BackgroundColor");
    // 0.5 in gamma space is about 0.214 in linear space, the form the material gets.
    EXPECT_NEAR(bg.r, 0.214f, 1e-3);
    EXPECT_TRUE(pass.blitMaterial->HasProperty("_ScreenTop"));
}
