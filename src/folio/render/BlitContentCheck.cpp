// A pipeline feature's material must name a shader that exists.
#include "folio/render/BlitSettings.h"
#include "platform/reflect/ContentChecks.h"
#include "platform/render/Shader.h"

namespace Inkwell::Folio {
namespace {

void CheckBlitFeature(const void* self, platform::CheckContext& check) {
    platform::CheckShaderName(check, "blitMaterial", static_cast<const BlitFeatureEntry*>(self)->blitMaterial);
}

}  // namespace
PLATFORM_REGISTER_CONTENT_CHECK("BlitFeatureEntry", CheckBlitFeature);
}  // namespace Inkwell::Folio
