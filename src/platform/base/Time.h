#pragma once
// Process-wide frame clock. The engine advances it once at the start of every frame.

namespace platform {

struct Time {
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;
    static constexpr float kFixedDeltaTime = 0.02f;

    static inline float timeScale = 1.0f;
    static inline float deltaTime = 0.0f;          // unscaledDeltaTime * timeScale
    static inline float unscaledDeltaTime = 0.0f;  // clamped to kMaxFrameTime
    static inline double time = 0.0;               // sum of deltaTime
    static inline double unscaledTime = 0.0;       // sum of unscaledDeltaTime
    static inline float fixedDeltaTime = kFixedDeltaTime;
    static inline long frameCount = 0;             // the running frame, 1 for the first

    // Starts a new frame lasting `realSeconds` of real time.
    static void Advance(double realSeconds);
    // The loop slept for `realSeconds` because nothing needed a frame: both clocks move on (the scaled one
    // by the time scale) without a frame, so timers set against them fall due on the wall clock.
    static void Rest(double realSeconds);
    static void Reset();
};

}  // namespace platform
