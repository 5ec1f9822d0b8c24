#include "platform/render/BuiltinShaders.h"

#include <string>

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

// The vertex stage of the passes whose positions arrive in clip space.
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
const char* kBlitCopyHead = R"(#version 330 core)";
const char* kBlitCopyFragment = R"(#ifdef FRAGMENT
uniform sampler2D _MainTex;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV); }
#endif
)";

// A tinted texture over a screen rectangle.
const char* kImmediateHead = R"(#version 330 core
#pragma property _Color 1 1 1 1)";
const char* kImmediateFragment = R"(#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * _Color; }
#endif
)";

}  // namespace

const char* BuiltinShaderSource(const std::string& name) {
    if (name == "Sprites/Default") return kSprite;
    static const std::string blitCopy = std::string(kBlitCopyHead) + kClipSpaceVertex + kBlitCopyFragment;
    static const std::string immediate = std::string(kImmediateHead) + kClipSpaceVertex + kImmediateFragment;
    if (name == "Hidden/BlitCopy") return blitCopy.c_str();
    if (name == "Hidden/ImmediateTexture") return immediate.c_str();
    return nullptr;
}

}  // namespace platform
