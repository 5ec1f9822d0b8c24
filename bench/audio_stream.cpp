// A three-minute OGG Vorbis song: opening it, and the frames while it starts and plays on OpenAL Soft's
// loopback device (a new voice of it every second, so the cost of starting is in the sample). The
// counter worst_ms is the slowest single frame.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Time.h"

namespace {

namespace fs = std::filesystem;

// Encodes the song on the first call and returns the same path afterwards. Both benchmarks call it
// before their timed loop, so the encoding is in neither figure.
const fs::path& Song() {
    static const fs::path path = [] {
        fs::path p = fs::temp_directory_path() / "folio-bench-song.ogg";
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        SNDFILE* f = sf_open(p.c_str(), SFM_WRITE, &info);
        // One second of interleaved stereo, written 180 times. Since t runs on from block to
        // block, the tones have no jump at the seams.
        std::vector<float> block(44100 * 2);
        for (int s = 0; s < 180; ++s) {
            for (int i = 0; i < 44100; ++i) {
                const double t = s + i / 44100.0;
                block[2 * i] = 0.3f * std::sin(6.2831853 * (220 + 20 * std::sin(t)) * t);
                block[2 * i + 1] = 0.3f * std::sin(6.2831853 * 330 * t);
            }
            sf_writef_float(f, block.data(), 44100);
        }
        sf_close(f);
        return p;
    }();
    return path;
}

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void BM_OpenThreeMinuteOgg(benchmark::State& state) {
    const fs::path& song = Song();
    for (auto _ : state) {
        std::string error;
        auto clip = platform::AudioClip::Open(song, error);  // freed again at the end of the loop
        // A clip held whole in memory would measure another path, so a resident clip counts as a
        // failure here.
        if (!clip || clip->resident()) state.SkipWithError("the song must open and stream");
    }
}

void BM_FramesPlayingThreeMinuteOgg(benchmark::State& state) {
    const fs::path& song = Song();
    platform::Time::Reset();
    platform::Audio::Reset();
    platform::AudioConfig config;
    config.output = platform::AudioConfig::Output::Loopback;
    config.wavFile = "/dev/null";
    platform::Audio::Open(config);
    std::string error;
    auto clip = platform::AudioClip::Open(song, error);
    double worst = 0;
    long frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The test sees the old value of frame and startFrame below the new one: voices start on
        // frames 0, 60, 120 and so on, at sample frames 997, 60817, 120637. The modulo keeps each
        // start in the first half of the song, so a voice cannot reach the end within its second.
        if (frame++ % 60 == 0) {
            // Stopping the earlier voices keeps one voice playing at a time, so the load does not
            // grow over the run.
            for (auto& v : platform::Audio::voices()) v->Stop();
            platform::Voice* v = platform::Audio::CreateVoice();
            v->clip = clip;
            v->startFrame = (frame * 997) % (clip->frames() / 2);
            v->Play();
        }
        // No engine runs here, so the benchmark moves the clock and the audio itself, by the same
        // step.
        platform::Time::Advance(1.0 / 60);
        platform::Audio::Update(1.0 / 60);
        const double ms = Ms(start, std::chrono::steady_clock::now());
        worst = std::max(worst, ms);
        // Manual time is given in seconds. It covers the same span as worst, including the start
        // of a voice.
        state.SetIterationTime(ms / 1000);
    }
    state.counters["worst_ms"] = worst;
    platform::Audio::Reset();
}

}  // namespace

BENCHMARK(BM_OpenThreeMinuteOgg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesPlayingThreeMinuteOgg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1200);
