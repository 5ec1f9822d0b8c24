/*
 * Runs a small scene for one frame and checks which cameras a PanelEffects component has picked up
 * by then. Its own camera is the one on the object it sits on; the background camera is the one on
 * the child "Background Camera" of the object that carries FolioCore. On an object without a
 * camera the first reference stays empty.
 */
#include "folio/render/PanelEffects.h"

#include <gtest/gtest.h>

#include "../panels/TestScene.h"
#include "folio/core/FolioCore.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"

using namespace Inkwell::Folio;

namespace {

TEST(PanelEffectsTest, TakesItsOwnCameraAndTheBackgroundCameraOfTheCoreObject) {
    platform::Time::Reset();
    FolioCore::ResetState();
    folio_test::SceneRun run([](platform::Scene& s) {
        platform::Object* folio = s.CreateObject("Folio");
        folio->AddComponent<FolioCore>();
        s.CreateObject("Background Camera", folio)->AddComponent<platform::Camera>();
        platform::Object* panel = s.CreateObject("Panel 1");
        panel->AddComponent<platform::Camera>();
        panel->AddComponent<PanelEffects>();
        // No camera here, so the component has to get through the frame with nothing to take.
        platform::Object* lone = s.CreateObject("Lone");
        lone->AddComponent<PanelEffects>();
    });
    run.Frames(1);
    auto* fx = run.scene().FindNamed("Panel 1")->GetComponent<PanelEffects>();
    EXPECT_EQ(fx->_camera.get(), run.scene().FindNamed("Panel 1")->GetComponent<platform::Camera>());
    EXPECT_EQ(fx->_backgroundCamera.get(), run.scene().FindPath("Folio/Background Camera")->GetComponent<platform::Camera>());
    ASSERT_TRUE(fx->_material);
    auto* lone = run.scene().FindNamed("Lone")->GetComponent<PanelEffects>();
    EXPECT_FALSE(lone->_camera);
    FolioCore::ResetState();
}

}  // namespace
