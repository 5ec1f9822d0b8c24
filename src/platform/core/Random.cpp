#include "platform/core/Random.h"

#include <random>

namespace platform {
namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(Random::kInitialSeed);
    return engine;
}
}  // namespace

float Random::value() {
    // 24 bits: every value is a float exactly, and 1 itself can come up.
    return static_cast<float>(Engine()() >> 40) / static_cast<float>((1u << 24) - 1);
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

}  // namespace platform
