/*
 * Loads an animated field from content, writes it out as JSON and applies its value at a given
 * time to an object. Loading first resolves the property to a field, a kind and perhaps one
 * channel, which decides how each key's value is read and where it is kept: numbers in one flat
 * float list, assets and texts in lists of their own. Apply depends on that layout: times ascends,
 * and entry i of times belongs to entry i of the list in use, or to its i-th group of floats.
 */
#include "platform/anim/AnimatedField.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Object.h"
#include "platform/reflect/Registry.h"

namespace platform {
namespace {

using Kind = AnimatedField::Kind;

// The number of floats a key takes. Zero marks the kinds that cannot be blended and are kept as
// assets or texts; LoadKeys, ToJson and Apply branch on it, so a new kind of that sort must be
// listed here or it falls to the default of 1.
int WidthOf(Kind k) {
    switch (k) {
        case Kind::Vector2: return 2;
        case Kind::Vector3: return 3;
        case Kind::Vector4:
        case Kind::Color:
        case Kind::Rect: return 4;
        case Kind::Text:
        case Kind::Asset:
        case Kind::Image:
        case Kind::Enum: return 0;
        default: return 1;
    }
}

// Types are told apart by the address of their descriptor, so TypeOf must return the same object
// each time for a type. Enumerations are recognised by the class of their descriptor instead. What
// remains is None, which Resolve refuses.
Kind KindOf(const TypeInfo* t) {
    if (t == &TypeOf<float>()) return Kind::Float;
    if (t == &TypeOf<double>()) return Kind::Double;
    if (t == &TypeOf<int>()) return Kind::Int;
    if (t == &TypeOf<long>()) return Kind::Long;
    if (t == &TypeOf<Vector2>()) return Kind::Vector2;
    if (t == &TypeOf<Vector3>()) return Kind::Vector3;
    if (t == &TypeOf<Vector4>()) return Kind::Vector4;
    if (t == &TypeOf<Color>()) return Kind::Color;
    if (t == &TypeOf<Rect>()) return Kind::Rect;
    if (t == &TypeOf<bool>()) return Kind::Bool;
    if (t == &TypeOf<std::string>()) return Kind::Text;
    if (t == &TypeOf<Asset>()) return Kind::Asset;
    if (t == &TypeOf<ImageAsset>()) return Kind::Image;
    if (dynamic_cast<const EnumType*>(t)) return Kind::Enum;
    return Kind::None;
}

// Tries only as many names as the kind is wide: "z" gives 2 for a Vector3 and -1 for a Vector2. A
// width of 1 would accept "x", so Resolve asks only for wider kinds.
int ChannelOf(Kind k, const std::string& name) {
    static const char* const vec[] = {"x", "y", "z", "w"};
    static const char* const col[] = {"r", "g", "b", "a"};
    static const char* const rect[] = {"x", "y", "width", "height"};
    const char* const* names = k == Kind::Color ? col : (k == Kind::Rect ? rect : vec);
    for (int i = 0; i < WidthOf(k); ++i)
        if (name == names[i]) return i;
    return -1;
}

// The transform's fields, which content can animate like a component's.
const FieldTable& TransformFields() {
    // The localEulerAngles entry borrows localPosition's member so that its keys load as a
    // Vector3. Its address is therefore the position, and Apply has to divert this field by name
    // before Store, or rotation keys would move the object. The table is static because a resolved
    // field points into it.
    static const FieldTable table("Transform", {
        {"localPosition", &Transform::localPosition},
        {"localScale", &Transform::localScale},
        {"localEulerAngles", &Transform::localPosition},  // written through SetLocalEulerAngles
    });
    return table;
}

// Flattens a loaded value into floats, the one form in which number keys are kept and blended. It
// fills as many entries as WidthOf gives, so out needs room for up to four.
void Write(float* out, const Kind k, const void* v) {
    switch (k) {
        case Kind::Float: out[0] = *static_cast<const float*>(v); break;
        case Kind::Double: out[0] = static_cast<float>(*static_cast<const double*>(v)); break;
        case Kind::Int: out[0] = static_cast<float>(*static_cast<const int*>(v)); break;
        case Kind::Long: out[0] = static_cast<float>(*static_cast<const long*>(v)); break;
        case Kind::Bool: out[0] = *static_cast<const bool*>(v) ? 1.0f : 0.0f; break;
        case Kind::Vector2: { auto& a = *static_cast<const Vector2*>(v); out[0] = a.x; out[1] = a.y; break; }
        case Kind::Vector3: { auto& a = *static_cast<const Vector3*>(v); out[0] = a.x; out[1] = a.y; out[2] = a.z; break; }
        case Kind::Vector4: { auto& a = *static_cast<const Vector4*>(v); out[0] = a.x; out[1] = a.y; out[2] = a.z; out[3] = a.w; break; }
        case Kind::Color: { auto& a = *static_cast<const Color*>(v); out[0] = a.r; out[1] = a.g; out[2] = a.b; out[3] = a.a; break; }
        case Kind::Rect: { auto& a = *static_cast<const Rect*>(v); out[0] = a.x; out[1] = a.y; out[2] = a.width; out[3] = a.height; break; }
        default: break;
    }
}

// Finds a channel by counting floats from the first member, so x, y, z, w and r, g, b, a must stay
// adjacent and in that order in their structs. Rect is picked member by member and does not depend
// on its layout.
float* Slot(Kind k, void* v, int i) {
    switch (k) {
        case Kind::Vector2: return &(&static_cast<Vector2*>(v)->x)[i];
        case Kind::Vector3: return &(&static_cast<Vector3*>(v)->x)[i];
        case Kind::Vector4: return &(&static_cast<Vector4*>(v)->x)[i];
        case Kind::Color: return &(&static_cast<Color*>(v)->r)[i];
        case Kind::Rect: return i == 0 ? &static_cast<Rect*>(v)->x : i == 1 ? &static_cast<Rect*>(v)->y
                                : i == 2 ? &static_cast<Rect*>(v)->width : &static_cast<Rect*>(v)->height;
        default: return static_cast<float*>(v);
    }
}

// Writes `n` numbers into the field (all of it, or one channel).
void Store(Kind k, int channel, void* field, const float* n) {
    // A channel of -1 means the whole field. Otherwise only n[0] is used and the field's other
    // channels stay as they are.
    if (channel >= 0) {
        *Slot(k, field, channel) = n[0];
        return;
    }
    switch (k) {
        case Kind::Float: *static_cast<float*>(field) = n[0]; break;
        case Kind::Double: *static_cast<double*>(field) = n[0]; break;
        // Blended numbers are rounded, not cut off, with halves going to the even neighbour in the
        // default rounding mode: 2.6 becomes 3 and 2.5 becomes 2.
        case Kind::Int: *static_cast<int*>(field) = static_cast<int>(std::nearbyint(n[0])); break;
        case Kind::Long: *static_cast<long*>(field) = static_cast<long>(std::nearbyint(n[0])); break;
        case Kind::Bool: *static_cast<bool*>(field) = n[0] >= 0.5f; break;
        default:
            for (int i = 0; i < WidthOf(k); ++i) *Slot(k, field, i) = n[i];
    }
}

std::string Shown(const ContentNode& n) {
    if (n.IsScalar()) return "\"" + std::string(n.Scalar()) + "\"";
    return n.IsSequence() ? "a list" : n.IsMap() ? "a mapping" : "nothing";
}

// The descriptor through which content loads and dumps an AnimatedField. The void pointers it is
// given must point to one, since they are cast unchecked.
class AnimatedFieldType final : public TypeInfo {
public:
    std::string Describe() const override { return "an animated field (property, target, interpolation, keys)"; }

    // The loop only remembers property and keys: they may come in any order, but a key's value
    // cannot be read until Resolve has found the field's type. A bad target, interpolation or
    // unknown entry clears ok without stopping, so one pass reports several errors. A missing or
    // unresolved property ends the load with the keys unread.
    bool Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& at) const override {
        AnimatedField& f = *static_cast<AnimatedField*>(value);
        if (!node.IsMap()) {
            ctx.Error(node, at, "expected an animated field mapping (property, target, interpolation, keys), got " + Shown(node));
            return false;
        }
        bool ok = true;
        const ContentNode* keys = nullptr;
        const ContentNode* property = nullptr;
        for (const auto [key, v] : node) {
            const std::string_view k = key.Scalar();
            const FieldPath path(at, k);
            if (k == "property") property = &v;
            else if (k == "keys") keys = &v;
            else if (k == "target") {
                // Set before the target loads, so a target that was asked for can be told from
                // none even when the reference yields no object.
                f.hasTarget = !v.IsNull();
                ok &= TypeOf<Ref<Object>>().Load(v, &f.target, ctx, path);
            }
            else if (k == "interpolation") ok &= TypeOf<KeyInterpolation>().Load(v, &f.interpolation, ctx, path);
            else {
                ctx.Error(key, path, "expected one of property, target, interpolation, keys, got " + Shown(key));
                ok = false;
            }
        }
        if (!property) {
            ctx.Error(node, FieldPath(at, "property"), "expected a property (Component.field) to animate");
            return false;
        }
        if (!Resolve(*property, f, ctx, FieldPath(at, "property"))) return false;
        if (keys) ok &= LoadKeys(*keys, f, ctx, FieldPath(at, "keys"));
        return ok;
    }

    nlohmann::json ToJson(const void* value) const override {
        const AnimatedField& f = *static_cast<const AnimatedField*>(value);
        nlohmann::json j;
        j["property"] = f.property;
        j["target"] = f.target ? nlohmann::json(f.target->path()) : nlohmann::json(nullptr);
        j["interpolation"] = EnumName(f.interpolation);
        nlohmann::json keys = nlohmann::json::array();
        for (size_t i = 0; i < f.times.size(); ++i) {
            nlohmann::json v;
            if (f.width > 0) {
                // Each key owns n consecutive floats: for a whole Vector3, key 2 is numbers[6] to
                // numbers[8]. A single number is written bare, several as a list.
                const int n = f.channel >= 0 ? 1 : f.width;
                if (n == 1) v = f.numbers[i * n];
                else for (int c = 0; c < n; ++c) v.push_back(f.numbers[i * n + c]);
            } else if (f.kind == Kind::Asset || f.kind == Kind::Image) {
                v = f.assets[i].path;
            } else {
                v = f.texts[i];
            }
            keys.push_back({{"time", f.times[i]}, {"value", v}});
        }
        j["keys"] = std::move(keys);
        return j;
    }

private:
    // Splits the property at its first two dots: "Transform.localPosition.y" gives component
    // Transform, field localPosition and channel y, stored as 1. A further dot stays in the
    // channel text, where no name matches it.
    static bool Resolve(const ContentNode& node, AnimatedField& f, LoadContext& ctx, const FieldPath& at) {
        f.property = std::string(node.Scalar());
        const std::string p = f.property;
        const size_t dot = p.find('.');
        if (!node.IsScalar() || dot == std::string::npos || dot == 0 || dot + 1 == p.size()) {
            ctx.Error(node, at, "expected Component.field or Component.field.channel, got " + Shown(node));
            return false;
        }
        f.componentName = p.substr(0, dot);
        std::string rest = p.substr(dot + 1), channel;
        if (const size_t d2 = rest.find('.'); d2 != std::string::npos) {
            channel = rest.substr(d2 + 1);
            rest = rest.substr(0, d2);
        }
        const FieldTable* table = nullptr;
        if (f.componentName == "Transform") {
            table = &TransformFields();
        } else if (const ComponentType* type = ComponentRegistry::Find(f.componentName)) {
            table = &type->fields();
        } else {
            ctx.Error(node, at, "expected a known component before the field, got unknown component \"" + f.componentName + "\"");
            return false;
        }
        f.field = table->Find(rest);
        if (!f.field) {
            ctx.Error(node, at, "expected a field of " + f.componentName + ", got unknown field \"" + rest + "\"");
            return false;
        }
        f.kind = KindOf(f.field->type);
        if (f.kind == Kind::None) {
            ctx.Error(node, at, "expected a number, vector, colour, rect, switch, text, asset or enumeration field, but " +
                                    f.componentName + "." + rest + " holds " + f.field->type->Describe() +
                                    ", which cannot be animated");
            return false;
        }
        f.width = WidthOf(f.kind);
        f.channel = -1;
        if (!channel.empty()) {
            // With a channel written, -1 is an error, which also catches a channel on a single
            // number or a text. With none written, -1 stands for the whole field.
            f.channel = f.width > 1 ? ChannelOf(f.kind, channel) : -1;
            if (f.channel < 0) {
                ctx.Error(node, at, "expected a channel of " + f.componentName + "." + rest + ", got \"" + channel + "\"");
                return false;
            }
        }
        return true;
    }

    // Appends the good keys and skips the faulty ones, reporting each and returning false at the
    // end. When the property names a channel, a value is one float whatever the field's type.
    static bool LoadKeys(const ContentNode& list, AnimatedField& f, LoadContext& ctx, const FieldPath& at) {
        if (!list.IsSequence()) {
            ctx.Error(list, at, "expected a list of keys ({ time, value }), got " + Shown(list));
            return false;
        }
        const TypeInfo& type = f.channel >= 0 ? TypeOf<float>() : *f.field->type;
        const Kind kind = f.channel >= 0 ? Kind::Float : f.kind;
        const int n = f.channel >= 0 ? 1 : f.width;
        bool ok = true;
        for (size_t i = 0; i < list.size(); ++i) {
            const ContentNode& key = list[i];
            const FieldPath path(at, i);
            const ContentNode* time = key.Find("time");
            const ContentNode* value = key.Find("value");
            if (!key.IsMap() || !time || !value || key.size() != 2) {
                ctx.Error(key, path, "expected a key mapping with time and value, got " + Shown(key));
                ok = false;
                continue;
            }
            float t = 0;
            if (!TypeOf<float>().Load(*time, &t, ctx, FieldPath(path, "time"))) {
                ok = false;
                continue;
            }
            // Compares with the last key accepted, so times stays ascending for the search in
            // KeyAt. Equal times are allowed and make a jump: with values 0, 5 and 9 at times 0, 1
            // and 1, a blended float nears 5 just before 1 and is 9 at 1.
            if (!std::isfinite(t) || t < 0 || (!f.times.empty() && t < f.times.back())) {
                ctx.Error(*time, FieldPath(path, "time"), "expected a time of 0 or more, not before the key before it");
                ok = false;
                continue;
            }
            const FieldPath valuePath(path, "value");
            if (n > 0) {
                // Room for a value of any numeric kind, loaded through the field's own type. Rect
                // is taken as the largest struct among them, so a larger kind would need this size
                // raised.
                alignas(8) unsigned char storage[sizeof(Rect) > sizeof(double) ? sizeof(Rect) : sizeof(double)] = {};
                void* tmp = storage;
                if (kind == Kind::Color) tmp = new (storage) Color(0, 0, 0, 0);
                if (!type.Load(*value, tmp, ctx, valuePath)) {
                    ok = false;
                    continue;
                }
                float numbers[4] = {};
                Write(numbers, kind, tmp);
                f.numbers.insert(f.numbers.end(), numbers, numbers + n);
            } else if (kind == Kind::Asset || kind == Kind::Image) {
                ImageAsset a;  // an Asset with the image checks; plain assets load into its base
                if (!type.Load(*value, kind == Kind::Image ? &a : static_cast<Asset*>(&a), ctx, valuePath)) {
                    ok = false;
                    continue;
                }
                f.assets.push_back(a);
            } else {
                // Texts and enumeration names are kept as written, checked here by loading them once.
                if (!value->IsScalar()) {
                    ctx.Error(*value, valuePath, "expected " + type.Describe() + ", got " + Shown(*value));
                    ok = false;
                    continue;
                }
                // The loaded value is thrown away; only success counts. A text needs a real
                // std::string to load into, while an enumeration goes into these 8 bytes and must
                // fit them.
                alignas(8) unsigned char scratch[8] = {};
                std::string text;
                if (!type.Load(*value, kind == Kind::Text ? static_cast<void*>(&text) : scratch, ctx, valuePath)) {
                    ok = false;
                    continue;
                }
                f.texts.emplace_back(value->Scalar());
            }
            // Added last, once the value is stored, so a key that failed leaves nothing in either
            // list and the indexes keep matching.
            f.times.push_back(t);
        }
        return ok;
    }
};

// The key in force at `time`: the last one at or before it.
size_t KeyAt(const std::vector<float>& times, float time) {
    // A time before the first key gives 0, so the first value also holds ahead of its time. Of
    // several keys at the same time, the last one wins.
    const auto it = std::upper_bound(times.begin(), times.end(), time);
    return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin()) - 1;
}

}  // namespace

// One shared instance, made at the first call. It holds no state, as loaded data goes into the
// AnimatedField itself.
template <>
const TypeInfo& TypeOf<AnimatedField>() {
    static const AnimatedFieldType type;
    return type;
}

// Returns false only when the object lacks the component; with no keys or no resolved field there
// is nothing to write, and it returns true. Where an object has several components of that name,
// the first is written. Numbers are blended or stepped between keys, while assets, texts and
// enumerations switch at the key's time.
bool AnimatedField::Apply(Object& object, float time) const {
    if (times.empty() || !field) return true;
    void* at = nullptr;
    Component* owner = nullptr;
    if (componentName == "Transform") {
        at = field->access(&object.transform);
    } else {
        for (auto& c : object.components())
            if (c->type() && c->type()->name() == componentName) {
                owner = c.get();
                break;
            }
        if (!owner) return false;
        at = field->access(owner->type()->Self(owner));
    }
    const size_t k = KeyAt(times, time);
    if (width > 0) {
        const int n = channel >= 0 ? 1 : width;
        float value[4];
        const float* a = &numbers[k * n];
        // A switch has no value in between, so a bool steps whatever the interpolation says.
        const bool step = interpolation == KeyInterpolation::Step || kind == Kind::Bool;
        // The last key holds on after its time. The test on time matters ahead of the first key:
        // with two keys at time 2, time 1 gives k = 0 and a span of 0, so p would be 1 and the
        // second value would be taken instead of the first.
        if (step || k + 1 >= times.size() || time <= times[k]) {
            std::copy(a, a + n, value);
        } else {
            const float* b = &numbers[(k + 1) * n];
            const float span = times[k + 1] - times[k];
            // Keys of 10 at time 1 and 20 at time 3 give p = 0.75 at time 2.5, hence 17.5.
            const float p = span > 0 ? std::clamp((time - times[k]) / span, 0.0f, 1.0f) : 1.0f;
            for (int i = 0; i < n; ++i) value[i] = a[i] + (b[i] - a[i]) * p;
        }
        if (componentName == "Transform" && field->name == "localEulerAngles") {
            // The current angles are read first so that, when one channel is animated, the other
            // two are handed back as they were.
            Vector3 e = object.transform.localEulerAngles();
            if (channel >= 0)
                (&e.x)[channel] = value[0];
            else
                e = Vector3(value[0], value[1], value[2]);
            object.transform.SetLocalEulerAngles(e);
        } else {
            Store(kind, channel, at, value);
        }
        return true;
    }
    if (kind == Kind::Asset || kind == Kind::Image) {
        Asset& target = kind == Kind::Image ? *static_cast<ImageAsset*>(at) : *static_cast<Asset*>(at);
        // Assigned only when the path differs, so applying the same key frame after frame leaves
        // the target untouched.
        if (target.path != assets[k].path) target = assets[k];
        return true;
    }
    if (kind == Kind::Text) {
        std::string& target = *static_cast<std::string*>(at);
        if (target != texts[k]) target = texts[k];
        return true;
    }
    // An enumeration: its name, read through the field's own type.
    const std::string& name = texts[k];
    // The stored name is wrapped as a scalar node so that the field's type can parse it straight
    // into the field. Errors in ctx go unread, because LoadKeys has already loaded each name
    // through this same type.
    const ContentNode scalar = ContentNode::MakeScalar({}, name.c_str(), name.size());
    LoadContext ctx;
    field->type->Load(scalar, at, ctx, "");
    return true;
}

}  // namespace platform
