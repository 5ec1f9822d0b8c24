// Which renderers a camera submits and in what order, on the null device.
#include "RenderTestKit.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/null/NullDevice.h"

using namespace platform;
using namespace render_test;

// The camera stays at the origin looking along +Z, so a sprite's z is also its distance from the
// camera.
class DrawOrderTest : public RenderTest {
protected:
    void SetUp() override {
        // The base SetUp reads useGl to choose the device, so it must be false before this call;
        // Drawn and Clear cast the device to NullDevice and rely on that.
        useGl = false;
        RenderTest::SetUp();
    }
    SpriteRenderer* Sprite(Scene& s, Vector3 at, int order = 0, int layer = 0) {
        Object* o = s.CreateObject("L");
        o->transform.localPosition = at;
        auto* r = o->AddComponent<SpriteRenderer>();
        r->SetTexture(Solid(10, 10, {1, 1, 1, 1}));
        r->sortingOrder = order;
        r->layer = layer;
        return r;
    }
    std::vector<Vector3> Drawn() { return static_cast<NullDevice*>(Graphics::device())->drawnAt; }
    void Clear() { static_cast<NullDevice*>(Graphics::device())->drawnAt.clear(); }
};

TEST_F(DrawOrderTest, SortingOrderFirstThenFarthestFirstAndOnlyWhatTheCameraCanSee) {
    Run([&](Scene& s) {
        s.CreateObject("Cam")->AddComponent<Camera>();
        Sprite(s, {0, 0, 2});
        Sprite(s, {0, 0, 8});
        Sprite(s, {0, 0, 1}, -1);
        Sprite(s, {0, 0, -5});    // behind the camera
        Sprite(s, {500, 0, 5});   // far off to the side
        Sprite(s, {0, 0, 1200});  // beyond the far plane
        Sprite(s, {0, 0, 3}, 0, 4)->object().name = "other layer";
    }, 0);
    Frames(1);
    // The frame above ran before the culling mask was set, so its records are dropped and only the
    // next frame is compared.
    Clear();
    Camera* cam = SceneManager::FindObjectOfType<Camera>();
    cam->cullingMask = ~(1 << 4);
    Frames(1);
    // Order -1 comes first although it is nearest, at z = 1; the two of order 0 follow by
    // distance, 8 before 2. Clearing bit 4 of the mask leaves out the layer 4 sprite at z = 3.
    const std::vector<Vector3> expected = {{0, 0, 1}, {0, 0, 8}, {0, 0, 2}};
    EXPECT_EQ(Drawn(), expected);
}
