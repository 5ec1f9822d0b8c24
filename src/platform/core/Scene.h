#pragma once
// A scene: the roots of one object tree. Objects only receive callbacks once their scene is live.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool live() const { return live_; }

    // A new root object (or a child of `parent`, which must belong to this scene).
    Object* CreateObject(std::string name, Object* parent = nullptr);
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }

    // By path from the root ("Folio/Background Camera"); includes inactive objects.
    Object* FindPath(std::string_view path) const;
    // The first object with this name, depth first; includes inactive objects.
    Object* FindNamed(std::string_view name) const;

    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (auto& r : roots_)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots_) r->GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // Depth-first over every object, inactive ones included.
    void ForEachObject(const std::function<void(Object&)>& fn) const;

private:
    friend class Object;
    friend class Lifecycle;
    friend class SceneManager;
    std::string name_;
    bool live_ = false;
    std::vector<std::unique_ptr<Object>> roots_;
};

// Object lifetime operations.
void Destroy(Object* object);           // at the end of the frame
void Destroy(Component* component);     // at the end of the frame
void DestroyImmediate(Object* object);  // now
void DestroyImmediate(Component* component);
// Keeps the object (a root) alive across scene loads.
void DontDestroyOnLoad(Object* object);

}  // namespace platform
