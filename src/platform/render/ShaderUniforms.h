#pragma once
// The uniforms a shader may declare, one rule for the device that links it and for `folio validate`,
// which has no device and reads the source: the types the engine can set, the values it hands every
// draw by name, and what it refuses.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class UniformType { Float, Vec2, Vec3, Vec4, Mat4, Int, Sampler2D };

// "vec3" -> Vec3; none for a type the engine cannot set.
std::optional<UniformType> UniformTypeNamed(std::string_view glslType);
const char* GlslTypeName(UniformType type);

// Values the engine sets from the draw itself rather than from the material.
enum class EngineUniform {
    None,
    ObjectToWorld,    // _ObjectToWorld, mat4
    MatrixV,          // _MatrixV, mat4
    MatrixP,          // _MatrixP, mat4
    CameraPosition,   // _WorldSpaceCameraPos, vec3
    CameraPixelRect,  // _CameraPixelRect, vec4
    ScreenParams,     // _ScreenParams, vec4
    PixelOffset,      // _PixelOffset, vec2
    MainTex,          // _MainTex, sampler2D: the material's own texture first
};
EngineUniform EngineUniformNamed(std::string_view name);
UniformType EngineUniformType(EngineUniform u);

// Why a uniform of this name and declared type cannot be set, or "" when it can.
std::string UniformRefusal(std::string_view name, std::string_view glslType);
// The same for a uniform block, which the engine never fills.
std::string UniformBlockRefusal(std::string_view blockName);

// A declaration in GLSL source that the engine would refuse, at its 1-based line and column.
struct RefusedUniform {
    std::string name;
    std::string why;
    int line = 0, column = 0;
};
// Every `uniform` declaration of the source (comments and preprocessor lines left out) that would be
// refused. Unused ones count too: the linker drops them silently, an author should still hear of them.
std::vector<RefusedUniform> RefusedUniforms(std::string_view source);

}  // namespace platform
