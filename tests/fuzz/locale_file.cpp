// libFuzzer target: any bytes as a locale file. Entries load or are reported with the file's name; the
// reader never crashes, hangs or keeps a text that is not valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "folio/captions/LocaleFile.h"
#include "platform/data/Utf8.h"
#include "main/RegisterAllTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cli::RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Inkwell::Folio::LocaleTexts texts;
    std::vector<platform::ContentError> errors;
    Inkwell::Folio::ParseLocaleText(text, "fuzz.yaml", texts, errors);
    for (auto& e : errors)
        if (e.file != "fuzz.yaml" || e.message.empty()) __builtin_trap();
    for (auto& [key, value] : texts)
        if (!platform::Utf8::IsValid(key) || !platform::Utf8::IsValid(value)) __builtin_trap();
    return 0;
}
