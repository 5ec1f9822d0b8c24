// The reader's voice through espeak-ng: how long from Speak() until the first samples can be heard in a
// real-time run (the process started, the text handed over, the first WAV read from its pipe), how long a
// lockstep run waits for a whole sentence, and what a frame costs while it speaks (the service's reading
// of the pipe and the audio mix on OpenAL Soft's loopback device), with the process's CPU over a paced
// real-time second of speech.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/base/Time.h"
#include "platform/speech/Speech.h"
#include "platform/speech/espeak/EspeakSpeech.h"

namespace {

using platform::Speech;

const char* kLine = "The rain had not stopped for three days, and the city below the window looked like a drawing.";

bool Ready(benchmark::State& state) {
    platform::Audio::Reset();
    Speech::Reset();
    if (!Speech::available()) {
        state.SkipWithError(Speech::unavailableReason().c_str());
        return false;
    }
    return true;
}

bool Started() {
    for (auto& v : platform::Audio::voices())
        if (v->group == platform::MixGroup::Speech) return true;
    return false;
}

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Speak() to the voice that plays its first samples, polling as fast as it can (a frame polls once; add
// up to a frame at the display's rate, and the output device's own latency, for what is heard).
// Arg: how many sentences the text has (a long one shows the first samples come before the whole).
void BM_SpeakToFirstSamples(benchmark::State& state) {
    if (!Ready(state)) return;
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) text += std::string(kLine) + " ";
    for (auto _ : state) {
        const double t0 = Now();
        Speech::Speak(text);
        while (!Started()) Speech::Update(false);
        state.SetIterationTime(Now() - t0);
        Speech::StopAll();
    }
    Speech::Reset();
}

// A lockstep run's wait for a whole sentence (what a headless frame that asks for speech costs).
void BM_SpeakWholeSentenceLockstep(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) {
        Speech::Speak(kLine);
        Speech::Update(true);
        benchmark::DoNotOptimize(Started());
        Speech::StopAll();
    }
    Speech::Reset();
}

// CPU seconds of this process (`children`: of the espeak-ng processes it has reaped).
double ProcessCpuSeconds(bool children = false) {
    std::ifstream in("/proc/self/stat");
    std::string line;
    std::getline(in, line);
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    const int first = children ? 16 : 14;
    for (int i = 3; i <= 17 && rest >> field; ++i) {
        if (i == first) utime = std::stol(field);
        if (i == first + 1) stime = std::stol(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// One frame at 60 Hz while a line is spoken: the service and the mix, on the loopback device.
void BM_FrameWhileSpeaking(benchmark::State& state) {
    if (!Ready(state)) return;
    platform::AudioConfig config;
    config.output = platform::AudioConfig::Output::Loopback;
    config.wavFile = "/dev/null";
    platform::Audio::Open(config);
    constexpr double kDt = 1.0 / 60;
    const auto frame = [] {
        if (!Speech::speaking()) Speech::Speak(kLine);
        platform::Time::Advance(kDt);
        Speech::Update(false);
        platform::Audio::Update(kDt);
    };
    for (auto _ : state) frame();
    // The process's CPU over six seconds of speaking paced as a real-time run is (a frame every 1/60 s).
    const double cpu0 = ProcessCpuSeconds(), espeak0 = ProcessCpuSeconds(true), wall0 = Now();
    for (int i = 0; i < 360; ++i) {
        frame();
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(wall0 + (i + 1) * kDt))));
    }
    const double wall = Now() - wall0;
    state.counters["cpuPercentPaced"] = 100.0 * (ProcessCpuSeconds() - cpu0) / wall;
    state.counters["espeakCpuPercent"] = 100.0 * (ProcessCpuSeconds(true) - espeak0) / wall;
    platform::Audio::Close();
    platform::Audio::Reset();
    Speech::Reset();
}

}  // namespace

BENCHMARK(BM_SpeakToFirstSamples)->Arg(1)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_SpeakWholeSentenceLockstep)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_FrameWhileSpeaking)->Unit(benchmark::kMicrosecond)->Iterations(600);
