// Captions in a live scene: registration with the renderer, the renderer's first frame, switching off,
// and the drop-shadow tool.
#include <gtest/gtest.h>

#include "../panels/TestScene.h"
#include "FolioRun.h"
#include "folio/captions/Caption.h"
#include "folio/captions/CaptionPool.h"
#include "folio/captions/UIText.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/panels/Panel.h"
#include "folio/render/DropShadowRemover.h"
#include "folio/render/FolioRenderer.h"
#include "platform/content/Templates.h"
#include "platform/core/Routines.h"
#include "platform/core/Scene.h"
#include "platform/system/Display.h"
#include "platform/ui/widgets/Canvas.h"

using namespace Inkwell::Folio;
using platform::Object;

namespace {

// Runs captions inside a scene driven frame by frame, so that components start, update and switch
// off through the scene and not by direct calls. Start must come before Renderer or TheCaption,
// since both look things up in the running scene. The test shares ownership of the pooler and can
// still look into the pool after the renderer is switched off.
class CaptionSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Display::Reset(1280, 720);
        support_test::WriteFile(dir / "templates/balloon.yaml", R"(objects:
  - name: Balloon
    rect: { anchorMin: [0, 0], anchorMax: [0, 0], pivot: [0, 0] }
    components: [ UIText: {} ]
    children:
      - name: Box
        rect: { anchorMin: [0, 0], anchorMax: [0, 0] }
        children: [ { name: Text, rect: {}, components: [ Text: {} ] } ]
)");
        platform::Templates::LoadFile(dir / "templates/balloon.yaml", dir.path());
        pooler = std::make_shared<CaptionPooler>();
        pooler->quantityToPool = 2;
        pooler->prefabToPool.path = "templates/balloon.yaml";
    }
    void TearDown() override {
        // The scene goes before the routines are cleared; left to the fixture's destructor, it
        // would go only after TearDown.
        run.reset();
        platform::Routines::Clear();
    }

    // A caption placed before the scene's main object, a stray balloon under the canvas, and the renderer.
    void Start() {
        run = std::make_unique<folio_test::SceneRun>([this](platform::Scene& s) {
            // Creation order matters: the panel comes before Folio, so the caption is switched on
            // before the renderer it registers with has been created.
            Object* p = s.CreateObject("Panel 1");
            Panel* panel = p->AddComponent<Panel>();
            panel->frameStates.emplace_back();
            panel->frameStates.back().id = "f";
            // One entry per step, four in all, to match the stepCount of 4 set below.
            panel->frameStateScript = {"f", "Hold", "Hold", "Hold"};
            Caption* c = p->AddComponent<Caption>();
            CaptionState state("a");
            state.text = "Hi";
            c->states = {state};
            c->stateScript = {"a", "Hold", "Hold", "Hold"};
            Object* folio = s.CreateObject("Folio");
            folio->AddComponent<FolioCore>();
            folio->AddComponent<FolioScene>()->stepCount = 4;
            folio->AddComponent<FolioRenderer>()->pooler = pooler;
            Object* canvas = s.CreateObject("Canvas");
            canvas->rect.emplace();
            canvas->AddComponent<platform::Canvas>();
            Object* mask = s.CreateObject("Mask", canvas);
            mask->rect.emplace();
            // This balloon lies under the mask but belongs to no pool element, which is what marks
            // it for removal in the first frame.
            Object* stray = s.CreateObject("Stray", mask);
            stray->rect.emplace();
            stray->AddComponent<UIText>();
        });
    }
    FolioRenderer* Renderer() { return run->scene().FindNamed("Folio")->GetComponent<FolioRenderer>(); }
    Caption* TheCaption() { return run->scene().FindNamed("Panel 1")->GetComponent<Caption>(); }

    support_test::TempDir dir;
    std::shared_ptr<CaptionPooler> pooler;
    std::unique_ptr<folio_test::SceneRun> run;
};

TEST_F(CaptionSceneTest, TheFirstFrameClearsStrayBalloonsKeepsPooledOnesAndKnowsEveryCaption) {
    Start();
    run->Frames(1);
    EXPECT_EQ(run->scene().FindNamed("Stray"), nullptr);
    ASSERT_TRUE(pooler->pool);
    ASSERT_EQ(pooler->pool->poolElements.size(), 2u);
    for (auto& e : pooler->pool->poolElements) EXPECT_NE(e->_elementObject(), nullptr);
    FolioRenderer* r = Renderer();
    // Switched on while the scene loaded, before the core had looked the renderer up: still registered.
    ASSERT_EQ(r->activeCaptions.size(), 1u);
    EXPECT_EQ(r->activeCaptions[0].get(), TheCaption());
    ASSERT_EQ(r->captions.size(), 1u);
    run->Frames(2);
    UIText* balloon = TheCaption()->_uiText.get();
    ASSERT_NE(balloon, nullptr);
    // The pooled object has been moved under the mask and named after the panel, "Panel 1" +
    // "Caption".
    EXPECT_EQ(run->scene().FindPath("Canvas/Mask/Panel 1Caption"), &balloon->object());
    // At rest the balloon is not built again: a still page costs no mesh.
    const long built = balloon->rebuildCount();
    // Without this check, a balloon that was never built would pass the comparison below with 0
    // equal to 0.
    EXPECT_GT(built, 0);
    run->Frames(5);
    EXPECT_EQ(balloon->rebuildCount(), built);
    // A new text is laid out at once.
    TheCaption()->states[0].text = "Hello again";
    run->Frames(1);
    EXPECT_EQ(balloon->rebuildCount(), built + 1);
}

TEST_F(CaptionSceneTest, SwitchingTheCaptionOffReturnsItsBalloonAndTheRendererOffDestroysThePool) {
    Start();
    run->Frames(3);
    Caption* c = TheCaption();
    ASSERT_TRUE(c->_uiText);
    // Taken while the caption still holds the balloon, because switching off clears the caption's
    // own reference.
    platform::Ref<Object> balloon(&c->_uiText->object());
    // The checks that follow run with no frame in between: the balloon must be back by the time
    // SetActive returns.
    c->object().SetActive(false);
    EXPECT_FALSE(c->_uiText);
    EXPECT_TRUE(Renderer()->activeCaptions.empty());
    EXPECT_EQ(balloon->name, PoolElement::kIdleName);
    EXPECT_EQ(balloon->parent()->name, CaptionPooler::kRootName);
    c->object().SetActive(true);
    // A frame has to pass before the balloon is checked, since captions fetch theirs while being
    // updated.
    run->Frames(1);
    EXPECT_EQ(Renderer()->activeCaptions.size(), 1u);
    EXPECT_EQ(&c->_uiText->object(), balloon.get()) << "the first idle balloon again";

    // At this point the balloon is lent out, so the pool has to destroy objects in use as well as
    // idle ones.
    Renderer()->SetEnabled(false);
    EXPECT_FALSE(balloon);
    EXPECT_TRUE(pooler->pool->poolElements.empty());
    EXPECT_FALSE(c->_uiText) << "the held balloon reads as gone";
}

TEST_F(CaptionSceneTest, TheDropShadowToolGivesEveryStateTheBalloonColourAndOffset) {
    Start();
    run->Frames(1);
    Object* tool = run->scene().CreateObject("Tool");
    auto* remover = tool->AddComponent<DropShadowRemover>();
    // Gives the new component a frame in which to collect the scene's captions before its list is
    // read.
    run->Frames(1);
    ASSERT_EQ(remover->Captions.size(), 1u);
    Caption* c = TheCaption();
    // Starts from another method and colour so that the tool's changes show up.
    c->renderingMethod = RenderingMethod::LegacyGUI;
    c->states[0].color = {0.2f, 0.3f, 0.4f, 0.5f};
    remover->_Color = {1, 0.5f, 0, 1};
    remover->DropShadowVector = {3, 4};
    // Works as a one-shot switch: the next frame does the job and sets it back to false.
    remover->trigger = true;
    run->Frames(1);
    EXPECT_FALSE(remover->trigger);
    EXPECT_EQ(c->renderingMethod, RenderingMethod::Canvas);
    // Red, green and blue come from _Color, but alpha stays the state's own 0.5 and not the tool's
    // 1.
    EXPECT_EQ(c->states[0].color, platform::Color(1, 0.5f, 0, 0.5f));
    // The shadow colour starts with alpha 1 by default, so 0.5 here shows that its alpha was taken
    // from the state's balloon colour.
    EXPECT_EQ(c->states[0].dropShadowColor, platform::Color(1, 0.5f, 0, 0.5f));
    EXPECT_EQ(c->states[0].dropShadow, platform::Vector2(3, 4));
}

}  // namespace
