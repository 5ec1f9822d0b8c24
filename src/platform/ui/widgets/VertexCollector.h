#pragma once
// What a graphic fills when the canvas asks for its mesh: vertices in the object's own canvas pixels
// (origin at its pivot) and triangles over them.
#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

namespace platform {

class VertexCollector {
public:
    void Clear() { mesh_.Clear(); }
    int currentVertCount() const { return static_cast<int>(mesh_.vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(mesh_.indices.size()); }

    void AddVert(const Vertex& v) { mesh_.vertices.push_back(v); }
    void AddVert(Vector3 position, Color color, Vector2 uv) { mesh_.vertices.push_back({position, uv, color}); }
    void AddTriangle(int a, int b, int c) {
        mesh_.indices.push_back(static_cast<uint32_t>(a));
        mesh_.indices.push_back(static_cast<uint32_t>(b));
        mesh_.indices.push_back(static_cast<uint32_t>(c));
    }
    // Four corners in order around the quad: two triangles (0, 1, 2) and (2, 3, 0).
    void AddQuad(const Vertex quad[4]) {
        const int base = currentVertCount();
        for (int i = 0; i < 4; ++i) AddVert(quad[i]);
        AddTriangle(base, base + 1, base + 2);
        AddTriangle(base + 2, base + 3, base);
    }

    const Mesh& mesh() const { return mesh_; }
    Mesh& mesh() { return mesh_; }

private:
    Mesh mesh_;
};

}  // namespace platform
