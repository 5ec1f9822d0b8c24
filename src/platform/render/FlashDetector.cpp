#include "platform/render/FlashDetector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace platform {
namespace {

// sRGB byte to linear light, as relative luminance defines it.
const std::array<float, 256>& LinearTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

float Luminance(const LinearColor& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
float Redness(const LinearColor& c) { return std::max(0.0f, (c.r - c.g - c.b) * 320.0f); }
bool SaturatedRed(const LinearColor& c) {
    const float sum = c.r + c.g + c.b;
    return sum > 0 && c.r / sum >= FlashDetector::kSaturatedRed;
}

// Changes counted within the second before `now` (a change exactly one second ago has left it).
void Forget(std::deque<double>& changes, double now) {
    while (!changes.empty() && now - changes.front() >= 1.0 - 1e-9) changes.pop_front();
}

// The greatest count that at least a quarter of the cells reach, and the share of cells above the limit.
void Judge(std::vector<int>& counts, int& flashes, double& area) {
    const size_t n = counts.size();
    if (n == 0) return;
    const auto over = std::count_if(counts.begin(), counts.end(),
                                    [](int c) { return c > FlashDetector::kMostFlashesPerSecond; });
    area = static_cast<double>(over) / static_cast<double>(n);
    const size_t quarter = static_cast<size_t>(std::ceil(FlashDetector::kLeastArea * static_cast<double>(n)));
    const size_t k = std::clamp<size_t>(quarter, 1, n) - 1;
    std::nth_element(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(k), counts.end(), std::greater<>());
    flashes = counts[k];
}

}  // namespace

bool FlashVerdict::general() const {
    return flashes > FlashDetector::kMostFlashesPerSecond && area >= FlashDetector::kLeastArea;
}
bool FlashVerdict::red() const {
    return redFlashes > FlashDetector::kMostFlashesPerSecond && redArea >= FlashDetector::kLeastArea;
}

FlashDetector::FlashDetector(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      cells_(static_cast<size_t>(width_) * static_cast<size_t>(height_)) {}

void FlashDetector::Reset() { cells_.assign(cells_.size(), Cell{}); }

// Follows one value of a cell; true when it has just made a change that counts. A change counts once the
// value has moved far enough from the extreme it last turned at: a general change by 0.1 with its darker
// state below 0.8, a red one by more than 20 with a saturated red at either end. A slow fade counts as one
// change however long it takes; a flicker that never moves far enough counts none.
bool FlashDetector::Step(Swing& s, float value, bool saturatedRed, bool redKind) {
    if (!s.started) {
        s.started = true;
        s.low = s.high = value;
        s.lowRed = s.highRed = saturatedRed;
        return false;
    }
    const auto far = [redKind](float from, float to) {
        return redKind ? std::abs(to - from) > kRedChange : std::abs(to - from) >= kLuminanceChange - 1e-6;
    };
    // Which pair of states a change needs for it to count: the darker one dim enough, or a red at either end.
    const auto counts = [redKind](float darker, bool redA, bool redB) {
        return redKind ? (redA || redB) : darker < kDarkerBelow;
    };
    const bool canRise = s.direction <= 0 && value > s.low && far(s.low, value) && counts(s.low, s.lowRed, saturatedRed);
    const bool canFall = s.direction >= 0 && value < s.high && far(s.high, value) && counts(value, s.highRed, saturatedRed);
    if (canRise && (!canFall || value - s.low >= s.high - value)) {
        s.direction = 1;
        s.high = s.low = value;
        s.highRed = s.lowRed = saturatedRed;
        return true;
    }
    if (canFall) {
        s.direction = -1;
        s.high = s.low = value;
        s.highRed = s.lowRed = saturatedRed;
        return true;
    }
    // Further along the way it last went (or either way, before the first change): the turning point moves.
    if (value > s.high) {
        s.high = value;
        s.highRed = saturatedRed;
    }
    if (value < s.low) {
        s.low = value;
        s.lowRed = saturatedRed;
    }
    return false;
}

FlashVerdict FlashDetector::Add(const std::vector<LinearColor>& cells, double seconds) {
    FlashVerdict verdict;
    const size_t n = std::min(cells.size(), cells_.size());
    counts_.resize(n);
    std::vector<int> redCounts(n);
    for (size_t i = 0; i < n; ++i) {
        Cell& cell = cells_[i];
        const LinearColor& c = cells[i];
        const bool red = SaturatedRed(c);
        if (Step(cell.luminance, Luminance(c), red, false)) cell.luminanceChanges.push_back(seconds);
        if (Step(cell.red, Redness(c), red, true)) cell.redChanges.push_back(seconds);
        Forget(cell.luminanceChanges, seconds);
        Forget(cell.redChanges, seconds);
        // A flash is a pair of opposing changes.
        counts_[i] = static_cast<int>(cell.luminanceChanges.size() / 2);
        redCounts[i] = static_cast<int>(cell.redChanges.size() / 2);
    }
    Judge(counts_, verdict.flashes, verdict.area);
    Judge(redCounts, verdict.redFlashes, verdict.redArea);
    return verdict;
}

FlashVerdict FlashDetector::AddImage(const std::vector<uint8_t>& rgba, int width, int height, double seconds) {
    const auto& linear = LinearTable();
    scratch_.assign(cells_.size(), LinearColor{});
    std::vector<int> pixels(cells_.size(), 0);
    if (width > 0 && height > 0 && rgba.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        for (int y = 0; y < height; ++y) {
            const size_t row = static_cast<size_t>(static_cast<int64_t>(y) * height_ / height) * width_;
            for (int x = 0; x < width; ++x) {
                const size_t cell = row + static_cast<size_t>(static_cast<int64_t>(x) * width_ / width);
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                scratch_[cell].r += linear[p[0]];
                scratch_[cell].g += linear[p[1]];
                scratch_[cell].b += linear[p[2]];
                ++pixels[cell];
            }
        }
        for (size_t i = 0; i < scratch_.size(); ++i)
            if (pixels[i] > 0) {
                const float k = 1.0f / static_cast<float>(pixels[i]);
                scratch_[i] = {scratch_[i].r * k, scratch_[i].g * k, scratch_[i].b * k};
            }
    }
    return Add(scratch_, seconds);
}

bool FlashStretches::Add(const FlashVerdict& verdict, double seconds) {
    if (!verdict.fails()) {
        if (running_ && seconds - current_.end >= kJoinSeconds) Close();
        return running_;
    }
    if (!running_) {
        running_ = true;
        current_ = {};
        current_.start = seconds;
        generalSeen_ = false;
        redFlashes_ = 0;
        redArea_ = 0;
    }
    current_.end = seconds;
    if (verdict.general()) {
        generalSeen_ = true;
        current_.flashes = std::max(current_.flashes, verdict.flashes);
        current_.area = std::max(current_.area, verdict.area);
    }
    if (verdict.red()) {
        redFlashes_ = std::max(redFlashes_, verdict.redFlashes);
        redArea_ = std::max(redArea_, verdict.redArea);
    }
    return true;
}

void FlashStretches::Close() {
    if (!running_) return;
    running_ = false;
    // A stretch that flashes in general is told as that; one that only fails for its red, as red flashes.
    if (!generalSeen_) {
        current_.red = true;
        current_.flashes = redFlashes_;
        current_.area = redArea_;
    }
    found_.push_back(current_);
}

std::vector<FlashStretch> FlashStretches::Take() {
    std::vector<FlashStretch> out = std::move(found_);
    found_.clear();
    return out;
}

}  // namespace platform
