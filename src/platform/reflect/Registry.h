#pragma once
// Every component type content may name, and every process-wide record a trace may watch.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/reflect/Fields.h"

namespace platform {

class ComponentType {
public:
    template <class T>
    static ComponentType Of(std::string name, std::vector<Field> fields) {
        return ComponentType(
            std::move(name), std::move(fields), [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
            [](Component* c) -> void* { return static_cast<T*>(c); });
    }

    const std::string& name() const { return fields_.typeName(); }
    const FieldTable& fields() const { return fields_; }
    std::unique_ptr<Component> Create() const { return factory_(); }
    // The address field accessors expect for a component of this type.
    void* Self(Component* c) const { return self_(c); }
    const void* Self(const Component* c) const { return self_(const_cast<Component*>(c)); }

private:
    ComponentType(std::string name, std::vector<Field> fields, std::function<std::unique_ptr<Component>()> factory,
                  void* (*self)(Component*))
        : fields_(std::move(name), std::move(fields)), factory_(std::move(factory)), self_(self) {}
    FieldTable fields_;
    std::function<std::unique_ptr<Component>()> factory_;
    void* (*self_)(Component*);
};

class ComponentRegistry {
public:
    static bool Add(const ComponentType& type);
    static const ComponentType* Find(const std::string& name);
    static std::vector<const ComponentType*> All();
};

// Process-wide records ("FolioCore", "SaveSystem"), whose fields point at static data.
class GlobalRegistry {
public:
    static bool Add(const FieldTable& table);
    static const FieldTable* Find(const std::string& name);
    static std::vector<const FieldTable*> All();
};

}  // namespace platform
