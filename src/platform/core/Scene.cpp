/*
 * Builds and searches one scene's object tree, and hands destruction and survival across loads to
 * Lifecycle and SceneManager. The scene owns its roots and each parent owns its children, so the
 * raw pointers returned here are borrowed. Objects added before the scene is live are linked in
 * but not activated here.
 */
#include "platform/core/Scene.h"

#include "platform/core/Lifecycle.h"
#include "platform/core/SceneManager.h"

namespace platform {

Scene::~Scene() { roots_.clear(); }

Object* Scene::CreateObject(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(std::move(name));
    Object* o = obj.get();
    o->scene_ = this;
    // A parent from another scene is ignored without an error, and the object becomes a root here.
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
        // Several roots may share a name, so a miss under one goes on to the next.
        if (Object* found = r->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Object* Scene::FindNamed(std::string_view name) const {
    Object* found = nullptr;
    // The walk cannot stop early; the null check on `found` keeps the first match.
    ForEachObject([&](Object& o) {
        if (!found && o.name == name) found = &o;
    });
    return found;
}

void Scene::ForEachObject(const std::function<void(Object&)>& fn) const {
    std::vector<Object*> stack;
    // Pushed in reverse so that the stack pops in tree order: roots A and B, with C under A, give
    // A, C, B.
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

// Climbs to the root first, as MoveToPersistent ignores children; the whole tree moves along.
void DontDestroyOnLoad(Object* object) {
    if (!object) return;
    while (object->parent()) object = object->parent();
    SceneManager::MoveToPersistent(*object);
}

}  // namespace platform
