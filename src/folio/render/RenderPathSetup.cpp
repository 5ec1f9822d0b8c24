/*
 * Builds the render pipeline's configuration for the open comic and installs it, or clears it when
 * the comic does not use the pipeline. ConfigureRenderPath decides by the comic's renderPath;
 * LoadPipelineConfig turns each entry read by ReadPipelineFile, or one default entry, into a Blit
 * feature.
 */
#include "folio/render/RenderPathSetup.h"

#include "folio/render/Blit.h"
#include "platform/content/Comic.h"
#include "platform/content/YamlFile.h"
#include "platform/reflect/Fields.h"
#include "platform/render/Material.h"
#include "platform/base/Log.h"

namespace Inkwell::Folio {

bool ReadPipelineFile(const std::filesystem::path& comicRoot, PipelineFile& file,
                      std::vector<platform::ContentError>& errors) {
    const auto path = comicRoot / "pipeline.yaml";
    // False means only that the file is absent. A file with errors, or an empty one, still returns
    // true, so the default feature does not replace what the comic's author wrote.
    if (!std::filesystem::exists(path)) return false;
    platform::LoadContext ctx;
    ctx.file = platform::content::DisplayName(path, comicRoot);
    ctx.comicRoot = comicRoot;
    if (auto doc = platform::content::ReadYamlFile(path, ctx); doc && doc->IsMap())
        PipelineFile::Fields().Load(*doc, &file, ctx, "");
    else if (doc && !doc->IsNull())
        ctx.Error(*doc, "", "expected a mapping with a features: list");
    for (auto& e : ctx.errors) errors.push_back(std::move(e));
    return true;
}

std::shared_ptr<platform::PipelineConfig> LoadPipelineConfig(const std::filesystem::path& comicRoot) {
    PipelineFile file;
    std::vector<platform::ContentError> errors;
    if (ReadPipelineFile(comicRoot, file, errors)) {
        platform::LogContentErrors(errors);
    } else {
        BlitFeatureEntry panel;
        panel.name = "PanelBlit";
        panel.blitMaterial = "Hidden/PipelinePanelShader";
        // Fields not set here keep the defaults of BlitFeatureEntry.
        file.features.push_back(panel);
    }
    auto config = std::make_shared<platform::PipelineConfig>();
    for (const BlitFeatureEntry& e : file.features) {
        auto blit = std::make_unique<Blit>();
        blit->name = e.name;
        blit->settings.Event = e.Event;
        if (!e.blitMaterial.empty()) {
            auto material = platform::Material::FromShaderName(e.blitMaterial);
            // A name that yields no shader leaves the feature's material unset instead of holding
            // a material that cannot draw.
            if (material->shader()) blit->settings.blitMaterial = material;
        }
        blit->settings.blitMaterialPassIndex = e.blitMaterialPassIndex;
        blit->settings.destination = e.destination;
        blit->settings.textureId = e.textureId;
        config->features.push_back(std::move(blit));
    }
    return config;
}

// Passing null clears the configuration of a pipeline comic opened earlier.
void ConfigureRenderPath() {
    if (platform::Comic::isOpen() && platform::Comic::current().renderPath == "pipeline")
        platform::RenderPipeline::Configure(LoadPipelineConfig(platform::Comic::current().root));
    else
        platform::RenderPipeline::Configure(nullptr);
}

}  // namespace Inkwell::Folio
