// libFuzzer target: any bytes as a scene file. The loader must report errors, never crash, hang or leak.
// Build: CXX=clang++ cmake -S . -B build-fuzz -DFOLIO_FUZZ=ON -DFOLIO_BENCH=OFF && cmake --build build-fuzz
//        --target fuzz_scene_loader
// Run:   build-fuzz/fuzz_scene_loader -max_total_time=60 tests/fixtures/broken/scenes tests/fixtures/basic/scenes
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<platform::ContentError> errors;
    auto scene = platform::content::LoadSceneText(text, "fuzz.yaml", "Fuzz", "/nonexistent-comic-root", errors);
    size_t total = 0;
    for (auto& e : errors) total += e.ToString().size();
    scene->ForEachObject([&](platform::Object& o) { total += o.path().size(); });
    return total == static_cast<size_t>(-1);
}
