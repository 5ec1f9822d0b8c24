// Encoding and decoding one save game (target: each under 10 microseconds).
#include <benchmark/benchmark.h>

#include "app/save/SaveSystem.h"

namespace {

// One fixed record for both directions, so the encode and decode timings describe the same data.
SaveData Sample() {
    return SaveData("FirstScene-Test", 17, false, true, false, false, true, false, false, false, true, false);
}

void BM_EncodeSaveGame(benchmark::State& state) {
    const SaveData d = Sample();
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::Encode(d));
}
BENCHMARK(BM_EncodeSaveGame);

void BM_DecodeSaveGame(benchmark::State& state) {
    // Encoded once before the loop, which leaves only decoding in the measured time.
    const std::string text = SaveSystem::Encode(Sample());
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::Decode(text));
}
BENCHMARK(BM_DecodeSaveGame);

void BM_EncodeSettings(benchmark::State& state) {
    // One third has no short decimal form, unlike 0.8 and 0.35, so the sample mixes easy and
    // awkward values.
    const SaveSettings s(0.8f, 0.35f, 1.0f / 3.0f, true, false, true);
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::EncodeSettings(s));
}
BENCHMARK(BM_EncodeSettings);

void BM_DecodeSettings(benchmark::State& state) {
    // Repeats the values of BM_EncodeSettings to keep the two timings comparable.
    const std::string text = SaveSystem::EncodeSettings(SaveSettings(0.8f, 0.35f, 1.0f / 3.0f, true, false, true));
    for (auto _ : state) benchmark::DoNotOptimize(SaveSystem::DecodeSettings(text));
}
BENCHMARK(BM_DecodeSettings);

}  // namespace
