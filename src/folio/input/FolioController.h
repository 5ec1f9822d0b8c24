#pragma once
// Reader input: turns taps, drags, keys, buttons, the pointer and the device tilt into step changes and
// tilt values, and glides the interpolated step toward the target every frame.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/actions/CallbackContext.h"
#include "platform/reflect/ValueTypes.h"
#include "platform/system/Device.h"

namespace Inkwell::Folio {

class FolioEventManager;
class Panel;

enum class FolioGesture { SwipeUp = 0, SwipeRight = 1, SwipeDown = 2, SwipeLeft = 3 };
PLATFORM_ENUM(FolioGesture, {"SwipeUp", FolioGesture::SwipeUp}, {"SwipeRight", FolioGesture::SwipeRight},
              {"SwipeDown", FolioGesture::SwipeDown}, {"SwipeLeft", FolioGesture::SwipeLeft})

class FolioController : public platform::Component {
    PLATFORM_COMPONENT(FolioController)
public:
    // Content.
    int swipeTouchCount = 1;
    float gestureTriggerDist = 25.0f;
    float gestureRate = 5.0f;
    bool passiveInput = true;
    bool keyboardInput = true;
    bool ignoreStepCount = false;
    // State.
    platform::DeviceType deviceType = platform::DeviceType::Unknown;
    float horizontalTilt = 0.0f;
    float verticalTilt = 0.0f;
    FolioGesture lastGesture = FolioGesture::SwipeUp;
    platform::Vector2 gestureStart{0, 0};
    bool ignoreCurrentGesture = false;
    platform::Vector2 gyroCenter{0, 25};
    platform::Vector2 gyroRange{30, 10};
    platform::Vector2 accelerometerRange{0.2f, 0.5f};
    float accelerometerSmoothing = 4.0f;
    platform::Vector2 acceleration{0, 0};
    platform::Vector2 lastAxisPosition{0, 0};
    std::vector<platform::Ref<Panel>> panels;
    platform::Ref<FolioEventManager> eventManager;
    platform::Vector2 _accelerometerMin{-0.3f, -0.25f};
    platform::Vector2 mousePan{0, 0};
    platform::Vector2 mousePanTarget{0, 0};
    float mousePanAllignmentSpeed = 7.5f;

    // Action handlers of the Player map.
    void Left(const platform::CallbackContext& context);
    void Right(const platform::CallbackContext& context);
    void MouseClick(const platform::CallbackContext& context);
    void MouseClickRight(const platform::CallbackContext& context);
    void Cursor(const platform::CallbackContext& context);
    void GamepadStickCursor(const platform::CallbackContext& context);
    // Hands-free reading on or off.
    void ToggleAutoRead(const platform::CallbackContext& context);

    void UpdatePassiveInput();
    // Whether the pointer, stick or tilt moves anything under the reader's motion mode.
    bool PassiveMotionFollowed() const;
    // The full ease's length in frames of `frameTime` from one step to the next, and the gentle glide's
    // (Reduced) in seconds: half as many whole frames.
    float FullGlideFrames(float frameTime) const;
    float GentleGlideSeconds(float frameTime) const;
    void AlignMousePan();
    bool PointInAnyInterceptingFrame(platform::Vector2 point) const;

    void Start() override;
    void Update() override;

private:
    bool PlayerMapCurrent() const;
    static bool PointerOverCanvas();
    bool HandleTouches();
    bool HandleAxes();
    // Signed drag length from gestureStart to p; records the direction in lastGesture.
    float SignedLength(platform::Vector2 p);
    void Pull(float d);
    void CommitRelease();
    void EaseInterpolatedStep(bool dragged);
    void GlideGently(float target);
    void CollectPanels();
    // The thumbnail menu, through the step model's reference.
    bool MenuOpen() const;
    bool PointInsideMenu(platform::Vector2 p) const;
    void CloseMenu();
    // True when a mouse click belongs to the thumbnail menu rather than to the comic.
    bool ClickTakenByMenu();

    // The gentle glide of Reduced: from where it set off to the target over `length` seconds.
    struct Glide {
        bool active = false;
        float from = 0, to = 0, elapsed = 0, length = 0;
        float last = 0;  // the step it set last frame
    };
    Glide glide_;
    // Still: where a drag has pulled to, which the picture does not follow.
    float dragStep_ = 0;
    // Some panel of the scene keeps its drift in Reduced.
    bool essentialDrift_ = false;
};

}  // namespace Inkwell::Folio
