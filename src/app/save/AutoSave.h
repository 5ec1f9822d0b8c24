#pragma once
// Writes the save game when its object is destroyed: its scene is unloaded, or the app ends (also when
// the app is ended from under it, its display gone). While a chapter is read it also writes it each time
// the glide comes to rest on a new step, at most once a second, so that a kill or a power cut loses at
// most the step being read.
#include <limits>

#include "platform/core/Component.h"

class AutoSave : public platform::Component {
    PLATFORM_COMPONENT(AutoSave)
public:
    // The least time between two writes of a settled step, in seconds of real time.
    static constexpr double kMinInterval = 1.0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    int lastChance_ = 0;
    // The settled step last written or found already on disk; none yet in this scene.
    int checkedStep_ = std::numeric_limits<int>::min();
    // Unscaled time before which no further settled step is written.
    double nextWriteAt_ = -std::numeric_limits<double>::infinity();
};
