/*
 * Turns a canvas's object tree into a short list of draw calls and skips that work while nothing
 * changes. Refresh lays out the rectangles, then Walk collects graphics, lifetimes, entries and
 * clips in draw order, rebuilding meshes on the way. If a mesh was rebuilt or the entries or clips
 * differ from the previous ones, Batch transforms the meshes into screen pixels and merges them
 * into runs. Draw replays the runs, and can do so repeatedly without another batch. Clips are
 * referred to by index, so runs and clips must come from matching refreshes.
 */
#include "platform/ui/widgets/CanvasBatcher.h"

#include <algorithm>
#include <bit>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/system/Display.h"
#include "platform/ui/layout/CanvasScaler.h"
#include "platform/ui/layout/LayoutPass.h"
#include "platform/ui/widgets/Canvas.h"
#include "platform/ui/widgets/Graphic.h"
#include "platform/ui/widgets/RectMask.h"

namespace platform {
namespace {
// Rectangles that do not meet give zero width or height, not a negative one; Batch and Draw skip
// such clips.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}
// A graphic whose pixels all replace what is below them over the whole screen: one axis-aligned quad
// over it (two triangles meeting on a diagonal), opaque in every vertex, texture and material colour,
// with the default shader (which blends by that alpha), unclipped or clipped to no less than the screen.
bool CoversScreen(const Vertex* v, size_t count, const std::vector<uint32_t>& indices, const Rect& bounds,
                  const Texture* texture, const Material* material, const Rect* clip) {
    const float w = static_cast<float>(Display::screenWidth()), h = static_cast<float>(Display::screenHeight());
    const auto covers = [&](const Rect& r) { return r.x <= 0 && r.y <= 0 && r.xMax() >= w && r.yMax() >= h; };
    if (count != 4 || indices.size() != 6 || !covers(bounds) || (clip && !covers(*clip))) return false;
    if (texture && !texture->opaque()) return false;
    if (!material || !material->shader() || material->shader()->name() != "UI/Default" || !material->OpaqueColor("_Color"))
        return false;
    // One bit per corner: left-bottom 1, right-bottom 2, left-top 4, right-top 8. Only four
    // distinct corners add up to 15, so a quad with two vertices on the same corner is refused.
    int corners = 0;
    for (size_t i = 0; i < count; ++i) {
        if (v[i].color.a < 1) return false;
        const bool left = v[i].position.x == bounds.x, right = v[i].position.x == bounds.xMax();
        const bool bottom = v[i].position.y == bounds.y, top = v[i].position.y == bounds.yMax();
        if (!(left || right) || !(bottom || top)) return false;
        corners |= 1 << ((left ? 0 : 1) + (bottom ? 0 : 2));
    }
    if (corners != 15) return false;
    // Each triangle has three corners; the two share exactly two, and those are opposite corners.
    unsigned a = 0, b = 0;
    // For indices 0 1 2 and 2 3 0 the masks are a = 0111 and b = 1101, so shared = 0101 gives p =
    // 0 and q = 2. If the triangles shared a side instead of a diagonal, they would overlap and
    // leave part of the screen bare.
    for (int i = 0; i < 3; ++i) {
        if (indices[i] >= 4 || indices[i + 3] >= 4) return false;
        a |= 1u << indices[i];
        b |= 1u << indices[i + 3];
    }
    const unsigned shared = a & b;
    if (std::popcount(a) != 3 || std::popcount(b) != 3 || std::popcount(shared) != 2) return false;
    const int p = std::countr_zero(shared), q = 31 - std::countl_zero(shared);
    return v[p].position.x != v[q].position.x && v[p].position.y != v[q].position.y;
}

// Rounds the edges, not the size, so two clips with a common edge still meet afterwards. For
// example, x from 0.4 to 10.6 becomes 0 to 11.
Rect Snap(const Rect& r) {
    const float x0 = Round(r.x), y0 = Round(r.y), x1 = Round(r.xMax()), y1 = Round(r.yMax());
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}
}  // namespace

bool CanvasBatcher::Refresh(Canvas& canvas) {
    Object& root = canvas.object();
    if (root.parent() && root.parent()->rect && root.rect) {
        // A canvas inside another is laid out by it; it only draws on its own (its own sorting order).
        canvas.scaleFactor = std::abs(root.rect->screenScale.x);
    } else {
        const Rect area = canvas.pixelRect();
        float scale = 1;
        if (auto* scaler = root.GetComponent<CanvasScaler>(); scaler && scaler->enabled())
            scale = scaler->ScaleFor({area.width, area.height});
        canvas.scaleFactor = scale;
        UpdateCanvasRects(root, area, scale);
        // The controllers work on rectangles that are already laid out; when they return true, the
        // rectangles are computed a second time before Walk reads them.
        if (RunLayoutControllers(root)) UpdateCanvasRects(root, area, scale);
    }
    canvas.size = {root.rect->rect.width, root.rect->rect.height};

    order.clear();
    lifetimes.clear();
    entries.clear();
    clips.clear();
    bool rebuilt = false;
    Walk(root, -1, true, rebuilt);
    // The lists were refilled above, but if they equal the previous ones the old runs stay, and
    // their clip indices still name the same rectangles. everBuilt_ makes the first refresh count
    // as a change even for an empty canvas.
    const bool changed = rebuilt || !everBuilt_ || entries != previous_ || clips != previousClips_;
    if (!changed) return false;
    Batch();
    previous_ = entries;
    previousClips_ = clips;
    everBuilt_ = true;
    FrameDemand::Redraw();
    return true;
}

void CanvasBatcher::Walk(Object& o, int clip, bool root, bool& rebuilt) {
    if (!o.activeSelf() || !o.rect) return;
    if (!root)
        if (auto* nested = o.GetComponent<Canvas>(); nested && nested->enabled()) return;  // draws on its own
    if (auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled()) {
        Rect r = mask->clipRect();
        // A nested mask can only narrow the clip it inherits. The clip index is passed by value,
        // so the new one reaches this object's graphics and children but not its siblings.
        if (clip >= 0) r = Intersect(r, clips[static_cast<size_t>(clip)]);
        clips.push_back(r);
        clip = static_cast<int>(clips.size()) - 1;
    }
    const RectTransform& rt = *o.rect;
    for (auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        g->Update();  // a cross-fade advances once a frame, even where a subclass replaced Update
        // The |= does not short-circuit, so later graphics still get their Rebuild after an
        // earlier one reported a change.
        rebuilt |= g->Rebuild();
        order.push_back(g);
        lifetimes.push_back(g->lifetime());
        entries.push_back({g, clip, rt.screenPivot, rt.screenScale, g->fadeColor(), g->mainTexture(),
                           g->materialForRendering().get()});
    }
    for (auto& child : o.children()) Walk(*child, clip, false, rebuilt);
}

void CanvasBatcher::Batch() {
    // Runs are emptied, not destroyed, so their vectors keep their capacity. Resetting the
    // material stops an idle run from keeping it alive.
    for (size_t i = 0; i < runCount_; ++i) {
        runs_[i].vertices.clear();
        runs_[i].indices.clear();
        runs_[i].pieces.clear();
        runs_[i].material.reset();
    }
    runCount_ = 0;
    coversScreen_ = false;
    for (const Entry& e : entries) {
        const Mesh& m = e.graphic->mesh();
        if (m.vertices.empty() || e.fade.a <= 0) continue;
        if (e.clip >= 0) {
            const Rect& c = clips[static_cast<size_t>(e.clip)];
            if (c.width <= 0 || c.height <= 0) continue;
        }
        // Into screen pixels, with the fade.
        // Written in place: large meshes (speech balloons) make this the canvas's hottest loop.
        scratch_.resize(m.vertices.size());
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        Vertex* out = scratch_.data();
        for (const Vertex& v : m.vertices) {
            out->position = {e.pivot.x + v.position.x * e.scale.x, e.pivot.y + v.position.y * e.scale.y, 0};
            out->uv = v.uv;
            out->color = {v.color.r * e.fade.r, v.color.g * e.fade.g, v.color.b * e.fade.b, v.color.a * e.fade.a};
            x0 = std::min(x0, out->position.x), x1 = std::max(x1, out->position.x);
            y0 = std::min(y0, out->position.y), y1 = std::max(y1, out->position.y);
            ++out;
        }
        const Rect bounds(x0, y0, x1 - x0, y1 - y0);
        coversScreen_ |= CoversScreen(scratch_.data(), scratch_.size(), m.indices, bounds, e.texture, e.material,
                                      e.clip >= 0 ? &clips[static_cast<size_t>(e.clip)] : nullptr);
        // The comparisons are strict: pieces that only touch at an edge do not overlap and can
        // still be batched.
        auto overlaps = [&](const Rect& r) {
            return r.x < bounds.xMax() && bounds.x < r.xMax() && r.y < bounds.yMax() && bounds.y < r.yMax();
        };
        Run* run = nullptr;
        // Searches from the newest run back. Say run 0 uses material A and run 1 uses B: a new
        // graphic of A joins run 0 if it is clear of run 1's pieces. If it overlaps one, the
        // search stops and the graphic opens run 2, so it still draws on top. Overlap with the
        // matching run itself is fine, since its vertices are appended last.
        for (size_t k = runCount_, looked = 0; k-- > 0 && looked < kLookBack; ++looked) {
            Run& r = runs_[k];
            if (r.material.get() == e.material && r.texture == e.texture && r.clip == e.clip) {
                run = &r;
                break;
            }
            // It must draw over a run it overlaps: no joining anything earlier.
            if (std::any_of(r.pieces.begin(), r.pieces.end(), overlaps)) break;
        }
        if (!run) {
            // Grows only when no idle run is left. The pointer is taken afterwards because
            // emplace_back may move the runs.
            if (runCount_ == runs_.size()) runs_.emplace_back();
            run = &runs_[runCount_++];
            run->material = e.graphic->materialForRendering();
            run->texture = e.texture;
            run->clip = e.clip;
        }
        run->pieces.push_back(bounds);
        const uint32_t base = static_cast<uint32_t>(run->vertices.size());
        run->vertices.insert(run->vertices.end(), scratch_.begin(), scratch_.end());
        const uint32_t count = static_cast<uint32_t>(m.vertices.size());
        if (m.indices.empty()) {
            for (uint32_t i = 0; i < count; ++i) run->indices.push_back(base + i);
        } else {
            const size_t at = run->indices.size();
            run->indices.resize(at + m.indices.size());
            uint32_t* o = run->indices.data() + at;
            // Once base is added, an index beyond this mesh's vertices could reach those of
            // another graphic, so it is dropped and the array shrunk to the kept count.
            size_t kept = 0;
            for (uint32_t i : m.indices)
                if (i < count) o[kept++] = base + i;
            run->indices.resize(at + kept);
        }
    }
}

void CanvasBatcher::Draw() {
    RenderDevice* device = Graphics::device();
    if (!device || runCount_ == 0) return;
    const RenderImage screen = Graphics::screen();
    if (!screen.valid()) return;
    GpuTarget& target = *screen.target();
    const Rect full(0, 0, static_cast<float>(target.width), static_cast<float>(target.height));
    // No viewport used below equals this, since each is at least 1 wide, so the first run drawn
    // sets the target. Later runs set it only when their viewport differs.
    Rect bound(-1, -1, -1, -1);
    for (size_t k = 0; k < runCount_; ++k) {
        const Run& run = runs_[k];
        const Rect vp = run.clip >= 0 ? Snap(Intersect(clips[static_cast<size_t>(run.clip)], full)) : full;
        if (vp.width < 1 || vp.height < 1 || run.indices.empty()) continue;
        Material* material = run.material.get();
        GpuProgram* program = material && material->shader() ? material->shader()->program(0) : nullptr;
        if (!program) continue;
        DrawContext ctx;
        // The vertices are already in screen pixels. The projection spans just the clipped
        // viewport, so a clip needs no change to the vertices.
        ctx.projection = glm::ortho(vp.x, vp.xMax(), vp.y, vp.yMax());
        ctx.mainTexture = run.texture ? run.texture : Texture::White().get();
        ctx.screenParams = {full.width, full.height, 0, 0};
        ctx.cameraPixelRect = {vp.x, vp.y, vp.width, vp.height};
        ctx.blend = true;
        if (!(vp == bound)) {
            device->SetTarget(target, vp);
            bound = vp;
        }
        device->Draw(*program, *material, ctx, run.vertices.data(), run.vertices.size(), run.indices.data(),
                     run.indices.size());
        ++drawCalls_;
    }
}

}  // namespace platform
