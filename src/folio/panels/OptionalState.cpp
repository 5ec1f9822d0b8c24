/*
 * Loads and writes a state that may be absent, using the type's function pointers so that one
 * class serves any record.
 */
#include "folio/panels/OptionalState.h"

#include <nlohmann/json.hpp>

namespace Inkwell::Folio {

std::string OptionalRecordType::Describe() const { return "a " + fields_().typeName() + " mapping, or null"; }

bool OptionalRecordType::Load(const platform::ContentNode& node, void* value, platform::LoadContext& ctx,
                              const platform::FieldPath& field) const {
    if (node.IsNull()) {
        ops_.clear(value);
        return true;
    }
    if (!node.IsMap()) {
        ctx.Error(node, field, "expected " + Describe());
        return false;
    }
    // The count covers this nesting level, so every way out after the increment has to take it
    // back.
    if (++ctx.depth > platform::LoadContext::kMaxDepth) {
        --ctx.depth;
        ctx.Error(node, field, "expected at most " + std::to_string(platform::LoadContext::kMaxDepth) +
                                   " levels of nesting");
        return false;
    }
    // An existing state is loaded in place instead of being replaced, and it stays present even if
    // loading fails.
    const bool ok = fields_().Load(node, ops_.emplace(value), ctx, field);
    --ctx.depth;
    return ok;
}

nlohmann::json OptionalRecordType::ToJson(const void* value) const {
    const void* state = ops_.get(value);
    return state ? fields_().ToJson(state) : nlohmann::json(nullptr);
}

}  // namespace Inkwell::Folio
