/*
 * Manages which material a renderer draws with: the shared one, looked up on first need, or a
 * private copy made the first time material() is called. Once the copy exists it wins, and later
 * changes to the shared material no longer reach this renderer.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Object.h"

namespace platform {

Renderer::Renderer(const Renderer& other)
    : Component(other), sortingOrder(other.sortingOrder), layer(other.layer), sharedMaterial_(other.sharedMaterial_) {}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    // Looked up late because the shader name comes from the derived class. Setting a null shared
    // material brings this default back on the next call.
    if (!sharedMaterial_) sharedMaterial_ = Material::Shared(defaultShaderName());
    return sharedMaterial_;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownMaterial_.reset();
}

Material& Renderer::material() {
    if (!ownMaterial_) {
        auto shared = sharedMaterial();
        ownMaterial_ = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>(nullptr);
    }
    return *ownMaterial_;
}

Material* Renderer::activeMaterial() const {
    if (ownMaterial_) return ownMaterial_.get();
    return sharedMaterial().get();
}

Vector3 Renderer::sortPoint() const { return transform().position(); }

}  // namespace platform
