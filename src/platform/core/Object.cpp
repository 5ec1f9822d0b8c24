/*
 * Keeps the scene tree consistent while objects move, switch and die. A parent, or the scene for a
 * root, owns each attached object through a unique_ptr, while parent_ and scene_ are plain back
 * pointers that every move must update with it. SetActive and SetParent compare activity in the
 * hierarchy before and after the change and call Lifecycle only when it differs, so a flag flipped
 * under an inactive parent delivers nothing.
 */
#include "platform/core/Object.h"

#include <algorithm>

#include "platform/core/Lifecycle.h"
#include "platform/core/Scene.h"

namespace platform {

Object::Object(std::string n) : name(std::move(n)) {}

Object::~Object() {
    // Tracked's own destructor runs only after the members are gone; marking here makes each Ref
    // to this object read as none while its children and components are destroyed.
    MarkDead();
    // Children and components go first so their references read as none while they are freed.
    children_.clear();
    components_.clear();
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void Object::SetActive(bool on) {
    if (activeSelf_ == on) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = on;
    const bool isActive = activeInHierarchy();
    if (!wasActive && isActive)
        Lifecycle::Activate(*this);
    else if (wasActive && !isActive)
        Lifecycle::Deactivate(*this);
}

void Object::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    for (Object* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Held by no tree (its maker owns it): there is no owner to take it from.
    if (!scene_ && !parent_) return;
    // Without a scene there is no root list to move into, so the object stays under its parent.
    if (!scene_ && !newParent) return;

    const Vector3 worldPos = transform.position();
    const Quaternion worldRot = transform.rotation();
    const bool wasActive = activeInHierarchy();

    // Detach from the old owner.
    std::vector<std::unique_ptr<Object>>& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    if (it == from.end()) return;
    // Ownership moves to a local first, because erasing the list entry while it still held the
    // object would destroy it in the middle of this call.
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);

    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    parent_ = newParent;
    (newParent ? newParent->children_ : targetScene->roots_).push_back(std::move(self));
    if (targetScene != scene_) SetSceneRecursive(targetScene);

    if (worldPositionStays) {
        transform.SetPosition(worldPos);
        transform.SetRotation(worldRot);
    }
    // Compared only once tree, scene and pose are final, so the callbacks see the finished move.
    const bool isActive = activeInHierarchy();
    if (!wasActive && isActive)
        Lifecycle::Activate(*this);
    else if (wasActive && !isActive)
        Lifecycle::Deactivate(*this);
}

int Object::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Object::SetSiblingIndex(int index) {
    if (!parent_ && !scene_) return;
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int current = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) return;
    auto self = std::move(list[current]);
    list.erase(list.begin() + current);
    // The index counts positions after the removal: moving A to 2 in A, B, C, D gives B, C, A, D.
    list.insert(list.begin() + index, std::move(self));
}

// Each path part takes the first child of that name and never backtracks to a later namesake. An
// empty path returns this object itself, and a trailing slash is ignored.
Object* Object::FindChild(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (auto& c : at->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Object*>(at);
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name : name;
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* c = component.get();
    c->object_ = this;
    components_.push_back(std::move(component));
    if (activeInHierarchy() && scene_ && scene_->live()) Lifecycle::EnableComponent(*c);
    return c;
}

}  // namespace platform
