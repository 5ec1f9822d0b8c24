// libFuzzer target: the save game and settings records. Any stored text decodes or is refused, and what
// decodes survives a write and a read unchanged: Decode(Encode(d)) == d. A record built from the bytes
// (any scene name, any step, any flags, any volumes) must survive the same trip.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/save/SaveSystem.h"
#include "platform/data/Utf8.h"
#include "main/RegisterAllTypes.h"

namespace {

void CheckSaveGame(const SaveData& d) {
    const auto back = SaveSystem::Decode(SaveSystem::Encode(d));
    if (!back || !(*back == d)) __builtin_trap();
}

void CheckSettings(const SaveSettings& s) {
    const std::string once = SaveSystem::EncodeSettings(s);
    const auto back = SaveSystem::DecodeSettings(once);
    if (!back) __builtin_trap();
    const bool finite = std::isfinite(s.MasterVolume) && std::isfinite(s.MusicVolume) && std::isfinite(s.EffectVolume);
    // A volume JSON cannot hold (NaN, infinity) is written as a finite stand-in: from then on it is stable.
    if (finite ? !(*back == s) : SaveSystem::EncodeSettings(*back) != once) __builtin_trap();
}

SaveData SaveFrom(FuzzedDataProvider& in) {
    SaveData d;
    d.sceneName = in.ConsumeRandomLengthString(256);
    d.globalTimelineIndex = in.ConsumeIntegral<int>();
    for (bool* flag : {&d.the_good_old_days, &d.god_are_you_listening, &d.the_terrifying_udav, &d.the_fall,
                       &d.light_always_reveals, &d.legless_smile, &d.rise_of_leader, &d.prophet_cult,
                       &d.revenge_god, &d.marrowkin})
        *flag = in.ConsumeBool();
    return d;
}

SaveSettings SettingsFrom(FuzzedDataProvider& in) {
    SaveSettings s;
    s.MasterVolume = in.ConsumeFloatingPoint<float>();
    s.MusicVolume = in.ConsumeFloatingPoint<float>();
    s.EffectVolume = in.ConsumeFloatingPoint<float>();
    s.InverseCameraPan = in.ConsumeBool();
    s.fullHD = in.ConsumeBool();
    s.swipeToAdvance = in.ConsumeBool();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folio::RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto d = SaveSystem::Decode(text)) CheckSaveGame(*d);
    if (auto s = SaveSystem::DecodeSettings(text)) CheckSettings(*s);

    FuzzedDataProvider in(data, size);
    SaveData built = SaveFrom(in);
    // Scene names are content names, always UTF-8; the stored form refuses anything else on reading.
    if (platform::Utf8::IsValid(built.sceneName)) CheckSaveGame(built);
    CheckSettings(SettingsFrom(in));
    return 0;
}
