#pragma once
// What a canvas keeps between frames: its graphics in draw order with where they were drawn, and the
// batches (runs of graphics sharing material, texture and clip) their vertices were merged into.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"

namespace platform {

class Canvas;
class Graphic;
class Material;
class Texture;

class CanvasBatcher {
public:
    // Lays out, rebuilds dirty graphics and re-batches when anything moved; true when the picture changed.
    bool Refresh(Canvas& canvas);
    void Draw();
    long drawCalls() const { return drawCalls_; }
    // Some graphic of the last refresh paints the whole screen opaquely (a full-screen fade at its
    // darkest): nothing drawn before the canvas can be seen.
    bool coversScreen() const { return coversScreen_; }

    std::vector<Graphic*> order;  // draw order of the last refresh
    std::vector<std::shared_ptr<Lifetime>> lifetimes;  // of each graphic in order
    struct Entry {
        Graphic* graphic = nullptr;
        int clip = -1;  // index into clips, -1: none
        Vector2 pivot{0, 0}, scale{1, 1};
        Color fade{1, 1, 1, 1};
        Texture* texture = nullptr;
        Material* material = nullptr;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;  // one per graphic of `order`, at its index
    std::vector<Rect> clips;

private:
    void Walk(class Object& o, int clip, bool root, bool& rebuilt);
    void Batch();
    // Graphics drawn in one call. A graphic joins an earlier run of the same material, texture and clip
    // when nothing drawn since overlaps it, so interleaved kinds still batch.
    struct Run {
        std::shared_ptr<Material> material;
        Texture* texture = nullptr;
        int clip = -1;
        std::vector<Rect> pieces;  // screen bounds of each graphic in it
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
    };
    static constexpr int kLookBack = 16;  // runs searched back for a partner
    std::vector<Entry> previous_;
    std::vector<Rect> previousClips_;
    std::vector<Run> runs_;  // the first runCount_ are in use; the rest keep their memory
    size_t runCount_ = 0;
    std::vector<Vertex> scratch_;
    long drawCalls_ = 0;
    bool coversScreen_ = false;
    bool everBuilt_ = false;
};

}  // namespace platform
