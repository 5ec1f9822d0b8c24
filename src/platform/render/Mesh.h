#pragma once
// Triangles in an object's local space: positions, texture coordinates, vertex colours.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

struct Vertex {
    Vector3 position{0, 0, 0};
    Vector2 uv{0, 0};
    Color color{1, 1, 1, 1};
};

struct Mesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // triangles; empty: the vertices in threes
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

}  // namespace platform
