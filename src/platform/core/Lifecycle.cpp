/*
 * Delivers the awake, enable, disable and destroy callbacks and removes objects and components
 * from their owners. Callbacks may change the tree, so walks go over snapshots of refs and check
 * each one again before use. Flags on each component keep the callbacks paired: OnDisable needs a
 * delivered OnEnable, and OnDestroy needs an earlier Awake. Destruction happens at once through
 * DestroyNow, or waits in a shared queue for FlushDestroyQueue.
 */
#include "platform/core/Lifecycle.h"

#include <algorithm>

#include "platform/core/Routines.h"
#include "platform/core/Scene.h"

namespace platform {
namespace {

bool InLiveScene(const Object& o) { return o.scene() && o.scene()->live(); }

// Snapshots, so callbacks may add, remove or reparent while we walk.
std::vector<Ref<Object>> Subtree(Object& root) {
    std::vector<Ref<Object>> out;
    std::vector<Object*> stack{&root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        out.emplace_back(o);
        // Pushed in reverse so that they are popped in tree order: a root A with children B and C,
        // where B has a child D, gives A, B, D, C.
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

std::vector<Ref<Component>> ComponentsOf(const Object& o) {
    std::vector<Ref<Component>> out;
    for (auto& c : o.components()) out.emplace_back(c.get());
    return out;
}

struct DestroyQueue {
    std::vector<Ref<Object>> objects;
    std::vector<Ref<Component>> components;
};
DestroyQueue& Queue() {
    static DestroyQueue q;
    return q;
}

}  // namespace

// The component must be attached to an object. Awake also runs for a disabled component once its
// object is active; only OnEnable waits for the setting.
void Lifecycle::EnableComponent(Component& c) {
    Object& o = c.object();
    if (c.destroying_ || !o.activeInHierarchy() || !InLiveScene(o)) return;
    Ref<Component> ref(&c);
    if (!c.awoken_) {
        // Set before the call, so that switching the component off and on inside Awake does not
        // run Awake again.
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have destroyed or disabled the component, switched its object off, or already
    // caused OnEnable, so all of this is tested anew.
    if (ref && c.enabled_ && !c.onEnableDelivered_ && o.activeInHierarchy()) {
        c.onEnableDelivered_ = true;
        c.OnEnable();
    }
}

void Lifecycle::DisableComponent(Component& c) {
    if (!c.onEnableDelivered_) return;
    // Cleared first, so a nested call from OnDisable returns at once.
    c.onEnableDelivered_ = false;
    c.OnDisable();
}

void Lifecycle::Activate(Object& root) {
    // In a scene that is not live nothing is called; MakeLive catches up later.
    if (!InLiveScene(root)) return;
    for (auto& ref : Subtree(root)) {
        Object* o = ref.get();
        if (!o || o->pendingDestroy() || !o->activeInHierarchy()) continue;
        for (auto& cref : ComponentsOf(*o))
            if (Component* c = cref.get()) EnableComponent(*c);
    }
}

void Lifecycle::Deactivate(Object& root) {
    for (auto& ref : Subtree(root)) {
        Object* o = ref.get();
        if (!o) continue;
        for (auto& cref : ComponentsOf(*o)) {
            Component* c = cref.get();
            if (!c) continue;
            // Stopped even for disabled components, which can have routines running too.
            Routines::StopAll(*c);
            DisableComponent(*c);
        }
    }
}

void Lifecycle::MakeLive(Scene& scene) {
    // Must come first, since Activate and EnableComponent do nothing in a scene that is not live.
    scene.live_ = true;
    std::vector<Ref<Object>> roots;
    for (auto& r : scene.roots()) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (Object* o = r.get(); o && o->activeInHierarchy()) Activate(*o);
}

void Lifecycle::NotifyDestroyed(Object& root) {
    auto subtree = Subtree(root);
    // The whole subtree is marked before the first callback, so a callback that calls DestroyNow
    // on one of these objects returns without effect.
    for (auto& ref : subtree)
        if (Object* o = ref.get()) o->pendingDestroy_ = o->destroying_ = true;
    for (auto& ref : subtree) {
        Object* o = ref.get();
        if (!o) continue;
        for (auto& cref : ComponentsOf(*o)) {
            Component* c = cref.get();
            if (!c) continue;
            Routines::StopAll(*c);
            DisableComponent(*c);
        }
    }
    // A separate pass, so the subtree's OnDisable calls come before its first OnDestroy, and
    // OnDestroy can still reach neighbours that have been disabled but not freed.
    for (auto& ref : subtree) {
        Object* o = ref.get();
        if (!o) continue;
        for (auto& cref : ComponentsOf(*o)) {
            Component* c = cref.get();
            if (!c || c->destroying_) continue;
            c->destroying_ = true;
            if (c->awoken_) c->OnDestroy();
        }
    }
}

void Lifecycle::DestroyNow(Object& object) {
    if (object.destroying_) return;
    Ref<Object> ref(&object);
    NotifyDestroyed(object);
    // A callback may have freed the object, for instance by destroying its parent, so the ref is
    // asked again.
    Object* o = ref.get();
    if (!o) return;
    // The owning list is the parent's children or the scene's roots. With neither, the object's
    // own child list stands in; the object is not found there, so it is left to whoever holds it.
    auto& list = o->parent() ? o->parent()->children_ : (o->scene() ? o->scene()->roots_ : o->children_);
    auto it = std::find_if(list.begin(), list.end(), [o](auto& p) { return p.get() == o; });
    if (it != list.end()) {
        // Moved out before the erase, so its destructors run only once the list is whole again.
        std::unique_ptr<Object> doomed = std::move(*it);
        list.erase(it);
    }
}

void Lifecycle::DestroyNow(Component& component) {
    if (component.destroying_) return;
    Object& o = component.object();
    Ref<Component> ref(&component);
    Routines::StopAll(component);
    DisableComponent(component);
    // OnDisable may itself have destroyed the component.
    if (!ref) return;
    component.destroying_ = true;
    if (component.awoken_) component.OnDestroy();
    auto& list = o.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void Lifecycle::DestroyScene(Scene& scene) {
    std::vector<Ref<Object>> roots;
    for (auto& r : scene.roots()) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (Object* o = r.get()) NotifyDestroyed(*o);
    // Cleared only after the callbacks of all these roots, which therefore still see a live scene
    // and its tree.
    scene.live_ = false;
    scene.roots_.clear();
}

void Lifecycle::QueueDestroy(Object& object) {
    // Set at once, so Activate skips the object while it waits in the queue.
    object.pendingDestroy_ = true;
    Queue().objects.emplace_back(&object);
}

// No flag is set here, so the component goes on receiving callbacks until the flush.
void Lifecycle::QueueDestroy(Component& component) { Queue().components.emplace_back(&component); }

void Lifecycle::FlushDestroyQueue() {
    // The queue is emptied before any callback runs. Whatever OnDestroy queues goes into the new
    // queue and waits for the next flush, so this one is sure to end.
    DestroyQueue q = std::move(Queue());
    Queue() = {};
    for (auto& c : q.components)
        if (Component* comp = c.get()) DestroyNow(*comp);
    for (auto& o : q.objects)
        if (Object* obj = o.get()) DestroyNow(*obj);
}

}  // namespace platform
