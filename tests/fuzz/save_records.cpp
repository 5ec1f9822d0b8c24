// libFuzzer target: the save game and settings records. Any stored text decodes or is refused, and what
// decodes survives a write and a read unchanged: Decode(Encode(d)) == d. A record built from the bytes
// (any value in every field of its table, in table order) must survive the same trip.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/save/SaveSystem.h"
#include "main/RegisterAllTypes.h"
#include "platform/data/Utf8.h"
#include "platform/reflect/FlatRecordCodec.h"

namespace {
using Codec = platform::FlatRecordCodec;

template <class V, class T>
V& At(const Codec::Member& m, T& record) {
    return *static_cast<V*>(m.field->access(&record));
}

// Every field from the bytes, as its kind allows.
template <class T>
T RecordFrom(FuzzedDataProvider& in) {
    T record{};
    for (const Codec::Member& m : Codec::Of<T>().members()) {
        switch (m.kind) {
            case Codec::Kind::Text: At<std::string>(m, record) = in.ConsumeRandomLengthString(256); break;
            case Codec::Kind::Integer: At<int>(m, record) = in.ConsumeIntegral<int>(); break;
            case Codec::Kind::Float: At<float>(m, record) = in.ConsumeFloatingPoint<float>(); break;
            case Codec::Kind::Switch: At<bool>(m, record) = in.ConsumeBool(); break;
        }
    }
    return record;
}

template <class T>
bool Every(Codec::Kind kind, T& record, bool (*holds)(T&, const Codec::Member&)) {
    for (const Codec::Member& m : Codec::Of<T>().members())
        if (m.kind == kind && !holds(record, m)) return false;
    return true;
}

// Scene names and other texts are content, always UTF-8; the stored form refuses anything else on reading.
template <class T>
bool TextIsUtf8(T& record) {
    return Every<T>(Codec::Kind::Text, record,
                    [](T& r, const Codec::Member& m) { return platform::Utf8::IsValid(At<std::string>(m, r)); });
}

template <class T>
bool FloatsAreFinite(T& record) {
    return Every<T>(Codec::Kind::Float, record,
                    [](T& r, const Codec::Member& m) { return std::isfinite(At<float>(m, r)); });
}

template <class T>
void CheckRoundTrip(T record, std::string (*encode)(const T&), std::optional<T> (*decode)(const std::string&)) {
    const std::string once = encode(record);
    const auto back = decode(once);
    if (!back) __builtin_trap();
    // A float JSON cannot hold (NaN, infinity) is written as a finite stand-in: from then on it is stable.
    if (FloatsAreFinite(record) ? !(*back == record) : encode(*back) != once) __builtin_trap();
}

void CheckSaveGame(const SaveData& d) { CheckRoundTrip<SaveData>(d, SaveSystem::Encode, SaveSystem::Decode); }
void CheckSettings(const SaveSettings& s) {
    CheckRoundTrip<SaveSettings>(s, SaveSystem::EncodeSettings, SaveSystem::DecodeSettings);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cli::RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto d = SaveSystem::Decode(text)) CheckSaveGame(*d);
    if (auto s = SaveSystem::DecodeSettings(text)) CheckSettings(*s);

    FuzzedDataProvider in(data, size);
    SaveData built = RecordFrom<SaveData>(in);
    if (TextIsUtf8(built)) CheckSaveGame(built);
    SaveSettings settings = RecordFrom<SaveSettings>(in);
    if (TextIsUtf8(settings)) CheckSettings(settings);
    return 0;
}
