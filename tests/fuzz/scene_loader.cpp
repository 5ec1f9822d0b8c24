// libFuzzer target: any bytes as a scene file. The loader must report errors, never crash, hang or leak.
// Every component type is registered, so every field table (canvas, audio, panels...) is reached.
// Run:   scripts/fuzz scene_loader 60   (builds build-fuzz/ with clang; seeds: every scene in the fixtures and
//        the bundled comic; dictionary: every field of every table)
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/SceneLoader.h"
#include "main/RegisterAllTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cli::RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<platform::ContentError> errors;
    auto scene = platform::content::LoadSceneText(text, "fuzz.yaml", "Fuzz", "/nonexistent-comic-root", errors);
    size_t total = 0;
    for (auto& e : errors) total += e.ToString().size();
    scene->ForEachObject([&](platform::Object& o) { total += o.path().size(); });
    return total == static_cast<size_t>(-1);
}
