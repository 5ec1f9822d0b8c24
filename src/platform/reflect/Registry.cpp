/*
 * Keeps two name-to-entry maps, one for component types and one for process-wide records. Both
 * store plain pointers, so a registered entry must live as long as lookups may return it.
 */
#include "platform/reflect/Registry.h"

#include <map>

#include "platform/base/Log.h"

namespace platform {
namespace {
// A static inside a function is built on first call, so entries may be registered during static
// initialisation in whatever order that runs.
std::map<std::string, const ComponentType*>& Components() {
    static std::map<std::string, const ComponentType*> m;
    return m;
}
std::map<std::string, const FieldTable*>& Globals() {
    static std::map<std::string, const FieldTable*> m;
    return m;
}

// A second type under a taken name is refused (content would silently get the other one), and said.
template <class T>
bool AddOnce(std::map<std::string, const T*>& registry, const std::string& name, const T* entry, const char* what) {
    // emplace leaves an existing entry untouched. Adding the same object again also returns false,
    // but without an error in the log.
    auto [it, added] = registry.emplace(name, entry);
    if (!added && it->second != entry) Log::Error(std::string(what) + " \"" + name + "\" is registered twice; the second is refused");
    return added;
}
}  // namespace

bool ComponentRegistry::Add(const ComponentType& type) {
    return AddOnce(Components(), type.name(), &type, "component type");
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto it = Components().find(name);
    return it == Components().end() ? nullptr : it->second;
}

// The map is sorted, so the result is in name order, not in order of registration.
std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [_, t] : Components()) out.push_back(t);
    return out;
}

bool GlobalRegistry::Add(const FieldTable& table) {
    return AddOnce(Globals(), table.typeName(), &table, "process-wide record");
}

const FieldTable* GlobalRegistry::Find(const std::string& name) {
    auto it = Globals().find(name);
    return it == Globals().end() ? nullptr : it->second;
}

std::vector<const FieldTable*> GlobalRegistry::All() {
    std::vector<const FieldTable*> out;
    for (auto& [_, t] : Globals()) out.push_back(t);
    return out;
}

}  // namespace platform
