#pragma once
// The process-wide random numbers. Seeded with a fixed value, so a run with --dt repeats itself exactly
// (names made from random numbers included); tests reseed it.
#include <cstdint>

namespace platform {

class Random {
public:
    // A float in [0, 1].
    static float value();
    static void Seed(uint64_t seed);
    // The seed every process starts from.
    static constexpr uint64_t kInitialSeed = 0x466f6c696fULL;
};

}  // namespace platform
