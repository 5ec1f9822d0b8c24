// One frame of 30 visible speech balloons with tails while the reader glides from one step to the next
// (each tail turns, so every balloon changes): every caption works out its state, every balloon rebuilds
// its 361-point outline and fan, and the canvas lays out their texts and batches it all, through the null
// device (the program's own CPU work, no GL). Built from the captions fixture's balloon, pool and style
// sets, with 30 panels of one caption each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "folio/captions/Caption.h"
#include "folio/captions/UIText.h"
#include "folio/core/FolioCore.h"
#include "platform/content/Comic.h"
#include "platform/FrameServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Routines.h"
#include "platform/core/SceneManager.h"
#include "platform/base/Time.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/system/Display.h"
#include "platform/ui/widgets/Canvas.h"

namespace fs = std::filesystem;
using namespace Inkwell::Folio;

namespace {

constexpr int kCaptions = 30;

std::string Scene() {
    std::ostringstream y;
    y << "objects:\n"
         "  - name: Folio\n"
         "    components:\n"
         "      - FolioCore: {}\n"
         "      - FolioEventManager: {}\n"
         "      - FolioScene: { stepCount: 4, advanceOnStart: false }\n"
         "      - FolioRenderer: { pooler: poolers/captions.yaml }\n"
         "  - name: Canvas\n"
         "    rect: {}\n"
         "    components: [ Canvas: {} ]\n"
         "    children:\n"
         "      - name: Mask\n"
         "        rect: { anchorMin: [0, 0], anchorMax: [1, 1], sizeDelta: [0, 0] }\n";
    for (int i = 0; i < kCaptions; ++i) {
        const int col = i % 6, row = i / 6;
        y << "  - name: Panel " << i << "\n"
          << "    components:\n"
          << "      - Panel:\n"
          << "          frameStates:\n"
          << "            - { id: f, widthVal: 213, widthUnits: Pixels, heightVal: 144, heightUnits: Pixels,"
          << " hPositionType: Edge, hEdge: Left, h: " << col * 213 << ", vPositionType: Edge, vEdge: Top, v: "
          << row * 144 << " }\n"
          << "          frameStateScript: [f, Hold, Hold, Hold]\n"
          << "      - Caption:\n"
          << "          states:\n"
          << "            - { id: a, text: \"Ahoy, number " << i << "!\", drawTail: true, layout: [0.5, 0.8, 120, 30],"
          << " tailHeight: 40, tailRotation: " << (i * 37) % 360 << ", dropShadow: [3, 3], skin: styles/balloon.yaml }\n"
          << "            - { id: b, text: \"Ahoy, number " << i << "!\", drawTail: true, layout: [0.5, 0.8, 120, 30],"
          << " tailHeight: 40, tailRotation: " << (i * 37 + 90) % 360 << ", dropShadow: [3, 3], skin: styles/balloon.yaml }\n"
          << "          stateScript: [a, b, Hold, Hold]\n";
    }
    return y.str();
}

struct Comic {
    fs::path root;
    platform::Engine engine{1.0 / 60};

    Comic() {
        std::random_device rd;
        root = fs::temp_directory_path() / ("folio-bench-captions-" + std::to_string(rd()));
        fs::copy(fs::path(FOLIO_BUNDLED_COMIC) / "../tests/fixtures/captions", root, fs::copy_options::recursive);
        fs::remove_all(root / "scenes");
        fs::create_directories(root / "scenes");
        std::ofstream(root / "comic.yaml") << "title: Bench\nfirstScene: Bench\n";
        std::ofstream(root / "scenes/Bench.yaml") << Scene();
        platform::Display::Reset(1280, 720);
        platform::Graphics::OpenNull(1280, 720);
        std::string error;
        platform::Comic::Open(root, error, false);
        platform::SceneManager::LoadSceneAsync("Bench");
        platform::WireFrameServices(engine, {.canvases = true});
        for (int i = 0; i < 5; ++i) engine.RunFrame();  // scene built, balloons lent, glyphs in the atlas
    }
    ~Comic() {
        platform::SceneManager::UnloadAll();
        platform::Routines::Clear();
        platform::Comic::Close();
        platform::Graphics::Close();
        platform::Material::ClearShared();
        FolioCore::ResetState();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::vector<Caption*> Captions() const {
        return platform::SceneManager::ActiveScene()->FindComponents<Caption>();
    }
    // One frame of the glide from step 0 to step 1 (the bench has no reader input to move it).
    void Frame(long n) {
        FolioCore::targetStep = 1;
        FolioCore::interpolatedStep = static_cast<float>(n % 100) * 0.01f;
        engine.RunFrame();
    }
};

void BM_ThirtyBalloonsWithTails(benchmark::State& state) {
    Comic comic;
    const auto captions = comic.Captions();
    if (captions.size() != kCaptions || !captions.front()->_uiText) {
        state.SkipWithError("the balloons did not show");
        return;
    }
    const long batchesBefore = platform::Canvas::batchRebuilds();
    const long meshesBefore = captions.front()->_uiText->rebuildCount();
    long n = 0;
    for (auto _ : state) comic.Frame(++n);
    state.counters["meshes/frame"] =
        static_cast<double>(captions.front()->_uiText->rebuildCount() - meshesBefore) / static_cast<double>(n);
    state.counters["balloons"] = static_cast<double>(captions.size());
    state.counters["batches/frame"] =
        static_cast<double>(platform::Canvas::batchRebuilds() - batchesBefore) / static_cast<double>(state.iterations());
}


// The same with every caption's text changing every frame: the texts are shaped and laid out anew.
void BM_ThirtyBalloonsWithChangingText(benchmark::State& state) {
    Comic comic;
    const auto captions = comic.Captions();
    if (captions.size() != kCaptions || !captions.front()->_uiText) {
        state.SkipWithError("the balloons did not show");
        return;
    }
    long n = 0;
    for (auto _ : state) {
        ++n;
        for (Caption* c : captions)
            for (CaptionState& s : c->states) s.text = (n & 1) ? "Ahoy, lighthouse!" : "Is anyone there?";
        comic.Frame(n);
    }
}

}  // namespace

BENCHMARK(BM_ThirtyBalloonsWithTails)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ThirtyBalloonsWithChangingText)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
