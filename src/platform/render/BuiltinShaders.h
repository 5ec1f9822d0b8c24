#pragma once
// Shaders the engine itself needs, compiled from source held in the program.
#include <string>

namespace platform {

// Source of a built-in shader ("Sprites/Default", "Hidden/BlitCopy", "Hidden/ImmediateTexture"), or null.
// The engine's own passes rely on these: content cannot replace them.
const char* BuiltinShaderSource(const std::string& name);

// Shaders the program brings that a comic may replace with a file of the same name under shaders/
// (the reader's panel shaders). Registered at start-up; the source must outlive the program.
bool AddDefaultShader(const std::string& name, const char* source);
// Source of such a shader, or null.
const char* DefaultShaderSource(const std::string& name);

// The vertex stage of a shader that brings none: a quad whose positions arrive in clip space, passing its
// texture coordinates on as vUV (full-screen passes and immediate-mode drawing).
const char* ClipSpaceVertexStage();
// The vertex stage a shader asks for with `#pragma vertex canvas`: canvas vertices in screen pixels with
// colour, mapped by _MatrixP, passing vUV and vColor on.
const char* CanvasVertexStage();

}  // namespace platform
