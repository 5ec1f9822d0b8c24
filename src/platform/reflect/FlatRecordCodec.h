#pragma once
// A record with a field table as one flat JSON object: a member per field, named as the field, in table
// order, in the writer's exact layout; read back leniently (any order and spacing, keys exact or ignoring
// case). The table is the only list of keys, so a field added to it is written and read with no change
// here or in the record's users. Fields may be text, whole numbers, floats or switches.
#include <optional>
#include <string>
#include <vector>

#include "platform/reflect/Fields.h"

namespace platform::Json {
class ObjectReader;
}

namespace platform {

class FlatRecordCodec {
public:
    enum class Kind { Text, Integer, Float, Switch };
    struct Member {
        const Field* field;
        Kind kind;
    };
    struct ReadResult {
        // The first field whose member has a type it cannot hold; none when every member present fitted.
        const Field* wrongType = nullptr;
        bool ok() const { return wrongType == nullptr; }
    };

    // Resolves each field's kind once. A field of any other type is logged as an error and left out of
    // both writing and reading.
    explicit FlatRecordCodec(const FieldTable& table);

    // The codec of a record type, made on first use.
    template <Record T>
    static const FlatRecordCodec& Of() {
        static const FlatRecordCodec codec(T::Fields());
        return codec;
    }

    const FieldTable& table() const { return table_; }
    const std::vector<Member>& members() const { return members_; }
    // The fields the flat form cannot hold, in table order.
    const std::vector<const Field*>& unsupported() const { return unsupported_; }

    std::string Write(const void* record) const;
    // Each member present goes into its field; a missing member leaves its field as it is. Stops at the
    // first member of the wrong type (the fields read before it keep what they read).
    ReadResult Read(const Json::ObjectReader& json, void* record) const;

    template <Record T>
    static std::string WriteRecord(const T& record) {
        return Of<T>().Write(&record);
    }
    // A fresh record with the members read into it, or none when one has the wrong type.
    template <Record T>
    static std::optional<T> ReadRecord(const Json::ObjectReader& json) {
        T record{};
        if (!Of<T>().Read(json, &record).ok()) return std::nullopt;
        return record;
    }

private:
    const FieldTable& table_;
    std::vector<Member> members_;
    std::vector<const Field*> unsupported_;
};

}  // namespace platform
