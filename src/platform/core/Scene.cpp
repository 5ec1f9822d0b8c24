#include "platform/core/Scene.h"

#include <map>

#include "platform/core/Lifecycle.h"
#include "platform/core/SceneManager.h"
#include "platform/reflect/References.h"

namespace platform {

Scene::~Scene() { roots_.clear(); }

Object* Scene::CreateObject(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(std::move(name));
    Object* o = obj.get();
    o->scene_ = this;
    if (parent && parent->scene() == this) {
        o->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    if (live_ && o->activeInHierarchy()) Lifecycle::Activate(*o);
    return o;
}

Object* Scene::FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name != head) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Object* found = r->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Object* Scene::FindNamed(std::string_view name) const {
    Object* found = nullptr;
    ForEachObject([&](Object& o) {
        if (!found && o.name == name) found = &o;
    });
    return found;
}

void Scene::ForEachObject(const std::function<void(Object&)>& fn) const {
    std::vector<Object*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        fn(*o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
    }
}

void Destroy(Object* object) {
    if (object) Lifecycle::QueueDestroy(*object);
}
void Destroy(Component* component) {
    if (component) Lifecycle::QueueDestroy(*component);
}
void DestroyImmediate(Object* object) {
    if (object) Lifecycle::DestroyNow(*object);
}
void DestroyImmediate(Component* component) {
    if (component) Lifecycle::DestroyNow(*component);
}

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

void DontDestroyOnLoad(Object* object) {
    if (!object) return;
    while (object->parent()) object = object->parent();
    SceneManager::MoveToPersistent(*object);
}

}  // namespace platform
