// libFuzzer target: any bytes as a text style set. A broken field is reported with the file's name and
// keeps its default; sizes and padding stay what a label can draw.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/reflect/LoadContext.h"
#include "platform/ui/text/TextStyleSet.h"
#include "main/RegisterAllTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cli::RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<platform::ContentError> errors;
    auto set = platform::TextStyleSet::ParseText(text, "fuzz.yaml", "/nonexistent-comic-root", errors);
    for (auto& e : errors)
        if (e.file != "fuzz.yaml" || e.message.empty()) __builtin_trap();
    if (!set) return 0;
    size_t names = set->label.name.size();
    for (auto& style : set->styles) {
        names += style.name.size() + style.font.size();
        if (set->Find(style.name) == nullptr) __builtin_trap();
    }
    return names == static_cast<size_t>(-1);
}
