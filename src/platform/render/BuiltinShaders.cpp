/*
 * Holds GLSL sources as string constants and hands them out by name. Two separate lookups exist: a
 * fixed set compiled in here, and a table that other code fills through AddDefaultShader. Neither
 * falls back on the other, so a caller wanting both must ask both. Some sources carry only a
 * fragment stage and need one of the two shared vertex stages joined to them.
 */
#include "platform/render/BuiltinShaders.h"

#include <map>

namespace platform {
namespace {

// World-space sprites and meshes: texture x vertex colour x the material's tints.
const char* kSprite = R"(#version 330 core
#pragma property _Color 1 1 1 1
#pragma property _TintColor 1 1 1 1
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixV;
uniform mat4 _MatrixP;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = _MatrixP * _MatrixV * _ObjectToWorld * vec4(aPosition, 1.0);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _TintColor;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * vColor * _Color * _TintColor; }
#endif
)";

// Has no #version line, since GLSL wants that ahead of all other code; this text must follow a
// source that has one. Positions pass through unchanged, so (-1, -1) lands in the lower left
// corner of the viewport.
const char* kClipSpaceVertex = R"(
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
out vec2 vUV;
void main() {
    vUV = aUV;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
#endif
)";

// Full-screen copy.
const char* kBlitCopy = R"(#version 330 core
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV); }
#endif
)";

// A tinted texture over a screen rectangle.
const char* kImmediate = R"(#version 330 core
#pragma property _Color 1 1 1 1
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * _Color; }
#endif
)";

// Canvas graphics: vertices in screen pixels, _MatrixP maps the drawn region to clip space.
const char* kCanvasVertex = R"(
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 _MatrixP;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = _MatrixP * vec4(aPosition.xy, 0.0, 1.0);
}
#endif
)";

// Reads vColor, which the canvas vertex stage writes and the clip-space one does not.
const char* kUiDefault = R"(#version 330 core
#pragma property _Color 1 1 1 1
#pragma vertex canvas
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * vColor * _Color; }
#endif
)";

// Built on first call, so registration works even from another file's static initialiser.
std::map<std::string, const char*>& Defaults() {
    static std::map<std::string, const char*> m;
    return m;
}

}  // namespace

// Keeps the pointer, not a copy, so the text must outlive the table. Repeating a name replaces its
// source.
bool AddDefaultShader(const std::string& name, const char* source) {
    Defaults()[name] = source;
    return true;
}

// Uses find because operator[] would insert a null entry for an unknown name.
const char* DefaultShaderSource(const std::string& name) {
    auto it = Defaults().find(name);
    return it == Defaults().end() ? nullptr : it->second;
}

const char* ClipSpaceVertexStage() { return kClipSpaceVertex; }
const char* CanvasVertexStage() { return kCanvasVertex; }

// Matching is exact and case-sensitive: "UI/default" gives null.
const char* BuiltinShaderSource(const std::string& name) {
    if (name == "Sprites/Default") return kSprite;
    if (name == "Hidden/BlitCopy") return kBlitCopy;
    if (name == "Hidden/ImmediateTexture") return kImmediate;
    if (name == "UI/Default") return kUiDefault;
    return nullptr;
}

}  // namespace platform
