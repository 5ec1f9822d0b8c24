// Renderers that name a shader must name one that exists: otherwise the layer is silently not drawn.
#include <algorithm>
#include <optional>

#include "platform/reflect/ContentChecks.h"
#include "platform/reflect/LoadContext.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/ShaderUniforms.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/RegisterTypes.h"
#include "platform/system/Files.h"
#include "platform/base/InsideFolder.h"

namespace platform {

void CheckShaderName(CheckContext& check, std::string_view field, const std::string& name) {
    if (name.empty()) return;
    const std::string problem = Shader::Problem(name, check.load().comicRoot);
    if (!problem.empty()) check.Error(field, "expected the name of a shader, got \"" + name + "\": " + problem);
}

void CheckShaderFiles(const std::filesystem::path& comicRoot, std::vector<ContentError>& errors) {
    const std::filesystem::path folder = comicRoot / "shaders";
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".glsl") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Only what a run would read: inside the comic, a regular file, within the size limit.
        const std::filesystem::path relative = file.lexically_relative(comicRoot);
        const FolderFile at = ResolveInsideFolder(comicRoot, relative);
        if (!at.ok()) continue;
        const std::optional<std::string> text = Files::ReadFile(at.resolved.string(), Shader::kMaxSourceBytes);
        if (!text) continue;
        for (const RefusedUniform& r : RefusedUniforms(*text))
            errors.push_back({file.string(), r.line, r.column, r.name, r.why});
    }
}

namespace {
template <class R>
void CheckRendererShader(const void* self, CheckContext& check) {
    CheckShaderName(check, "shader", static_cast<const R*>(self)->shader);
}
}  // namespace

}  // namespace platform

void platform::RegisterShaderContentChecks() {
    ::platform::ContentChecks::Add("SpriteRenderer", CheckRendererShader<SpriteRenderer>);
    ::platform::ContentChecks::Add("MeshRenderer", CheckRendererShader<MeshRenderer>);
}
