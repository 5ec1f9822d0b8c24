#include "folio/input/AutoRead.h"

#include <algorithm>
#include <cmath>

#include "folio/RegisterTypes.h"
#include "folio/captions/BeatWords.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "folio/input/AutoReadSettings.h"
#include "folio/input/FolioController.h"
#include "platform/base/Time.h"
#include "platform/core/FrameDemand.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registry.h"
#include "platform/speech/Speech.h"

namespace Inkwell::Folio {
namespace {
// A timer this close to its end has ended: the wake-up that ends it may land a hair early.
constexpr double kDue = 1e-6;

const platform::FieldTable& Globals() {
    static const platform::FieldTable table("AutoRead", {
        {"on", &AutoRead::running},
        {"waitingFor", &AutoRead::waitingFor},
        {"timeLeft", &AutoRead::timeLeft},
        {"beatSeconds", &AutoRead::beatSeconds},
        {"words", &AutoRead::words},
        {"secondsPerWord", &AutoRead::secondsPerWord},
        {"learnedAdvances", &AutoRead::learnedAdvances},
        {"step", &AutoRead::step},
    });
    return table;
}
}  // namespace

bool AutoRead::on() { return AutoReadSettings::Current().on; }

void AutoRead::Start() {
    // The beat on screen gets its whole time from now: the reader may have only glanced at it.
    elapsed_ = 0;
    startedFrame_ = platform::Time::frameCount;
    running = true;
    if (on()) return;
    AutoReadSettings::Current().on = true;
    AutoReadSettings::Changed();
}

void AutoRead::Stop() {
    running = false;
    waitingFor.clear();
    if (!on()) return;
    AutoReadSettings::Current().on = false;
    AutoReadSettings::Changed();
}

void AutoRead::Toggle() {
    if (on())
        Stop();
    else
        Start();
}

void AutoRead::PaceChosen() { pace_.Forget(); }

bool AutoRead::AnyPress() {
    using platform::Input;
    if (!Input::keysDownThisFrame().empty()) return true;
    for (int b = 0; b < 3; ++b)
        if (Input::GetMouseButtonDown(b)) return true;
    for (const platform::Touch& t : Input::touches())
        if (t.phase == platform::TouchPhase::Began) return true;
    for (int b = 0; b < static_cast<int>(platform::PadButton::Count); ++b)
        if (Input::GetPadButtonDown(static_cast<platform::PadButton>(b))) return true;
    return false;
}

void AutoRead::Arrive(int target, FolioScene& scene) {
    step = target;
    elapsed_ = 0;
    platform::Scene* s = scene.object().scene();
    words = s ? BeatWords::At(*s, target) : 0;
    pause_ = StepPause::At(scene.pauses, target);
}

void AutoRead::Show() {
    const float wpm = AutoReadSettings::Current().wordsPerMinute;
    secondsPerWord = pace_.SecondsPerWord(wpm);
    learnedAdvances = static_cast<int>(pace_.samples().size());
    beatSeconds = pace_.BeatSeconds(words, pause_, wpm);
    timeLeft = std::max(0.0, beatSeconds - elapsed_);
    if (timeLeft <= kDue) timeLeft = 0;
}

void AutoRead::Frame(FolioController& controller, bool reading) {
    const long frame = platform::Time::frameCount;
    const double now = platform::Time::unscaledTime;
    // Frames the controller did not see (a question switched it off) count as time away from reading.
    const bool wasReading = lastFrame_ == frame - 1 && lastReading_;
    lastFrame_ = frame;
    lastReading_ = reading;
    const double since = now - lastTime_;
    lastTime_ = now;
    running = on();

    FolioScene* scene = FolioCore::scene.get();
    if (!scene || !scene->startSequenceDone) {
        // The chapter's opening moves the place itself; its beats are timed once it is done.
        scene_.reset();
        step = -1;
        waitingFor = running ? "start" : "";
        return;
    }
    if (wasReading) elapsed_ += since;
    const int target = FolioCore::targetStep;
    if (scene_.get() != scene) {
        scene_.reset(scene);
        enteredForward_ = true;
        Arrive(target, *scene);
    } else if (target != step) {
        // Another hand moved the place: the reader's own step forward teaches the pace, and whatever it was
        // (a press, the thumbnail strip, a declined chapter question), hands-free reading gives way to it.
        const bool forward = target == step + 1;
        if (forward && enteredForward_) pace_.Learn(words, elapsed_);
        enteredForward_ = forward;
        if (running) Stop();
        Arrive(target, *scene);
    }
    if (running && wasReading && frame != startedFrame_ && AnyPress()) Stop();

    Show();
    if (!running) {
        waitingFor.clear();
        return;
    }
    if (!reading) {
        waitingFor = "reader";  // a menu or a dialog is over the comic
        return;
    }
    if (scene->nextSceneCalled || scene->leavingScene || target >= scene->stepCount - 1) {
        waitingFor = "end";  // the chapter change is the reader's (or leads on by itself)
        return;
    }
    if (timeLeft > 0) {
        waitingFor = "timer";
        platform::FrameDemand::WakeAt(now + timeLeft);
        return;
    }
    if (std::abs(static_cast<float>(target) - FolioCore::interpolatedStep) >= FolioCore::kArrived) {
        waitingFor = "glide";  // the glide asks for its own frames
        return;
    }
    if (platform::Speech::speaking() || !platform::Speech::queue().empty()) {
        waitingFor = "speech";
        platform::FrameDemand::WakeAt(now + kSpeechLookSeconds);
        return;
    }
    waitingFor.clear();
    FolioCore::IncrementStep(controller.ignoreStepCount);
    if (FolioCore::targetStep == target) return;
    enteredForward_ = true;
    Arrive(FolioCore::targetStep, *scene);
    Show();
    waitingFor = "timer";
    platform::FrameDemand::WakeAt(now + timeLeft);
}

void AutoRead::ResetState() {
    pace_.Forget();
    scene_.reset();
    running = false;
    waitingFor.clear();
    timeLeft = beatSeconds = secondsPerWord = 0;
    words = learnedAdvances = 0;
    step = -1;
    elapsed_ = pause_ = 0;
    enteredForward_ = false;
    lastFrame_ = startedFrame_ = -1;
    lastReading_ = false;
    lastTime_ = 0;
}

}  // namespace Inkwell::Folio

void Inkwell::Folio::RegisterAutoRead() { ::platform::GlobalRegistry::Add(Globals()); }
