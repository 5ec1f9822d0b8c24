#pragma once
// Field type for "a record or none" (the save system's current records): a trace shows the record as an
// object, or null when there is none.
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/reflect/Fields.h"

template <class T>
class OptionalRecordType final : public platform::TypeInfo {
public:
    std::string Describe() const override { return platform::TypeOf<T>().Describe() + " or null"; }
    bool Load(const platform::ContentNode& node, void* value, platform::LoadContext& ctx,
              const platform::FieldPath& field) const override {
        auto& opt = *static_cast<std::optional<T>*>(value);
        if (node.IsNull()) {
            opt.reset();
            return true;
        }
        T loaded = opt.value_or(T{});
        if (!platform::TypeOf<T>().Load(node, &loaded, ctx, field)) return false;
        opt = std::move(loaded);
        return true;
    }
    nlohmann::json ToJson(const void* value) const override {
        const auto& opt = *static_cast<const std::optional<T>*>(value);
        return opt ? platform::TypeOf<T>().ToJson(&*opt) : nlohmann::json(nullptr);
    }
};
