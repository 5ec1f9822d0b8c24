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
// The loader, `folio validate` and the trace all read these tables. A field is authored (content sets it)
// unless its entry says otherwise: `{"frameRect", &Panel::frameRect, platform::FieldRole::Output}`.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/TypeInfo.h"

namespace platform {

template <class T>
const TypeInfo& TypeOf();

// Who sets a field. Content may name any field, but messages and the field reference list only authored ones.
enum class FieldRole : unsigned char {
    Authored,  // set by the comic's content
    Output,    // computed by the reader every frame; worth a trace
    Internal,  // caches and lookups the reader keeps for itself
};

struct Field {
    std::string name;
    const TypeInfo* type = nullptr;
    FieldRole role = FieldRole::Authored;
    // Address of the field inside an instance (ignored for process-wide fields).
    std::function<void*(void*)> access;

    template <class C, class M>
    Field(std::string n, M C::*member, FieldRole r = FieldRole::Authored)
        : name(std::move(n)), type(&TypeOf<M>()), role(r), access([member](void* self) -> void* {
              return &(static_cast<C*>(self)->*member);
          }) {}

    // A process-wide value (static data member or global).
    template <class M>
    Field(std::string n, M* global, FieldRole r = FieldRole::Output)
        : name(std::move(n)), type(&TypeOf<M>()), role(r), access([global](void*) -> void* { return global; }) {}
};

class FieldTable {
public:
    FieldTable(std::string typeName, std::vector<Field> fields);

    const std::string& typeName() const { return typeName_; }
    const std::vector<Field>& fields() const { return fields_; }
    const Field* Find(std::string_view name) const;
    // The names content is meant to set, in table order.
    std::vector<std::string> AuthoredNames() const;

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
