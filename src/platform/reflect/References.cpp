/*
 * Redirects the object references inside a component by following its field table down to each
 * reference. Instantiate uses it after a whole subtree has been copied, when each original already
 * has its counterpart.
 */
#include "platform/reflect/References.h"

#include "platform/reflect/Registry.h"
#include "platform/reflect/ValueTypes.h"

namespace platform {
namespace {

void Remap(const TypeInfo& type, void* value, const std::function<Object*(Object*)>& remap) {
    if (auto* ref = dynamic_cast<const RefType*>(&type)) {
        // Null references are skipped, and a null answer from remap keeps the present target.
        if (Object* target = ref->Target(value))
            if (Object* to = remap(target)) ref->Assign(value, to);
    } else if (auto* list = dynamic_cast<const ListType*>(&type)) {
        for (size_t i = 0, n = list->Size(value); i < n; ++i) Remap(list->element(), list->At(value, i), remap);
    } else if (auto* record = dynamic_cast<const RecordType*>(&type)) {
        for (const Field& f : record->table().fields()) Remap(*f.type, f.access(value), remap);
    } else if (auto* optional = dynamic_cast<const OptionalType*>(&type)) {
        // An empty optional has nothing to visit.
        if (const void* held = optional->Get(value)) Remap(optional->element(), const_cast<void*>(held), remap);
    }
}

}  // namespace

void RemapReferences(Component& c, const std::function<Object*(Object*)>& remap) {
    const ComponentType* type = c.type();
    if (!type) return;
    // Accessors cast from void* to the concrete type, so they need the address Self gives, not the
    // Component pointer.
    void* self = type->Self(&c);
    for (const Field& f : type->fields().fields()) Remap(*f.type, f.access(self), remap);
}

}  // namespace platform
