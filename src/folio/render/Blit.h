#pragma once
// The render-pipeline feature that adds the panel pass (BlitPass) to every camera's rendering.
#include <memory>

#include "folio/render/BlitPass.h"
#include "folio/render/BlitSettings.h"
#include "platform/render/Pipeline.h"

namespace Inkwell::Folio {

class Blit : public platform::RendererFeature {
public:
    BlitSettings settings;
    platform::RenderTargetHandle m_RenderTextureHandle;
    std::unique_ptr<BlitPass> blitPass;

    // Clamps the pass index to the material's passes and builds the pass.
    void Create() override;
    void AddRenderPasses(platform::ScriptableRenderer& renderer, platform::RenderingData& data) override;
    const char* typeName() const override { return "Blit"; }
};

}  // namespace Inkwell::Folio
