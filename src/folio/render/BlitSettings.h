#pragma once
// Settings of the pipeline feature that draws every panel's matte and border in one pass per camera.
#include <memory>
#include <string>
#include <vector>

#include "platform/reflect/ValueTypes.h"
#include "platform/render/Pipeline.h"

namespace platform {
class FieldTable;
class Material;
}  // namespace platform

namespace Inkwell::Folio {

// Where the pass writes.
enum class Target { Color = 0, Texture = 1 };
PLATFORM_ENUM(Target, {"Color", Target::Color}, {"Texture", Target::Texture})

// Exists beside Target; nothing reads it.
enum class RenderTarget { Color = 0, RenderTexture = 1 };
PLATFORM_ENUM(RenderTarget, {"Color", RenderTarget::Color}, {"RenderTexture", RenderTarget::RenderTexture})

struct BlitSettings {
    platform::RenderPassEvent Event = platform::RenderPassEvent::AfterRenderingOpaques;
    std::shared_ptr<platform::Material> blitMaterial;
    int blitMaterialPassIndex = -1;
    Target destination = Target::Color;
    std::string textureId = "_BlitPassTexture";
};

// One feature as the comic's pipeline.yaml writes it; the material is named by its shader.
struct BlitFeatureEntry {
    std::string name = "Blit";
    platform::RenderPassEvent Event = platform::RenderPassEvent::AfterRenderingOpaques;
    std::string blitMaterial;  // shader name; empty: no material
    int blitMaterialPassIndex = -1;
    Target destination = Target::Color;
    std::string textureId = "_BlitPassTexture";
    static const platform::FieldTable& Fields();
};

struct PipelineFile {
    std::vector<BlitFeatureEntry> features;
    static const platform::FieldTable& Fields();
};

}  // namespace Inkwell::Folio
