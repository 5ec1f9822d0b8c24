#pragma once
// One keyframed field of an animation clip: any number, vector, colour, rect, switch, text, asset
// (a sprite) or enumeration field that a component's field table declares, or a channel of one.
//   - property: SpriteRenderer.color.a        # Component.field[.channel]; Transform.localPosition too
//     target: Panel 1/Rain                    # path from the scene root; default: the animator's object
//     interpolation: Linear                   # or Step; switches, texts, assets and enumerations step
//     keys: [{ time: 0, value: 1 }, { time: 0.5, value: 0 }]
// The field and every key value are checked against the field's own type when content loads.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/reflect/ValueTypes.h"

namespace platform {

class Component;
class ComponentType;
struct Field;
class Object;

enum class KeyInterpolation { Linear = 0, Step = 1 };
PLATFORM_ENUM(KeyInterpolation, {"Linear", KeyInterpolation::Linear}, {"Step", KeyInterpolation::Step})

struct AnimatedField {
    // What the field holds, as far as animation is concerned.
    enum class Kind { None, Float, Double, Int, Long, Vector2, Vector3, Vector4, Color, Rect, Bool, Text, Asset, Image, Enum };

    Ref<Object> target;
    bool hasTarget = false;  // content named a target (which reads as none once it is destroyed)
    std::string property;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<float> times;
    // Per key: `width` numbers (numeric kinds, bools as 0/1), or one text (texts, enumeration names) or
    // one asset.
    std::vector<float> numbers;
    std::vector<std::string> texts;
    std::vector<Asset> assets;

    // Resolved from `property` when content loads.
    Kind kind = Kind::None;
    std::string componentName;  // "Transform" for the transform
    const Field* field = nullptr;
    int channel = -1;  // one component of a vector or colour, or -1 for all
    int width = 0;     // numbers per key

    float length() const { return times.empty() ? 0 : times.back(); }
    // Writes the value at `time` into the field on `object` (the target, or the animator's object).
    // False when the object lacks the component.
    bool Apply(Object& object, float time) const;
};

template <>
const TypeInfo& TypeOf<AnimatedField>();

}  // namespace platform
