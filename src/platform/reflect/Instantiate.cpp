#include "platform/reflect/Instantiate.h"

#include <map>

#include "platform/core/SceneManager.h"
#include "platform/reflect/References.h"

namespace platform {

namespace {
void CopyInto(const Object& src, Object& dst) {
    dst.transform.localPosition = src.transform.localPosition;
    dst.transform.localRotation = src.transform.localRotation;
    dst.transform.localScale = src.transform.localScale;
    dst.rect = src.rect;
}
// Builds the copy inactive-free first (no callbacks), then lets the caller activate it. `copies` maps
// each original object to its copy.
void CloneChildren(const Object& src, Object& dst, Scene& scene, std::map<const Object*, Object*>& copies) {
    for (auto& child : src.children()) {
        Object* c = scene.CreateObject(child->name, &dst);
        copies[child.get()] = c;
        CopyInto(*child, *c);
        if (!child->activeSelf()) c->SetActive(false);
        for (auto& comp : child->components())
            if (auto copy = comp->Clone()) c->AddComponent(std::move(copy));
        CloneChildren(*child, *c, scene, copies);
    }
}
}  // namespace

Object* Instantiate(const Object& source, Object* parent, Scene* scene) {
    if (!scene) scene = parent ? parent->scene() : SceneManager::ActiveScene();
    if (!scene) return nullptr;
    // Build under an inactive holder so no callback sees a half-made copy.
    Object* copy = scene->CreateObject(source.name, parent && parent->scene() == scene ? parent : nullptr);
    const bool wasActive = source.activeSelf();
    copy->SetActive(false);
    CopyInto(source, *copy);
    std::map<const Object*, Object*> copies{{&source, copy}};
    for (auto& comp : source.components())
        if (auto c = comp->Clone()) copy->AddComponent(std::move(c));
    CloneChildren(source, *copy, *scene, copies);
    // References from the copied subtree into itself point at the copies (a toggle's check mark, a
    // button's own image); references out of it stay.
    const auto remap = [&copies](Object* target) -> Object* {
        auto it = copies.find(target);
        return it == copies.end() ? nullptr : it->second;
    };
    for (auto& [original, made] : copies)
        for (auto& comp : made->components()) RemapReferences(*comp, remap);
    if (wasActive) copy->SetActive(true);
    return copy;
}

}  // namespace platform
