#pragma once
// Field type of a state a content author may leave out ("none"): `std::optional<State>` of any record.
// In content it is a mapping (or null for none); in a trace the record or null.
#include <optional>
#include <string>

#include "platform/reflect/Fields.h"

namespace Inkwell::Folio {

class OptionalRecordType final : public platform::TypeInfo {
public:
    struct Ops {
        void* (*emplace)(void* field);  // makes the state present (fresh defaults if it was none); its address
        void (*clear)(void* field);
        const void* (*get)(const void* field);  // null when none
    };
    OptionalRecordType(const platform::FieldTable& (*fields)(), Ops ops) : fields_(fields), ops_(ops) {}
    std::string Describe() const override;
    bool Load(const platform::ContentNode& node, void* value, platform::LoadContext& ctx,
              const platform::FieldPath& field) const override;
    nlohmann::json ToJson(const void* value) const override;

private:
    const platform::FieldTable& (*fields_)();
    Ops ops_;
};

template <class State>
const platform::TypeInfo& OptionalRecordTypeOf() {
    using Opt = std::optional<State>;
    static const OptionalRecordType type(&State::Fields, {
        [](void* f) -> void* {
            Opt& o = *static_cast<Opt*>(f);
            if (!o) o.emplace();
            return &*o;
        },
        [](void* f) { static_cast<Opt*>(f)->reset(); },
        [](const void* f) -> const void* {
            const Opt& o = *static_cast<const Opt*>(f);
            return o ? &*o : nullptr;
        },
    });
    return type;
}

}  // namespace Inkwell::Folio

// After a state record's declaration, at global scope: lets `std::optional<State>` members appear in
// field tables.
#define FOLIO_OPTIONAL_STATE_FIELD(State)                                   \
    namespace platform {                                                    \
    template <>                                                             \
    inline const TypeInfo& TypeOf<std::optional<State>>() {                 \
        return ::Inkwell::Folio::OptionalRecordTypeOf<State>();             \
    }                                                                       \
    }
