#pragma once
// Behaviour attached to an object. The engine calls the virtual callbacks below in the frame order of
// Engine::RunFrame.
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

class Object;
class Transform;
class ComponentType;

class Component : public Tracked {
public:
    Component() = default;
    Component(const Component& other);  // copies settings, not attachment or lifecycle state
    Component& operator=(const Component&) = delete;
    ~Component() override;

    Object& object() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in its hierarchy, in a live scene.
    bool isActiveAndEnabled() const;

    // The registered type (fields table, name); components not declared through the registry return null.
    virtual const ComponentType* type() const { return nullptr; }
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    template <class T>
    T* GetComponent() const;

    // Callbacks.
    virtual void Awake() {}        // created: once, when the object is first active
    virtual void OnEnable() {}     // switched on
    virtual void Start() {}        // first frame: once, before the first Update
    virtual void Update() {}       // every frame
    virtual void LateUpdate() {}   // after every object's Update
    virtual void OnDisable() {}    // switched off
    virtual void OnDestroy() {}    // destroyed (only if Awake ran)
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Its scene was built ahead of its load (SceneManager::PrepareScene) and is not live yet: fetch what
    // its first frame would otherwise wait for (pictures decoded and on the device). Called a few
    // components a frame while the scene before it fades out.
    virtual void WarmUp() {}
    virtual void OnApplicationQuit() {}

    // Timed routines. A routine runs at once up to its first wait; it ends when the object is switched
    // off or destroyed.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

private:
    friend class Object;
    friend class Lifecycle;
    friend struct StartAccess;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableDelivered_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;
};

}  // namespace platform

// Declares a component class's registered type. Put in the class body; define Type() in the .cpp with
// its fields table and add it to the registry in its file's registration function (its layer's RegisterTypes).
#define PLATFORM_COMPONENT(Class)                                                              \
public:                                                                                         \
    static const ::platform::ComponentType& Type();                                           \
    const ::platform::ComponentType* type() const override { return &Type(); }                \
    std::unique_ptr<::platform::Component> Clone() const override {                           \
        return std::make_unique<Class>(*this);                                                  \
    }                                                                                           \
                                                                                                \
private:
