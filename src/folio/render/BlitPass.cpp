/*
 * Packs the scene's panels into fixed-size arrays, one slot per panel with a camera, and draws the
 * source through a material that reads them. Setup chooses source and destination and has to come
 * before Execute, which collects the panel outputs, fills the slots, hands them to the material
 * and then records the blits. FrameCleanup gives back the temporary texture, judging by the same
 * destination.
 */
#include "folio/render/BlitPass.h"

#include <algorithm>
#include <cmath>

#include "folio/core/FolioCore.h"
#include "folio/render/FolioRenderer.h"
#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorSpace.h"
#include "platform/render/Material.h"
#include "platform/system/Display.h"

namespace Inkwell::Folio {

using platform::Color;
using platform::Rect;

BlitPass::BlitPass(platform::RenderPassEvent event, std::shared_ptr<platform::Material> material, int passIndex,
                   std::string tag)
    : blitMaterial(std::move(material)), blitShaderPassIndex(passIndex), m_ProfilerTag(std::move(tag)) {
    renderPassEvent = event;
    m_TemporaryColorTexture.Init("_TemporaryColorTexture");
    CollectPanels();
    if (!_backgroundCamera) {
        // Found by the child's name, so renaming that object leaves _backgroundCamera empty and
        // the material's background color unset by this pass.
        _core.reset(platform::SceneManager::FindObjectOfType<FolioCore>());
        if (FolioCore* core = _core.get())
            if (platform::Object* bg = core->object().FindChild("Background Camera"))
                _backgroundCamera.reset(bg->GetComponent<platform::Camera>());
    }
    // Sized once here because FillSlot writes by index without checking bounds; _cameraPos holds
    // three floats a slot, 72 in all.
    _borderSize.assign(kSlots, 0);
    _offscreenLeftEdge.assign(kSlots, 0);
    _offscreenRightEdge.assign(kSlots, 0);
    _offscreenTopEdge.assign(kSlots, 0);
    _offscreenBottomEdge.assign(kSlots, 0);
    _borderColor.assign(kSlots, Color());
    _tintColor.assign(kSlots, Color());
    _cameraPos.assign(3 * kSlots, 0);
    _projectionMatrix.assign(kSlots, platform::Matrix4(0));
}

void BlitPass::Setup(const platform::RenderTargetHandle& src, const platform::RenderTargetHandle& dst) {
    source = src;
    destination = dst;
}

void BlitPass::FillSlot(int k, const PanelOutputs& p, float s, const FolioRenderer* renderer) {
    // A border of 3 at scale 1.5 is stored as 9.
    _borderSize[k] = 2 * p.borderSize * s;
    _borderColor[k] = platform::GammaToLinear(p.borderColor);
    _tintColor[k] = platform::GammaToLinear(p.matteColor);
    // Dereferenced unchecked: FillSlots must skip entries without a camera first.
    _projectionMatrix[k] = p.camera->projectionMatrix();
    _cameraPos[3 * k] = p.position.x;
    _cameraPos[3 * k + 1] = p.position.y;
    _cameraPos[3 * k + 2] = p.position.z;
    if (!renderer) return;
    const Rect& S = renderer->shownRect();
    const Rect& F = p.frameRect;
    // Left and right bound the visible span, counted from the window's left edge, or from pixel 0
    // if the window starts before it. With the shown area at 100..900, a window at 40..340 gives
    // 60 and 300; one at 700..1000 gives 0 and 200.
    _offscreenLeftEdge[k] = std::abs(std::max(S.xMin() - std::max(F.xMin(), 0.0f), 0.0f));
    _offscreenRightEdge[k] = (F.width + std::min(F.xMin(), 0.0f)) - std::max(F.xMax() - S.xMax(), 0.0f);
    _offscreenBottomEdge[k] = std::abs(std::max(S.yMin() - std::max(F.yMin(), 0.0f), 0.0f));
    _offscreenTopEdge[k] = F.height - std::max(F.yMax() - S.yMax(), 0.0f);
}

int BlitPass::FillSlots(std::span<const PanelOutputs> panels, std::span<const PanelOutputs> simplePanels, float s,
                        const FolioRenderer* renderer) {
    int k = 0;
    const size_t nPanels = std::min(panels.size(), static_cast<size_t>(kSlots));
    for (size_t i = 0; i < nPanels; ++i) {
        // k advances only for entries with a camera, so the filled slots have no gaps.
        if (!panels[i].camera) continue;
        FillSlot(k++, panels[i], s, renderer);
    }
    // Room is counted against all panels, camera or not.
    const size_t room = panels.size() >= static_cast<size_t>(kSlots) ? 0 : kSlots - panels.size();
    // With 20 panels, 3 of them without a camera, 17 slots are filled and room is 4, so at most 21
    // end up in use.
    const size_t nSimple = std::min(simplePanels.size(), room);
    for (size_t j = 0; j < nSimple; ++j) {
        if (!simplePanels[j].camera || k >= kSlots) continue;
        FillSlot(k++, simplePanels[j], s, renderer);
    }
    return k;
}

void BlitPass::SetMaterialParameters(const FolioRenderer* renderer) {
    platform::Material& m = *blitMaterial;
    m.SetColorArray("_TintColor", _tintColor);
    if (platform::Camera* bg = _backgroundCamera.get()) m.SetColor("_BackgroundColor", platform::GammaToLinear(bg->backgroundColor));
    m.SetFloatArray("_BorderSize", _borderSize);
    m.SetColorArray("_BorderColor", _borderColor);
    m.SetFloatArray("_OffscreenLeftEdge", _offscreenLeftEdge);
    m.SetFloatArray("_OffscreenRightEdge", _offscreenRightEdge);
    m.SetFloatArray("_OffscreenBottomEdge", _offscreenBottomEdge);
    m.SetFloatArray("_OffscreenTopEdge", _offscreenTopEdge);
    m.SetMatrixArray("_ProjectionMatrix", _projectionMatrix);
    m.SetFloatArray("_CameraPos", _cameraPos);
    if (!renderer) return;
    const Rect& S = renderer->shownRect();
    const float h = static_cast<float>(platform::Display::screenHeight());
    m.SetFloat("_ScreenLeft", S.xMin());
    m.SetFloat("_ScreenRight", S.xMax());
    // Inverted values count from the top of the display: at height 1080, a yMin of 100 becomes
    // 980.
    m.SetFloat("_ScreenBottomInverted", h - S.yMin());
    m.SetFloat("_ScreenTopInverted", h - S.yMax());
    m.SetFloat("_ScreenBottom", S.yMin());
    m.SetFloat("_ScreenTop", S.yMax());
}

void BlitPass::Execute(platform::RenderContext& context, platform::RenderingData& data) {
    if (!blitMaterial) return;
    platform::CommandList* cmd = platform::CommandList::Get(m_ProfilerTag);
    platform::RenderTextureDescriptor desc = data.cameraTargetDescriptor;
    desc.depthBuffer = false;

    // Collecting, filling and setting must finish before the command list is executed, or the draw
    // would use the previous run's values.
    CollectPanelOutputs();
    const FolioRenderer* renderer = FolioCore::folioRenderer.get();
    FillSlots(panelScratch_, simpleScratch_, FolioCore::resolutionScale, renderer);
    SetMaterialParameters(renderer);

    if (destination == platform::RenderTargetHandle::CameraTarget()) {
        // The picture can't be read and overwritten in the same draw, so the result goes to a
        // temporary texture and is then copied back into source.
        cmd->GetTemporaryRT(m_TemporaryColorTexture, desc, filterMode);
        cmd->Blit(source, m_TemporaryColorTexture, blitMaterial.get(), blitShaderPassIndex);
        cmd->Blit(m_TemporaryColorTexture, source);
    } else {
        cmd->Blit(source, destination, blitMaterial.get(), blitShaderPassIndex);
    }
    context.ExecuteCommandList(*cmd);
    platform::CommandList::Release(cmd);
}

void BlitPass::FrameCleanup(platform::CommandList& cmd) {
    // Must mirror the branch in Execute: only the camera-target path takes a temporary texture, so
    // destination may not change in between.
    if (destination == platform::RenderTargetHandle::CameraTarget()) cmd.ReleaseTemporaryRT(m_TemporaryColorTexture);
}

}  // namespace Inkwell::Folio
