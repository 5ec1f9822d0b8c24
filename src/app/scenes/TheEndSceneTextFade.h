#pragma once
// The closing titles of the end scene: the first title stays, fades out while the closing title fades in
// over it, and then the scene fades out into the credits.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Text;
}
class FadeIn;

class TheEndSceneTextFade : public platform::Component {
    PLATFORM_COMPONENT(TheEndSceneTextFade)
public:
    // Content (no defaults of their own).
    platform::Ref<platform::Text> TheFall;  // the title shown first
    platform::Ref<platform::Text> TheEnd;   // the closing title that replaces it
    float StayDuration = 0;                 // how long each title stays before the next change
    float FadeTime = 0;                     // length of each title fade
    float StartFadeInTheEnd = 0;            // when TheEnd starts fading in, as a fraction of FadeTime
    platform::Ref<::FadeIn> FadeIn;         // the scene's fade

    void Start() override;

private:
    platform::Routine FirstFrame();
    platform::Routine Titles();
};
