// libFuzzer target: any bytes as an input script. Parsing either succeeds or names the bad line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/input/InputScript.h"
#include "main/RegisterAllTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cli::RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::InputScript script;
    std::string error;
    const bool ok = script.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
    if (!ok && error.rfind("fuzz.txt:", 0) != 0) __builtin_trap();
    return 0;
}
