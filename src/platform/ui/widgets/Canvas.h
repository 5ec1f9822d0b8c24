#pragma once
// A screen-space canvas: the root of a tree of rect-transform objects laid out in canvas pixels and drawn
// after every camera (frame step 8), in a window and headless. Canvases draw in ascending sortingOrder
// (ties in the order they were switched on, which is scene order for a loaded scene); inside a canvas, draw
// order is sibling order.
//
// Once a frame (in its LateUpdate, and again just before drawing so late changes are seen) a canvas lays
// out its rectangles, checks its graphics for changes, rebuilds only the dirty meshes and re-batches only
// when something moved; when anything changed, it asks the frame loop for a redraw (FrameDemand). A canvas
// that nothing changes costs a walk over its objects and the replay of its batches.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/reflect/ValueTypes.h"

namespace platform {

class Camera;
class Graphic;
class CanvasBatcher;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
PLATFORM_ENUM(RenderMode, {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
              {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera})

class Canvas : public Component {
    PLATFORM_COMPONENT(Canvas)
public:
    // Content.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // ScreenSpaceCamera: the canvas covers this camera's viewport
    int sortingOrder = 0;

    // Output: screen pixels per canvas pixel (the canvas scaler sets it), and the canvas size in canvas pixels.
    float scaleFactor = 1;
    Vector2 size{0, 0};

    Canvas();
    Canvas(const Canvas& other);
    ~Canvas() override;

    // The screen rectangle the canvas covers: the screen, or its camera's viewport.
    Rect pixelRect() const;
    // The camera point tests go through (null for an overlay canvas).
    const Camera* eventCamera() const;

    // Lays out, rebuilds what is dirty and re-batches; true when the picture changed. Idempotent within a
    // frame once nothing more changes.
    bool Refresh();
    void Draw();
    // The graphics in draw order as of the last refresh (pointer events test them back to front). One may
    // have been destroyed since: check graphicAlive(i) before using entry i.
    const std::vector<Graphic*>& graphicsInOrder() const;
    bool graphicAlive(size_t i) const;
    // Clip rectangle (screen pixels) of entry i of graphicsInOrder() as of the last refresh; false when
    // it is unclipped.
    bool ClipAt(size_t i, Rect& clip) const;

    // Live canvases of the running scenes, in draw order.
    static std::vector<Canvas*> AllInDrawOrder();
    // Frame step (8): refreshes and draws every canvas. Installed as the graphics layer's canvas drawer.
    static void DrawAll();
    // Refreshes every canvas (what LateUpdate does); true when any picture changed.
    static bool RefreshAll();
    // Some live canvas, refreshed now, paints the whole screen opaquely: the cameras drawn before the
    // canvases cannot be seen.
    static bool AnyCoversScreen();
    // Draw calls the last DrawAll issued, and batches rebuilt so far (for tests and benchmarks).
    static long lastDrawCalls();
    static long batchRebuilds();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::unique_ptr<CanvasBatcher> batcher_;
};

}  // namespace platform
