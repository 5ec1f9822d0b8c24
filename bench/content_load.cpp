// Loading a scene file of 300 objects carrying 2,000 frame states in total (target: under 30 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "folio/panels/FrameState.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/YamlEvents.h"
#include <yaml.h>
#include "platform/reflect/Fields.h"
#include "platform/reflect/Registry.h"

namespace {

// A record-heavy component shaped like a panel: a list of frame states and a script over them.
class BenchPanel : public platform::Component {
    PLATFORM_COMPONENT(BenchPanel)
public:
    std::vector<Inkwell::Folio::FrameState> frameStates;
    std::vector<std::string> frameStateScript;
    int startIndex = 0;
};

// The descriptor is built once, on the first call. Its names are the keys that SceneText writes
// under BenchPanel, so a renamed field must change in both places.
const platform::ComponentType& BenchPanel::Type() {
    static const auto type = platform::ComponentType::Of<BenchPanel>("BenchPanel", {
        {"frameStates", &BenchPanel::frameStates},
        {"frameStateScript", &BenchPanel::frameStateScript},
        {"startIndex", &BenchPanel::startIndex},
    });
    return type;
}
// The variable exists for its initialiser, which registers the type during static initialisation,
// before a benchmark asks the loader for "BenchPanel".
const bool benchPanelRegistered = platform::ComponentRegistry::Add(BenchPanel::Type());

constexpr int kObjects = 300;
constexpr int kStates = 2000;

// Builds the scene in memory, the same text on each call, so the load, parse and event benchmarks
// all work on equal input.
std::string SceneText() {
    std::string s = "objects:\n";
    int state = 0;
    // The share is the difference of two rounded-down running totals: object 0 gets 6 - 0 = 6
    // states, object 1 gets 13 - 6 = 7 and object 2 gets 20 - 13 = 7. The pattern repeats, and the
    // total is exactly 2000.
    for (int o = 0; o < kObjects; ++o) {
        // Spread the states as evenly as the numbers allow.
        const int here = kStates * (o + 1) / kObjects - kStates * o / kObjects;
        s += "  - name: Panel " + std::to_string(o) + "\n";
        s += "    transform: { position: [" + std::to_string(o) + ", 0, 0], rotation: [0, 0, 0] }\n";
        s += "    components:\n      - Camera: { depth: " + std::to_string(o) + ", backgroundColor: \"#101018\" }\n";
        s += "      - BenchPanel:\n          startIndex: 0\n          frameStates:\n";
        // The state number runs on across objects, so ids are unique in the file: object 0 has s0
        // to s5 and object 1 has s6 to s12.
        for (int i = 0; i < here; ++i, ++state)
            s += "            - { id: s" + std::to_string(state) +
                 ", leftVal: 10, leftUnits: Percent, hPositionType: Edge, borderColor: \"#FFFFFF\" }\n";
        // Names the last state just written, s5 for object 0. This needs at least one state per
        // object, which the 6 or 7 above provide.
        s += "          frameStateScript: [s" + std::to_string(state - 1) + ", Hold, End]\n";
        // Each panel also gets a child, so the loader creates 600 objects in all.
        s += "    children:\n      - name: Layer\n        transform: { position: [0, 0, 5] }\n";
    }
    return s;
}

// Times the whole path from file to scene. The scene is destroyed at the end of each iteration, so
// its teardown counts here, unlike in BM_ObjectsFromParsedDocument.
void BM_LoadScene300Objects2000States(benchmark::State& st) {
    const auto dir = std::filesystem::temp_directory_path() / "folio-bench-content";
    std::filesystem::create_directories(dir / "scenes");
    const auto file = dir / "scenes" / "Big.yaml";
    std::ofstream(file) << SceneText();
    size_t errors = 0;
    for (auto _ : st) {
        std::vector<platform::ContentError> e;
        auto scene = platform::content::LoadSceneFile(file, "Big", dir, e);
        // Errors are added up and judged after the loop, so a scene that loads only in part cannot
        // pass as a fast load.
        errors += e.size();
        benchmark::DoNotOptimize(scene.get());
    }
    if (errors) st.SkipWithError("the generated scene has content errors");
    // Any value of the variable, even an empty one, keeps the generated file for inspection.
    if (!std::getenv("FOLIO_BENCH_KEEP")) std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene300Objects2000States)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The YAML stage alone (parse and document teardown), to see where the time of a load goes.
void BM_ParseOnly(benchmark::State& st) {
    const std::string text = SceneText();
    for (auto _ : st) {
        platform::content::YamlParseError error;
        auto docs = platform::content::ParseYamlDocuments(text, error);
        benchmark::DoNotOptimize(docs);
        // The documents are freed with the clock stopped, so the figure holds the parse alone.
        st.PauseTiming();
        docs.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

// Pulls the raw libyaml events and drops them. The gap between this and BM_ParseOnly is the cost
// of building documents from the events.
void BM_LibyamlEventsOnly(benchmark::State& st) {
    const std::string text = SceneText();
    for (auto _ : st) {
        yaml_parser_t p;
        yaml_parser_initialize(&p);
        // The parser reads straight from this buffer, so text must outlive it.
        yaml_parser_set_input_string(&p, reinterpret_cast<const unsigned char*>(text.data()), text.size());
        yaml_event_t e;
        // Ends at the stream's end event or when the parser reports failure. The type is read
        // first because deleting the event clears it.
        for (bool more = true; more && yaml_parser_parse(&p, &e);) {
            more = e.type != YAML_STREAM_END_EVENT;
            yaml_event_delete(&e);
        }
        yaml_parser_delete(&p);
    }
}
BENCHMARK(BM_LibyamlEventsOnly)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
// Objects and fields from an already parsed document (scene teardown not timed).
void BM_ObjectsFromParsedDocument(benchmark::State& st) {
    const std::string text = SceneText();
    platform::content::YamlParseError error;
    // Parsed once, outside the loop; each iteration fills a new scene from the same document.
    auto docs = platform::content::ParseYamlDocuments(text, error);
    if (!docs || docs->empty()) {
        st.SkipWithError("the generated scene does not parse");
        return;
    }
    for (auto _ : st) {
        auto scene = std::make_unique<platform::Scene>("Big");
        platform::LoadContext ctx;
        ctx.file = "Big.yaml";
        platform::content::LoadObjects(docs->front(), *scene, ctx);
        benchmark::DoNotOptimize(scene.get());
        st.PauseTiming();
        scene.reset();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_ObjectsFromParsedDocument)->Unit(benchmark::kMillisecond);
}  // namespace
