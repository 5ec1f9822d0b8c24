/*
 * Lets field tables trace the state a slot holds at run time, while refusing any attempt to load
 * one from content.
 */
#include "folio/core/StateScript.h"

#include <nlohmann/json.hpp>

namespace Inkwell::Folio {

std::string StatePointerType::Describe() const { return "a " + fields_().typeName() + " chosen at run time"; }

bool StatePointerType::Load(const platform::ContentNode& node, void*, platform::LoadContext& ctx,
                            const platform::FieldPath& field) const {
    ctx.Error(node, field, "is chosen at run time from the state script and cannot be set");
    return false;
}

nlohmann::json StatePointerType::ToJson(const void* value) const {
    // get_ turns the field's address into the held state; an empty slot is traced as null.
    const void* state = get_(value);
    return state ? fields_().ToJson(state) : nlohmann::json(nullptr);
}

}  // namespace Inkwell::Folio
