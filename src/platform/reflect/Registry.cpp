/*
 * Keeps two name-keyed maps, one of component types and one of global records, which the
 * registration macros fill and content loading can query by name. Only pointers are stored, so
 * whatever is registered must outlive its use.
 */
#include "platform/reflect/Registry.h"

#include <map>

namespace platform {
namespace {
// Built on first call, because registration runs during static initialisation, when a
// namespace-scope map might not be constructed yet.
std::map<std::string, const ComponentType*>& Components() {
    static std::map<std::string, const ComponentType*> m;
    return m;
}
std::map<std::string, const FieldTable*>& Globals() {
    static std::map<std::string, const FieldTable*> m;
    return m;
}
}  // namespace

bool ComponentRegistry::Add(const ComponentType& type) {
    // A later type with the same name replaces the earlier one.
    Components()[type.name()] = &type;
    return true;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto it = Components().find(name);
    return it == Components().end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [_, t] : Components()) out.push_back(t);
    return out;
}

bool GlobalRegistry::Add(const FieldTable& table) {
    Globals()[table.typeName()] = &table;
    return true;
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
