/*
 * Turns a beat's word count into the seconds it stays, and learns the pace from advances made by
 * hand. Learn clamps and stores one sample per advance, dropping the oldest; SecondsPerWord
 * answers with their median once enough are held.
 */
#include "folio/input/ReadingPace.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "folio/input/AutoReadSettings.h"

namespace Inkwell::Folio {

double ReadingPace::SecondsPerWord(float chosenWordsPerMinute) const {
    if (learned()) {
        std::vector<double> sorted(samples_.begin(), samples_.end());
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    }
    // A pace out of range (a hand-edited file) reads as the nearest one a reader can choose.
    float wpm = chosenWordsPerMinute;
    if (!std::isfinite(wpm)) wpm = AutoReadSettings::kDefaultWordsPerMinute;
    wpm = std::clamp(wpm, AutoReadSettings::kSlowestWordsPerMinute, AutoReadSettings::kFastestWordsPerMinute);
    return 60.0 / wpm;
}

double ReadingPace::BeatSeconds(int words, double pauseSeconds, float chosenWordsPerMinute) const {
    const double least = pauseSeconds > 0 ? pauseSeconds : kMinBeatSeconds;
    // At 0.25 seconds a word, 20 words take 5 seconds, while 4 words would take 1 and get the
    // 2-second minimum.
    return std::max(least, std::max(words, 0) * SecondsPerWord(chosenWordsPerMinute));
}

bool ReadingPace::Learn(int words, double seconds) {
    // The negated comparison already refuses NaN; the finite test is there for infinity.
    if (words < kLearnFromWords || !(seconds >= kSkipSeconds) || !std::isfinite(seconds)) return false;
    samples_.push_back(std::clamp(seconds / words, kFastestSecondsPerWord, kSlowestSecondsPerWord));
    while (samples_.size() > kRemembered) samples_.pop_front();
    return true;
}

}  // namespace Inkwell::Folio
