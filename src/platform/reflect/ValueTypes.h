#pragma once
// TypeOf<T>() for every value type a content field may have. The generic kinds (enumerations, lists,
// records, references) are thin templates over the non-template types below, so including this header
// pulls in neither the YAML parser nor the JSON library.
#include <concepts>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/reflect/TypeInfo.h"

namespace platform {

class FieldTable;
class ComponentType;

template <class T>
const TypeInfo& TypeOf();

// An asset named in content: the path as written (relative to the comic folder) and where it resolved.
struct Asset {
    std::string path;
    // Canonical path with symlinks followed, set together with path by LoadAsset.
    std::filesystem::path resolved;
    bool empty() const { return path.empty(); }
};

// An asset that must be an image. Loading checks it like any asset; `folio validate` also has it decoded,
// through the check it installs here (it returns what is wrong, or nothing).
struct ImageAsset : Asset {};
using ImageCheck = std::function<std::optional<std::string>(const std::filesystem::path& file)>;
void SetImageCheck(ImageCheck check);

// Enumerations declare their value names next to the enum, in its namespace:
//   PLATFORM_ENUM(LastChangeDirection, {"backward", LastChangeDirection::backward}, {"forward", ...})
template <class E>
struct EnumEntry {
    const char* name;
    E value;
};
// The unnamed parameter only selects the overload: argument-dependent lookup finds EnumEntries in
// the enum's own namespace, so the macro must stand there. At least one entry is required, since
// an array cannot be empty. The static array keeps the returned span valid.
#define PLATFORM_ENUM(E, ...)                                                   \
    inline std::span<const ::platform::EnumEntry<E>> EnumEntries(E) {           \
        static const ::platform::EnumEntry<E> entries[] = {__VA_ARGS__};       \
        return entries;                                                         \
    }

// An enum without PLATFORM_ENUM does not satisfy this and ends at the static_assert in TypeOf.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumEntries(e); };

// Gives the first matching name, or an empty text for a value that was not listed. E{} serves only
// to pick the overload.
template <class E>
    requires NamedEnum<E>
const char* EnumName(E value) {
    for (auto& e : EnumEntries(E{}))
        if (e.value == value) return e.name;
    return "";
}

// Fields() must return a const reference; a table returned by value is refused, because RecordType
// keeps a reference to it.
template <class T>
concept Record = requires { { T::Fields() } -> std::same_as<const FieldTable&>; };

// A record's fields as JSON, into `out` (keeps this header free of the JSON library).
void WriteRecordJson(const FieldTable& table, const void* record, nlohmann::json& out);

// Non-template kinds.
class EnumType final : public TypeInfo {
public:
    EnumType(std::string name, size_t size, std::vector<std::pair<std::string, long long>> values);
    std::string Describe() const override;
    bool Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const override;
    nlohmann::json ToJson(const void* value) const override;

private:
    std::string name_;
    // sizeof the enum, which decides how many bytes are read and written.
    size_t size_;
    std::vector<std::pair<std::string, long long>> values_;
};

class ListType final : public TypeInfo {
public:
    struct Ops {
        size_t (*size)(const void*);
        void (*resize)(void*, size_t);
        void* (*at)(void*, size_t);
    };
    ListType(const TypeInfo& element, Ops ops) : element_(element), ops_(ops) {}
    const TypeInfo& element() const { return element_; }
    size_t Size(const void* value) const { return ops_.size(value); }
    void* At(void* value, size_t i) const { return ops_.at(value, i); }
    std::string Describe() const override;
    bool Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const override;
    nlohmann::json ToJson(const void* value) const override;

private:
    const TypeInfo& element_;
    Ops ops_;
};

class RecordType final : public TypeInfo {
public:
    // `defaults` writes a fresh record's fields as JSON (the field reference shows them).
    RecordType(const FieldTable& table, void (*defaults)(nlohmann::json& out)) : table_(table), defaults_(defaults) {}
    const FieldTable& table() const { return table_; }
    nlohmann::json Defaults() const;
    std::string Describe() const override;
    bool Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const override;
    nlohmann::json ToJson(const void* value) const override;

private:
    const FieldTable& table_;
    void (*defaults_)(nlohmann::json& out);
};

// A value an author may leave out: `std::optional<T>`. Null in content and in a trace means none.
class OptionalType final : public TypeInfo {
public:
    struct Ops {
        void (*clear)(void*);
        // Loads into a copy of the current value (or a fresh one) and keeps it only when it loaded whole.
        bool (*load)(const TypeInfo& element, const ContentNode&, void*, LoadContext&, const FieldPath&);
        // Null when the optional holds nothing, which ToJson writes as null.
        const void* (*get)(const void*);
    };
    OptionalType(const TypeInfo& element, Ops ops) : element_(element), ops_(ops) {}
    const TypeInfo& element() const { return element_; }
    // The held value, or null for none.
    const void* Get(const void* value) const { return ops_.get(value); }
    std::string Describe() const override;
    bool Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const override;
    nlohmann::json ToJson(const void* value) const override;

private:
    const TypeInfo& element_;
    Ops ops_;
};

class RefType final : public TypeInfo {
public:
    struct Ops {
        bool (*assign)(void* ref, Object* target);  // false: the object lacks the referenced kind
        Object* (*target)(const void* ref);
        const ComponentType& (*component)() = nullptr;  // the referenced component type, when it is one
    };
    RefType(std::string what, Ops ops) : what_(std::move(what)), ops_(ops) {}
    Object* Target(const void* ref) const { return ops_.target(ref); }
    bool Assign(void* ref, Object* target) const { return ops_.assign(ref, target); }
    std::string Describe() const override;
    bool Load(const ContentNode& node, void* value, LoadContext& ctx, const FieldPath& field) const override;
    nlohmann::json ToJson(const void* value) const override;

private:
    // Completes "expected ..." both in a mismatch and in the later errors of ResolveReferences.
    std::string what_;
    Ops ops_;
};

// Built-in value types, defined in ValueTypes.cpp.
template <> const TypeInfo& TypeOf<bool>();
template <> const TypeInfo& TypeOf<int>();
template <> const TypeInfo& TypeOf<long>();
template <> const TypeInfo& TypeOf<float>();
template <> const TypeInfo& TypeOf<double>();
template <> const TypeInfo& TypeOf<std::string>();
template <> const TypeInfo& TypeOf<Vector2>();
template <> const TypeInfo& TypeOf<Vector3>();
template <> const TypeInfo& TypeOf<Vector4>();
template <> const TypeInfo& TypeOf<Color>();
template <> const TypeInfo& TypeOf<Rect>();
template <> const TypeInfo& TypeOf<Asset>();
template <> const TypeInfo& TypeOf<ImageAsset>();

namespace detail {
// The primary template answers false; the partial specialisation matches a vector with any
// allocator and exposes its element type. The two traits below work the same way.
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Value = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
}  // namespace detail

template <class T>
const TypeInfo& TypeOf() {
    if constexpr (NamedEnum<T>) {
        static const EnumType type = [] {
            std::vector<std::pair<std::string, long long>> values;
            for (auto& e : EnumEntries(T{})) values.emplace_back(e.name, static_cast<long long>(e.value));
            return EnumType("enumeration", sizeof(T), std::move(values));
        }();
        return type;
    } else if constexpr (Record<T>) {
        static const RecordType type(T::Fields(), [](nlohmann::json& out) {
            const T fresh{};
            WriteRecordJson(T::Fields(), &fresh, out);
        });
        return type;
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename detail::IsVector<T>::Element;
        static const ListType type(TypeOf<E>(), ListType::Ops{
            [](const void* v) { return static_cast<const T*>(v)->size(); },
            [](void* v, size_t n) { static_cast<T*>(v)->resize(n); },
            [](void* v, size_t i) -> void* { return &(*static_cast<T*>(v))[i]; },
        });
        return type;
    } else if constexpr (detail::IsOptional<T>::value) {
        using V = typename detail::IsOptional<T>::Value;
        static const OptionalType type(TypeOf<V>(), OptionalType::Ops{
            [](void* v) { static_cast<T*>(v)->reset(); },
            [](const TypeInfo& element, const ContentNode& node, void* v, LoadContext& ctx, const FieldPath& field) {
                T& opt = *static_cast<T*>(v);
                V loaded = opt.value_or(V{});
                if (!element.Load(node, &loaded, ctx, field)) return false;
                opt = std::move(loaded);
                return true;
            },
            [](const void* v) -> const void* {
                const T& opt = *static_cast<const T*>(v);
                return opt ? &*opt : nullptr;
            },
        });
        return type;
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        static const RefType type(std::is_same_v<Target, Object> ? "an object path" : "a path to an object with a component",
            RefType::Ops{
                [](void* ref, Object* o) {
                    if constexpr (std::is_same_v<Target, Object>) {
                        static_cast<T*>(ref)->reset(o);
                        return true;
                    } else {
                        Target* t = o ? o->GetComponent<Target>() : nullptr;
                        static_cast<T*>(ref)->reset(t);
                        return t != nullptr;
                    }
                },
                [](const void* ref) -> Object* {
                    auto* t = static_cast<const T*>(ref)->get();
                    if constexpr (std::is_same_v<Target, Object>)
                        return t;
                    else
                        return t ? &t->object() : nullptr;
                },
                [] {
                    // Named only when a message or the field reference asks, long after the tables exist.
                    if constexpr (requires { &Target::Type; })
                        return &Target::Type;
                    else
                        return static_cast<const ComponentType& (*)()>(nullptr);
                }(),
            });
        return type;
    } else {
        static_assert(sizeof(T) == 0, "no content type for this field; declare it in platform/reflect");
    }
}

}  // namespace platform
