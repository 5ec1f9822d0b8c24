#pragma once
// Shaders the engine itself needs, compiled from source held in the program.
#include <string>

namespace platform {

// Source of a built-in shader ("Sprites/Default", "Hidden/BlitCopy", "Hidden/ImmediateTexture"), or null.
const char* BuiltinShaderSource(const std::string& name);

// The vertex stage of a shader that brings none: a quad whose positions arrive in clip space, passing its
// texture coordinates on as vUV (full-screen passes and immediate-mode drawing).
const char* ClipSpaceVertexStage();

}  // namespace platform
