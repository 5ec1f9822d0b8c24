// libFuzzer target: any bytes as a scene file. The loader must report errors, never crash, hang or leak.
// Every component type is registered, so every field table (canvas, audio, panels...) is reached, and
// the fixture comic's templates are loaded, so that `template:` includes copy and override real ones.
// Run:   scripts/fuzz scene_loader 60   (builds build-fuzz/ with clang; seeds: every scene in the fixtures and
//        the bundled comic; dictionary: every field of every table)
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/SceneLoader.h"
#include "platform/content/Templates.h"
#include "main/RegisterAllTypes.h"

namespace {
const char* const kComic = FOLIO_SOURCE_DIR "/tests/fixtures/less-repetition";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cli::RegisterAllTypes();
    platform::Templates::Load(kComic);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<platform::ContentError> errors;
    auto scene = platform::content::LoadSceneText(text, "fuzz.yaml", "Fuzz", kComic, errors);
    size_t total = 0;
    for (auto& e : errors) total += e.ToString().size();
    scene->ForEachObject([&](platform::Object& o) { total += o.path().size(); });
    return total == static_cast<size_t>(-1);
}
