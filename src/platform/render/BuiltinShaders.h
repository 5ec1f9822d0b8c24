#pragma once
// Shaders the engine itself needs, compiled from source held in the program.
#include <string>

namespace platform {

// Source of a built-in shader ("Sprites/Default", "Hidden/BlitCopy", "Hidden/ImmediateTexture"), or null.
const char* BuiltinShaderSource(const std::string& name);

}  // namespace platform
