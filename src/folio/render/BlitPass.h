#pragma once
// The pipeline's panel pass: describes every panel and simple panel of the scene (up to 24) to one
// material as parameter arrays and draws the camera's picture through it, full screen.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Pipeline.h"
#include "platform/render/Texture.h"

namespace platform {
class Camera;
class Material;
}  // namespace platform

namespace Inkwell::Folio {

class FolioCore;
class FolioRenderer;
class Panel;
class SimplePanel;

class BlitPass : public platform::ScriptableRenderPass {
public:
    static constexpr int kSlots = 24;

    BlitPass(platform::RenderPassEvent event, std::shared_ptr<platform::Material> material, int passIndex,
             std::string tag);

    std::shared_ptr<platform::Material> blitMaterial;
    int blitShaderPassIndex = -1;
    platform::FilterMode filterMode{};  // never set: keeps its zero value
    platform::RenderTargetHandle source;
    platform::RenderTargetHandle destination;

    std::vector<platform::Ref<Panel>> _panels;
    std::vector<platform::Ref<SimplePanel>> _simplePanels;
    platform::Ref<platform::Camera> _backgroundCamera;

    std::vector<float> _borderSize;
    std::vector<float> _offscreenLeftEdge, _offscreenRightEdge, _offscreenTopEdge, _offscreenBottomEdge;
    std::vector<platform::Color> _borderColor;
    std::vector<platform::Color> _tintColor;
    std::vector<float> _cameraPos;  // 3 per slot
    std::vector<platform::Matrix4> _projectionMatrix;
    platform::Ref<FolioCore> _core;
    platform::RenderTargetHandle m_TemporaryColorTexture;
    std::string m_ProfilerTag;

    void Setup(const platform::RenderTargetHandle& src, const platform::RenderTargetHandle& dst);
    void Execute(platform::RenderContext& context, platform::RenderingData& data) override;
    void FrameCleanup(platform::CommandList& cmd) override;

    // What one panel (or simple panel) hands the pass.
    struct PanelOutputs {
        platform::Camera* camera = nullptr;  // null: skipped, takes no slot
        float borderSize = 0;
        platform::Color borderColor;
        platform::Color matteColor;
        platform::Vector3 position{0};
        platform::Rect frameRect;
    };
    // Fills slots from the panels first, then from as many simple panels as fit beside all the panels.
    // s is the resolution scale; the cut-off measures need the renderer. Returns the slots filled.
    int FillSlots(std::span<const PanelOutputs> panels, std::span<const PanelOutputs> simplePanels, float s,
                  const FolioRenderer* renderer);
    // Hands the arrays and the screen values to the material.
    void SetMaterialParameters(const FolioRenderer* renderer);

private:
    void CollectPanels();        // every Panel and SimplePanel of the running scene
    void CollectPanelOutputs();  // their outputs for this run
    void FillSlot(int k, const PanelOutputs& p, float s, const FolioRenderer* renderer);
    std::vector<PanelOutputs> panelScratch_, simpleScratch_;
};

}  // namespace Inkwell::Folio
