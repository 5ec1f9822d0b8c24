#pragma once
// A shader found by name among the comic's shaders/ folder.
//
// "Hidden/PanelShader" lives in shaders/Hidden/PanelShader.glsl: one file holding both stages. It is
// compiled once with VERTEX defined and once with FRAGMENT defined (after its #version line), so each
// stage sits in an #ifdef block. A file with no VERTEX block gets the engine's clip-space quad stage
// (positions already in clip space, texture coordinates out as vUV), as full-screen passes need.
// Optional lines inside the file:
//   #pragma passes 2                      the shader has 2 passes; pass i is compiled with PASS defined as i
//   #pragma property _TintColor 1 1 1 1   default value of a parameter (1 to 4 numbers, or 16 for a mat4)
// Its uniforms must be of a type the engine sets (ShaderUniforms.h); a program using another is refused.
// Built-in shaders ("Sprites/Default", "Hidden/BlitCopy", "Hidden/ImmediateTexture") need no file, and
// neither do the reader's panel shaders ("Hidden/PanelShader", "Hidden/PipelinePanelShader"), which a
// comic may replace with its own file of that name. Shader files must lie inside the comic folder (links
// that lead out of it are refused) and be regular files of at most 1 MiB.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct GpuProgram;

struct ShaderProperty {
    std::string name;
    std::vector<float> value;  // 1 (float), 2 to 4 (vector; 4 is also a colour) or 16 (matrix) numbers
};

class Shader {
public:
    // The shader of this name: built-in, or loaded from <comic>/shaders/<name>.glsl; null (with one log
    // line per name) when there is none.
    static std::shared_ptr<Shader> Find(const std::string& name);
    // Why `name` would resolve to nothing in the comic at comicRoot, or "" when it resolves (validate).
    static std::string Problem(const std::string& name, const std::filesystem::path& comicRoot);
    // From source text (built-ins, tests). `origin` names the source in compiler messages.
    static std::shared_ptr<Shader> FromSource(std::string name, std::string source, std::string origin);
    // The comic folder whose shaders/ Find searches. Forgets shaders found so far.
    static void SetSearchRoot(const std::filesystem::path& comicRoot);
    static void ClearCache();
    static constexpr size_t kMaxSourceBytes = 1 << 20;  // shaders are a few kilobytes

    const std::string& name() const { return name_; }
    // The program's own source, not a comic's file of that name.
    bool builtin() const { return origin_.rfind("builtin:", 0) == 0; }
    const std::string& origin() const { return origin_; }
    const std::string& source() const { return source_; }
    int passCount() const { return passCount_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }

    // The compiled program of one pass, built on first use with the open graphics device; null when
    // compiling failed (logged once with the file and the compiler's message) or there is no device.
    GpuProgram* program(int pass);
    // The stage sources of one pass as handed to the compiler.
    std::pair<std::string, std::string> StageSources(int pass) const;
    // Drops compiled programs (the device went away).
    void ReleasePrograms();

private:
    Shader(std::string name, std::string source, std::string origin);
    std::string name_, source_, origin_;
    int passCount_ = 1;
    bool canvasVertexStage_ = false;  // `#pragma vertex canvas`: a canvas graphic without its own vertex stage
    std::vector<ShaderProperty> properties_;
    std::vector<std::shared_ptr<GpuProgram>> programs_;
    std::vector<bool> failed_;
    unsigned deviceGeneration_ = 0;
};

class CheckContext;
// A content check: an error at `field` when the shader `name` resolves to nothing in the comic.
void CheckShaderName(CheckContext& check, std::string_view field, const std::string& name);

struct ContentError;
// An error at each uniform declared in the comic's shader files that the engine cannot set, whether or
// not a scene names the shader yet (validate).
void CheckShaderFiles(const std::filesystem::path& comicRoot, std::vector<ContentError>& errors);

}  // namespace platform
