#pragma once
// How long a beat stays when the comic reads itself, and what the reader's own advances teach about it.
// A beat needs its words at the pace (seconds per word), but never less than a least time: the minimum,
// or the author's pause for that beat. The pace is the reader's chosen words a minute until the reader
// has advanced by hand on a few beats with words; then it is the median of the last advances, each taken
// per word, so that a long line still stays longer than a short one.
#include <deque>

namespace Inkwell::Folio {

class ReadingPace {
public:
    // The least time of a beat the author marked with no pause.
    static constexpr double kMinBeatSeconds = 2.0;
    // Advances remembered, and how many it takes before they replace the chosen pace.
    static constexpr size_t kRemembered = 20;
    static constexpr size_t kLearnAfter = 3;
    // A beat with fewer words is looked at more than read: its time says little of the reading pace.
    static constexpr int kLearnFromWords = 4;
    // An advance sooner than this after the beat came skips it; it teaches nothing.
    static constexpr double kSkipSeconds = 0.5;
    // What an advance may teach, per word: 1000 to 40 words a minute.
    static constexpr double kFastestSecondsPerWord = 60.0 / 1000.0;
    static constexpr double kSlowestSecondsPerWord = 60.0 / 40.0;

    // The pace in force: learned once there are enough advances, else the chosen one.
    double SecondsPerWord(float chosenWordsPerMinute) const;
    // The time a beat of `words` needs; `pauseSeconds` > 0 is the author's least time for it.
    double BeatSeconds(int words, double pauseSeconds, float chosenWordsPerMinute) const;
    // The reader advanced by hand `seconds` after a beat of `words` came; false when it teaches nothing.
    bool Learn(int words, double seconds);
    // The advances remembered, oldest first (seconds per word).
    const std::deque<double>& samples() const { return samples_; }
    bool learned() const { return samples_.size() >= kLearnAfter; }
    void Forget() { samples_.clear(); }

private:
    std::deque<double> samples_;
};

}  // namespace Inkwell::Folio
