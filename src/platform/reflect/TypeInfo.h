#pragma once
// How one C++ value type is read from content, described in errors, and written to a trace.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/reflect/LoadContext.h"

namespace platform {

class TypeInfo {
public:
    virtual ~TypeInfo() = default;
    // What a content author must write, for messages: "a number", "a list of FrameState".
    virtual std::string Describe() const = 0;
    // Reads `node` into `value`. On a mismatch it reports to ctx, leaves `value` as it was and returns false.
    virtual bool Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const = 0;
    virtual nlohmann::json ToJson(const void* value) const = 0;
};

}  // namespace platform
