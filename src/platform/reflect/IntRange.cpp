#include "platform/reflect/IntRange.h"

#include <deque>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

class IntRangeType final : public TypeInfo {
public:
    IntRangeType(int lo, int hi) : lo_(lo), hi_(hi) {}
    std::string Describe() const override {
        return "a whole number from " + std::to_string(lo_) + " to " + std::to_string(hi_);
    }
    bool Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const override {
        int v = *static_cast<int*>(value);
        if (!TypeOf<int>().Load(node, &v, ctx, field)) return false;
        if (v < lo_ || v > hi_) {
            ctx.Error(node, field, "expected " + Describe() + ", got " + std::to_string(v));
            return false;
        }
        *static_cast<int*>(value) = v;
        return true;
    }
    nlohmann::json ToJson(const void* value) const override { return TypeOf<int>().ToJson(value); }

private:
    int lo_, hi_;
};

}  // namespace

Field InRange(Field field, int lo, int hi) {
    // Field tables are built once each, at first use; the types they point at live as long as the program.
    static std::deque<IntRangeType> types;
    field.type = &types.emplace_back(lo, hi);
    return field;
}

}  // namespace platform
