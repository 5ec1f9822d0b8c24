#pragma once
// Finds flashing that can set off seizures in a run of pictures, by the common photosensitivity threshold:
// a flash is a pair of opposing changes in relative luminance of 10% or more of the range where the darker
// state is below 0.8 (a general flash), or a pair of opposing changes of (R - G - B) x 320 by more than 20
// involving a saturated red (a red flash); more than three flashes of one kind within one second over a
// quarter of the screen or more fails. Each cell of a coarse grid over the screen counts its own flashes,
// so detail that moves does not add up into one large flash, and the grid is what "area" is measured on.
#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

// The linear light of one cell of the grid: red, green and blue in 0..1, as relative luminance weighs them.
struct LinearColor {
    float r = 0, g = 0, b = 0;
};

// What one frame shows, once the last second before it is counted.
struct FlashVerdict {
    // Flashes within the last second over a quarter of the screen: the greatest count that at least a
    // quarter of the cells reach.
    int flashes = 0;
    int redFlashes = 0;
    // The share of the screen (0..1) flashing more than three times within that second.
    double area = 0;
    double redArea = 0;
    bool general() const;  // too many general flashes
    bool red() const;      // too many red flashes
    bool fails() const { return general() || red(); }
};

class FlashDetector {
public:
    static constexpr double kLuminanceChange = 0.1;  // of the range 0..1
    static constexpr double kDarkerBelow = 0.8;
    static constexpr double kRedChange = 20;  // of (R - G - B) x 320
    static constexpr double kSaturatedRed = 0.8;  // R / (R + G + B)
    static constexpr int kMostFlashesPerSecond = 3;
    static constexpr double kLeastArea = 0.25;

    // A grid of width x height cells.
    FlashDetector(int width, int height);

    // One frame of the grid (width x height cells, rows in any order, the same each frame) at `seconds`.
    FlashVerdict Add(const std::vector<LinearColor>& cells, double seconds);
    // One frame of a screen's sRGB pixels (RGBA, 8 bits each), averaged in linear light into the grid.
    FlashVerdict AddImage(const std::vector<uint8_t>& rgba, int width, int height, double seconds);
    // A new start: what came before no longer counts (a scene change, which a fade covers).
    void Reset();

    int width() const { return width_; }
    int height() const { return height_; }

private:
    // One direction of swings of one value of one cell, with the most extreme value since the last change.
    struct Swing {
        int direction = 0;  // +1 last counted rise, -1 fall, 0 none yet
        float low = 0, high = 0;  // the extremes since the last counted change (both, before the first)
        bool lowRed = false, highRed = false;  // whether the state at each extreme was a saturated red
        bool started = false;
    };
    struct Cell {
        Swing luminance, red;
        std::deque<double> luminanceChanges, redChanges;  // times of counted changes, within the last second
    };
    static bool Step(Swing& s, float value, bool saturatedRed, bool redKind);

    int width_, height_;
    std::vector<Cell> cells_;
    std::vector<LinearColor> scratch_;
    std::vector<int> counts_;
};

// Frames that fail, gathered into stretches: from the first failing frame of a run to its last. Failing
// frames less than a second apart belong to one stretch: a count that wavers at the limit for a frame is
// still the same flashing.
struct FlashStretch {
    double start = 0, end = 0;  // seconds of the frames, as given to Add
    int flashes = 0;            // the most in one second (of the worse kind, red when only red fails)
    double area = 0;            // the greatest share of the screen that flashed too often
    bool red = false;           // red flashes failed (and general ones did not)
};

class FlashStretches {
public:
    static constexpr double kJoinSeconds = 1.0;
    // The frame at `seconds` with its verdict; true when a stretch is running after it (one ends a second
    // after its last failing frame).
    bool Add(const FlashVerdict& verdict, double seconds);
    // Ends a running stretch (at the end of a reading, or of a scene).
    void Close();
    const std::vector<FlashStretch>& found() const { return found_; }
    // The stretches found since the last call, then forgotten.
    std::vector<FlashStretch> Take();

private:
    bool running_ = false;
    FlashStretch current_;
    bool generalSeen_ = false;  // in the running stretch
    int redFlashes_ = 0;
    double redArea_ = 0;
    std::vector<FlashStretch> found_;
};

}  // namespace platform
