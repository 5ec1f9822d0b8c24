#pragma once
// Lowers the render resolution below the base (SaveSystem's ResX x ResY) while the frame rate stays under
// the refresh rate, and raises it again as the rate recovers. One controller lives at a time; switching it
// off puts the base resolution back.
//
// Scene content calls ComputeResolution and SetResolution (button handlers), or sets computeEachFrame to
// have both run every frame. A frame that follows a rest of the frame loop (nothing asked for frames, so
// the loop slept until an event) is not sampled: its length measures the rest, not the drawing.
#include <vector>

#include "app/display/ResolutionClass.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}

class DynamicResolutionController : public platform::Component {
    PLATFORM_COMPONENT(DynamicResolutionController)
public:
    static inline platform::Ref<DynamicResolutionController> resController;

    // Content.
    platform::Ref<platform::Text> screenText;
    float maxResolutionScale = 1.0f;
    float minResolutionScale = 0.5f;
    float scaleIncrementSpeed = 0.25f;
    bool computeEachFrame = false;
    // State.
    float resolutionScale = 1.0f;
    std::vector<int> fpsFrameData = std::vector<int>(3, 0);
    int currentFpsDataFrame = 0;
    int averageFps = 0;
    float inverseAspectRatio = 0.5625f;
    int currWidth = 0;
    int currHeight = 0;

    void ComputeResolution();
    // Applies currWidth x currHeight, always asking for full screen.
    void SetResolution();
    ResolutionClass GetTargetResolution() const { return {currWidth, currHeight}; }
    void RefreshText();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool duplicate_ = false;
    bool followsRest_ = true;  // the first frame of a scene comes after loading, not after drawing
};
