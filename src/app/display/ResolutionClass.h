#pragma once
// A render size: what the dynamic-resolution controller aims at.
#include <cstdint>

struct ResolutionClass {
    std::int32_t resX = 0;
    std::int32_t resY = 0;

    ResolutionClass() = default;
    ResolutionClass(std::int32_t resX, std::int32_t resY) : resX(resX), resY(resY) {}
    bool operator==(const ResolutionClass&) const = default;
};
