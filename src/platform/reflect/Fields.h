#pragma once
// Field tables: each component type and each content record declares its fields once, here:
//
//   const platform::FieldTable& FrameState::Fields() {
//       static const platform::FieldTable table("FrameState", {
//           {"id", &FrameState::id},
//           {"widthVal", &FrameState::widthVal},
//       });
//       return table;
//   }
//
// The loader, `folio validate` and the trace all read these tables.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/TypeInfo.h"

namespace platform {

template <class T>
const TypeInfo& TypeOf();

struct Field {
    std::string name;
    const TypeInfo* type = nullptr;
    // Address of the field inside an instance (ignored for process-wide fields).
    std::function<void*(void*)> access;

    template <class C, class M>
    Field(std::string n, M C::*member)
        : name(std::move(n)), type(&TypeOf<M>()), access([member](void* self) -> void* {
              return &(static_cast<C*>(self)->*member);
          }) {}

    // A process-wide value (static data member or global).
    template <class M>
    Field(std::string n, M* global)
        : name(std::move(n)), type(&TypeOf<M>()), access([global](void*) -> void* { return global; }) {}
};

class FieldTable {
public:
    FieldTable(std::string typeName, std::vector<Field> fields);

    const std::string& typeName() const { return typeName_; }
    const std::vector<Field>& fields() const { return fields_; }
    const Field* Find(std::string_view name) const;

    // Reads a mapping of field names; unknown names and mismatches are errors, the rest loads.
    bool Load(const ContentNode& map, void* self, LoadContext& ctx, const FieldPath& field) const;
    nlohmann::json ToJson(const void* self) const;
    // One field by name, or null json when there is no such field.
    nlohmann::json FieldToJson(const void* self, const std::string& name) const;

private:
    std::string typeName_;
    std::vector<Field> fields_;
};

}  // namespace platform

#include "platform/reflect/ValueTypes.h"
