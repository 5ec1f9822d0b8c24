#pragma once
// Sets the render pipeline up for the open comic. Under the "pipeline" render path the configuration
// comes from the comic's pipeline.yaml:
//
//   features:
//     - { name: PanelBlit, Event: AfterRenderingOpaques, blitMaterial: Hidden/PipelinePanelShader,
//         blitMaterialPassIndex: -1, destination: Color, textureId: _BlitPassTexture }
//
// (blitMaterial names the material's shader). Without that file it holds one such feature. Under the
// "builtin" render path no pipeline is configured and panels attach their own pass.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/reflect/LoadContext.h"

namespace platform {
struct PipelineConfig;
}

namespace Inkwell::Folio {

struct PipelineFile;
// Reads the comic's pipeline.yaml into `file`, errors into `errors`; false when there is no such file.
bool ReadPipelineFile(const std::filesystem::path& comicRoot, PipelineFile& file,
                      std::vector<platform::ContentError>& errors);

void ConfigureRenderPath();
// The configuration a pipeline.yaml describes (errors are logged with file and line).
std::shared_ptr<platform::PipelineConfig> LoadPipelineConfig(const std::filesystem::path& comicRoot);

}  // namespace Inkwell::Folio
