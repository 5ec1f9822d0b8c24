/*
 * Stores a record as one flat JSON object and reads it back, driven entirely by the record's field
 * table. The constructor sorts the fields once into members with a known kind and fields it cannot
 * store. Write and Read then walk that same member list, so both handle the same keys. The codec
 * keeps pointers into the table, which must therefore outlive it.
 */
#include "platform/reflect/FlatRecordCodec.h"

#include "platform/data/JsonReader.h"
#include "platform/data/JsonWriter.h"
#include "platform/base/Log.h"

namespace platform {
namespace {
// Compares addresses, which works because TypeOf returns the same static object for a type on each
// call. A field given its own type object, as InRange does, matches none of these and gets no
// kind.
std::optional<FlatRecordCodec::Kind> KindOf(const TypeInfo* type) {
    using Kind = FlatRecordCodec::Kind;
    if (type == &TypeOf<std::string>()) return Kind::Text;
    if (type == &TypeOf<int>()) return Kind::Integer;
    if (type == &TypeOf<float>()) return Kind::Float;
    if (type == &TypeOf<bool>()) return Kind::Switch;
    return std::nullopt;
}

// The cast is unchecked: V must be the type that KindOf matched for this field.
template <class V>
V& At(const Field& field, void* record) {
    return *static_cast<V*>(field.access(record));
}
}  // namespace

FlatRecordCodec::FlatRecordCodec(const FieldTable& table) : table_(table) {
    for (const Field& field : table.fields()) {
        if (const auto kind = KindOf(field.type)) {
            members_.push_back({&field, *kind});
            continue;
        }
        unsupported_.push_back(&field);
        Log::Error(table.typeName() + "." + field.name + " is " + field.type->Describe() +
                   ": a flat record holds text, whole numbers, floats and switches only; the field is not stored");
    }
}

std::string FlatRecordCodec::Write(const void* record) const {
    void* self = const_cast<void*>(record);  // field access is read-only here
    Json::ObjectWriter w;
    for (const Member& m : members_) {
        const std::string& key = m.field->name;
        switch (m.kind) {
            case Kind::Text: w.Member(key, At<std::string>(*m.field, self)); break;
            case Kind::Integer: w.Member(key, At<int>(*m.field, self)); break;
            case Kind::Float: w.Member(key, At<float>(*m.field, self)); break;
            case Kind::Switch: w.Member(key, At<bool>(*m.field, self)); break;
        }
    }
    return w.Finish();
}

FlatRecordCodec::ReadResult FlatRecordCodec::Read(const Json::ObjectReader& json, void* record) const {
    for (const Member& m : members_) {
        const std::string& key = m.field->name;
        Json::Member read = Json::Member::Missing;
        switch (m.kind) {
            case Kind::Text: read = json.Read(key, At<std::string>(*m.field, record)); break;
            case Kind::Integer: read = json.Read(key, At<int>(*m.field, record)); break;
            case Kind::Float: read = json.Read(key, At<float>(*m.field, record)); break;
            case Kind::Switch: read = json.Read(key, At<bool>(*m.field, record)); break;
        }
        // A missing member is not an error and leaves its field alone; only a wrong type ends the
        // loop.
        if (read == Json::Member::WrongType) return {m.field};
    }
    return {};
}

}  // namespace platform
