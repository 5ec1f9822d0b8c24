#pragma once
// What draws an object in the 3D world: a material (shared or the renderer's own copy) and a sorting
// order. SpriteRenderer and MeshRenderer build on it.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform {

class Camera;
class RenderDevice;
struct DrawContext;

// One camera's view, worked out once per camera and shared by every renderer it draws.
struct CameraView {
    const Camera* camera = nullptr;
    const DrawContext* base = nullptr;  // view, projection, camera position, viewport, screen
    Matrix4 worldToCamera{1};
    float pixelsPerUnitAtDistanceOne = 1;  // viewport pixels covered by one world unit one unit ahead
};

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);  // a copy shares the material, never the private copy

    int sortingOrder = 0;  // lower draws first; within one order, farther draws first
    int layer = 0;         // 0..31, matched against each camera's cullingMask

    // The material shared with other renderers (by default the one for the renderer's shader name).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: on first use, a copy of the shared one that only it uses. Setting a
    // shared material afterwards drops the copy.
    Material& material();
    bool hasOwnMaterial() const { return ownMaterial_ != nullptr; }
    // What draws: the own copy if there is one, else the shared material.
    Material* activeMaterial() const;

    // Called for every camera that will draw this renderer this frame, before any camera draws (a sprite
    // asks its texture for the resolution this view needs).
    virtual void PrepareDraw(const CameraView& view) { (void)view; }
    // Draw calls for one camera.
    virtual void Draw(RenderDevice& device, const CameraView& view) = 0;
    // World-space point used to sort back to front.
    virtual Vector3 sortPoint() const;
    // Radius around sortPoint that holds everything drawn (for skipping what a camera cannot see);
    // negative: never skipped.
    virtual float boundsRadius() { return -1; }

protected:
    virtual std::string defaultShaderName() const = 0;
    mutable std::shared_ptr<Material> sharedMaterial_;
    std::shared_ptr<Material> ownMaterial_;
};

}  // namespace platform
