/*
 * Checks that naming a material on the border tool and calling UpdateChanges gives that one shared
 * material to the renderer of each collected artwork. The fixture builds the scene first and runs
 * FindTargets last, so the tool's list already holds the artworks when a test edits them. With no
 * material named, the renderers keep what they had.
 */
#include <gtest/gtest.h>

#include "folio/artwork/Artwork.h"
#include "folio/core/FolioCore.h"
#include "folio/render/PanelBorderController.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

using namespace Inkwell::Folio;

namespace {

class ArtworkMaterialEdit : public ::testing::Test {
protected:
    void SetUp() override {
        // Shared materials are held statically and outlive a scene, so they are cleared before and
        // after each test to keep one test's materials out of the next.
        platform::Material::ClearShared();
        tool = scene.CreateObject("Tool")->AddComponent<PanelBorderController>();
        for (const char* name : {"Layer 1", "Layer 2"}) {
            platform::Object* o = scene.CreateObject(name);
            sprites.push_back(o->AddComponent<platform::SpriteRenderer>());
            o->AddComponent<Artwork>();
        }
        // An artwork without a renderer is collected but has nothing to change.
        scene.CreateObject("Bare")->AddComponent<Artwork>();
        tool->FindTargets();
    }
    void TearDown() override { platform::Material::ClearShared(); }

    platform::Scene scene{"Test"};
    PanelBorderController* tool = nullptr;
    std::vector<platform::SpriteRenderer*> sprites;
};

TEST_F(ArtworkMaterialEdit, EveryArtworkRendererGetsTheSameMaterial) {
    EXPECT_EQ(tool->artworks.size(), 3u);
    tool->Mat = "Sprites/Default";
    tool->UpdateChanges();
    const std::shared_ptr<platform::Material> shared = platform::Material::Shared("Sprites/Default");
    // Compares pointers: a separate copy with equal settings would fail.
    for (platform::SpriteRenderer* s : sprites) EXPECT_EQ(s->sharedMaterial(), shared);
}

TEST_F(ArtworkMaterialEdit, NoMaterialNamedLeavesRenderersAlone) {
    auto own = std::make_shared<platform::Material>(nullptr);
    sprites[0]->SetSharedMaterial(own);
    tool->UpdateChanges();
    EXPECT_EQ(sprites[0]->sharedMaterial(), own);
}

}  // namespace
