/*
 * Turns a camera's pose, lens settings and fractional viewport into the matrices and pixel
 * rectangle used for drawing. Nothing derived is cached: pixelRect reads the screen size on each
 * call, aspect follows from it and projectionMatrix from that, so a new resolution takes effect at
 * once. The only shared state is the current camera pointer.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Object.h"
#include "platform/core/SceneManager.h"
#include "platform/reflect/Registry.h"
#include "platform/system/Display.h"
#include "platform/RegisterTypes.h"

namespace platform {
namespace {
Camera* currentCamera = nullptr;

// Clamps both edges rather than the size, so only the part off screen is lost: on a screen 800
// wide, x -100 with width 300 becomes 0 to 200. A rectangle wholly outside ends with zero size,
// not a negative one.
Rect ClipToScreen(const Rect& r) {
    const float w = static_cast<float>(Display::screenWidth());
    const float h = static_cast<float>(Display::screenHeight());
    const float x0 = Clamp(r.x, 0, w), y0 = Clamp(r.y, 0, h);
    const float x1 = Clamp(r.x + std::max(r.width, 0.0f), 0, w);
    const float y1 = Clamp(r.y + std::max(r.height, 0.0f), 0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

const ComponentType& Camera::Type() {
    static const auto type = ComponentType::Of<Camera>("Camera", {
        {"fieldOfView", &Camera::fieldOfView},
        {"nearClipPlane", &Camera::nearClipPlane},
        {"farClipPlane", &Camera::farClipPlane},
        {"depth", &Camera::depth},
        {"backgroundColor", &Camera::backgroundColor},
        {"clearFlags", &Camera::clearFlags},
        {"rect", &Camera::rect},
        {"cullingMask", &Camera::cullingMask},
    });
    return type;
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Display::screenWidth());
    const float h = static_cast<float>(Display::screenHeight());
    return ClipToScreen({rect.x * w, rect.y * h, rect.width * w, rect.height * h});
}

// Clips before storing, so whatever lay off screen is not remembered. The minimum of 1 keeps the
// divisions finite when the screen has no size.
void Camera::SetPixelRect(const Rect& pixels) {
    const float w = static_cast<float>(std::max(Display::screenWidth(), 1));
    const float h = static_cast<float>(std::max(Display::screenHeight(), 1));
    const Rect c = ClipToScreen(pixels);
    rect = {c.x / w, c.y / h, c.width / w, c.height / h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4 Camera::projectionMatrix() const {
    const float fov = glm::radians(Clamp(fieldOfView, 0.01f, 179.0f));
    const float n = nearClipPlane > 0 ? nearClipPlane : 0.01f;
    // The far plane must lie beyond the near one or the projection divides by zero: near 0.3 with
    // far 0.2 uses 1.3.
    const float f = farClipPlane > n ? farClipPlane : n + 1.0f;
    return glm::perspectiveLH_NO(fov, aspect(), n, f);
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const Matrix4 camToWorld = glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(camToWorld);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector4 eye = worldToCameraMatrix() * Vector4(world, 1);
    const Vector4 clip = projectionMatrix() * eye;
    const Rect r = pixelRect();
    // Here w equals the eye-space depth, so a point level with the camera cannot be divided and
    // gets the viewport's centre.
    if (std::abs(clip.w) < 1e-12f) return {r.center(), eye.z};
    const Vector2 ndc(clip.x / clip.w, clip.y / clip.w);
    return {r.x + (ndc.x * 0.5f + 0.5f) * r.width, r.y + (ndc.y * 0.5f + 0.5f) * r.height, eye.z};
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : SceneManager::FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::current() { return currentCamera; }
// The pointer is not owned: reset it to null before the camera is destroyed.
void Camera::SetCurrent(Camera* camera) { currentCamera = camera; }

}  // namespace platform

void platform::RegisterCamera() {
    ::platform::ComponentRegistry::Add(Camera::Type());
}
