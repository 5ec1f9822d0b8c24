// Renderers that name a shader must name one that exists: otherwise the layer is silently not drawn.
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
    // Only what a run would read: regular files inside the comic, within the size limit.
    for (const FolderListing::Entry& file : ListInsideFolder(comicRoot, "shaders", ".glsl", true).files) {
        const std::optional<std::string> text = Files::ReadFile(file.resolved.string(), Shader::kMaxSourceBytes);
        if (!text) continue;
        for (const RefusedUniform& r : RefusedUniforms(*text))
            errors.push_back({file.listed.string(), r.line, r.column, r.name, r.why});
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
