#pragma once
// Hands-free reading: the comic steps on by itself. Each beat stays for the time its new words need at the
// reader's pace (ReadingPace), then waits for the glide to settle and for the reader's voice to finish
// speaking before it steps on. It rests at the end of a chapter (the chapter question is the reader's to
// answer: yes goes on reading hands-free in the next chapter, no stops), and it stops on any press of a
// key, mouse button, finger or pad button while reading, and when the place changes by any other hand. The
// reader's own forward advances teach it the reader's pace. Process-wide: the pace learned outlives a
// chapter. The reader-input controller drives it once a frame; the trace watches it as "AutoRead".
#include <string>

#include "folio/input/ReadingPace.h"
#include "platform/core/Ref.h"

namespace Inkwell::Folio {

class FolioController;
class FolioScene;

class AutoRead {
public:
    AutoRead() = delete;

    // While the voice speaks, how often it looks whether it has finished (no frame is drawn for it).
    static constexpr double kSpeechLookSeconds = 0.1;

    // Switches it on or off and keeps the choice in the reader's preferences.
    static void Start();
    static void Stop();
    static void Toggle();
    static bool on();

    // Once a frame, from the controller's update: `reading` is whether the reader's map is current.
    static void Frame(FolioController& controller, bool reading);

    // The reader chose a pace: what was learned gives way to it.
    static void PaceChosen();
    static const ReadingPace& pace() { return pace_; }
    static void ResetState();

    // Traced values.
    static inline bool running = false;          // on, as the settings say
    static inline std::string waitingFor = "";   // "", "timer", "glide", "speech", "reader" (a menu), "end"
    static inline double timeLeft = 0;           // of this beat's time
    static inline double beatSeconds = 0;        // this beat's whole time
    static inline int words = 0;                 // new on this beat
    static inline double secondsPerWord = 0;     // the pace in force
    static inline int learnedAdvances = 0;       // advances remembered
    static inline int step = -1;                 // the beat being timed

private:
    static void Arrive(int target, FolioScene& scene);
    static void Show();
    static bool AnyPress();
    static inline ReadingPace pace_;
    static inline platform::Ref<FolioScene> scene_;  // the chapter whose beats are timed
    static inline double elapsed_ = 0;           // reading time on this beat
    static inline double pause_ = 0;
    static inline bool enteredForward_ = false;
    static inline long lastFrame_ = -1;
    static inline bool lastReading_ = false;
    static inline double lastTime_ = 0;
    static inline long startedFrame_ = -1;
};

}  // namespace Inkwell::Folio
