// A pipeline feature's material must name a shader that exists.
#include "folio/render/BlitSettings.h"
#include "platform/reflect/ContentChecks.h"
#include "platform/render/Shader.h"
#include "folio/RegisterTypes.h"

namespace Inkwell::Folio {
namespace {

void CheckBlitFeature(const void* self, platform::CheckContext& check) {
    platform::CheckShaderName(check, "blitMaterial", static_cast<const BlitFeatureEntry*>(self)->blitMaterial);
}

}  // namespace
}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterBlitContentCheck() {
    ::platform::ContentChecks::Add("BlitFeatureEntry", CheckBlitFeature);
}
