// Per-frame update of 500 artwork layers gliding between two states, each tinting its sprite.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "folio/artwork/Artwork.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

using namespace Inkwell::Folio;

namespace {

constexpr int kLayers = 500;

// Fixture that holds one scene with 500 layers. The layers vector keeps raw pointers for the timed
// loop and frees nothing itself.
struct Comic {
    platform::Scene scene{"Bench"};
    std::vector<Artwork*> layers;

    Comic() {
        platform::Object* folio = scene.CreateObject("Folio");
        auto* driver = folio->AddComponent<FolioScene>();
        driver->stepCount = 40;
        // Shared core state is cleared before the driver is attached, because resetting afterwards
        // would also reach the scene reference set on the next line.
        FolioCore::ResetState();
        FolioCore::scene.reset(driver);
        for (int i = 0; i < kLayers; ++i) {
            platform::Object* o = scene.CreateObject("Layer " + std::to_string(i));
            auto* sprite = o->AddComponent<platform::SpriteRenderer>();
            auto* art = o->AddComponent<Artwork>();
            art->spriteRenderer.reset(sprite);
            for (int s = 0; s < 4; ++s) {
                ArtworkState st;
                st.id = "s" + std::to_string(s);
                st.position = {float(s), float(i % 7), float(i % 3)};
                st.rotation = {0, float(10 * s), float(s)};
                st.scale = {1, 1, 1};
                // Green falls by 0.2 per state (1, 0.8, 0.6, 0.4), so gliding between two
                // different states also changes the tint, not just the position and rotation.
                st.color = {1, 1 - 0.2f * s, 1, 1};
                art->states.push_back(st);
            }
            // A script with holds, as authors write them.
            art->stateScript = {"1) s0", "Hold", "s1", "s2", "Hold", "Hold", "s3", "s0"};
            layers.push_back(art);
        }
    }
};

void BM_ArtworkUpdate500(benchmark::State& state) {
    Comic comic;
    int frame = 0;
    for (auto _ : state) {
        // Glide forward through the script, a new fractional step every frame.
        FolioCore::targetStep = 1 + (frame / 10) % 6;
        // Ten frames make one step: frame 0 gives target 1 at 0.0, frame 9 gives 0.9, and frame 10
        // gives target 2 at 1.0. Frame 59 reaches 5.9 and frame 60 starts over.
        FolioCore::interpolatedStep = FolioCore::targetStep - 1 + (frame % 10) * 0.1f;
        for (Artwork* a : comic.layers) a->Update();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * kLayers);
    // FolioCore still refers to the driver inside comic, so it is reset while comic is alive.
    FolioCore::ResetState();
}
BENCHMARK(BM_ArtworkUpdate500)->Unit(benchmark::kMicrosecond);

}  // namespace
