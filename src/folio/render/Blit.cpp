/*
 * Queues one full-screen material pass for each camera, reading the camera's color target and
 * writing either back to it or to a named texture.
 */
#include "folio/render/Blit.h"

#include "platform/render/Material.h"
#include "platform/base/Log.h"

namespace Inkwell::Folio {

void Blit::Create() {
    // With three passes the highest index is 2, so 5 becomes 2 and -4 becomes -1. Without a
    // material the upper limit is 1.
    const int highest = settings.blitMaterial ? settings.blitMaterial->passCount() - 1 : 1;
    int& index = settings.blitMaterialPassIndex;
    index = index <= highest ? index : highest;
    if (index < -1) index = -1;
    blitPass = std::make_unique<BlitPass>(settings.Event, settings.blitMaterial, index, name);
    m_RenderTextureHandle.Init(settings.textureId);
}

void Blit::AddRenderPasses(platform::ScriptableRenderer& renderer, platform::RenderingData&) {
    const platform::RenderTargetHandle src = renderer.cameraColorTarget();
    const platform::RenderTargetHandle dst =
        settings.destination == Target::Color ? platform::RenderTargetHandle::CameraTarget() : m_RenderTextureHandle;
    if (!settings.blitMaterial) {
        platform::Log::Warning(std::string("Missing Blit Material. ") + typeName() +
                               " blit pass will not execute. Check for missing reference in the assigned renderer.");
        return;
    }
    if (!blitPass) Create();
    blitPass->Setup(src, dst);
    // The renderer gets a raw pointer; this feature keeps ownership, so blitPass must outlive the
    // queued work.
    renderer.EnqueuePass(blitPass.get());
}

}  // namespace Inkwell::Folio
