// Renderers that name a shader must name one that exists: otherwise the layer is silently not drawn.
#include "platform/reflect/ContentChecks.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/RegisterTypes.h"

namespace platform {

void CheckShaderName(CheckContext& check, std::string_view field, const std::string& name) {
    if (name.empty()) return;
    const std::string problem = Shader::Problem(name, check.load().comicRoot);
    if (!problem.empty()) check.Error(field, "expected the name of a shader, got \"" + name + "\": " + problem);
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
