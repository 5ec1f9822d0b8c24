#pragma once
// The per-camera pass of the built-in render path that paints a panel's matte and border around its
// frame. The panel writes the colours and widths every frame; the drawing itself is the camera pass.
#include <memory>

#include "folio/render/Border.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace platform {
class Camera;
class Material;
}

namespace Inkwell::Folio {

class PanelEffects : public platform::Component, public platform::CameraPostPass {
    PLATFORM_COMPONENT(PanelEffects)
public:
    platform::Color matteColor{0, 0, 0, 0};
    platform::Color borderColor{0, 0, 0, 0};
    Border border;
    // Built from the shader "Hidden/PanelShader" when the pass is created.
    std::shared_ptr<platform::Material> _material;
    platform::Ref<platform::Camera> _camera;
    // The camera on the child "Background Camera" of the FolioCore object; may be missing.
    platform::Ref<platform::Camera> _backgroundCamera;

    void Awake() override;
    // After the camera has drawn: a plain copy when matte and border are both opaque black, else the
    // copy goes through _material with the matte, border, window and comic-area values.
    void OnRenderImage(platform::RenderImage& source, platform::RenderImage& destination) override;
    // Without a matte only the border changes: the camera draws straight to the screen and the border is
    // painted over it ("Hidden/PanelBorderShader"), unless the comic brings its own panel shader.
    bool PaintsInPlace() override;
    void PaintInPlace(platform::RenderImage& picture) override;

private:
    platform::Camera* camera();
    void SetPassParameters(platform::Material& m);
    std::shared_ptr<platform::Material> _borderMaterial;
};

}  // namespace Inkwell::Folio
