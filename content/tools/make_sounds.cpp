// Synthesises the bundled comic's sounds into content/audio/ as OGG Vorbis at 22.05 kHz (the wind and the
// sea in stereo, each side its own noise, so they stand wide around the reader):
//   wind.ogg  a minute of gusting wind (steps 1 to 11)     snap.ogg  the kite line breaking (step 6)
//   lamp.ogg  the lighthouse lamp coming on (step 12)      sea.ogg   a minute of night swell (steps 13 to 19)
// Deterministic: the same build writes the same sounds.
//   cmake --build build --target make_sounds && build/make_sounds content/audio
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

// A small fixed-seed generator, so the noise is the same on every machine.
struct Noise {
    uint32_t s = 0x2545F491u;
    Noise() = default;
    explicit Noise(uint32_t seed) : s(seed) {}
    float operator()() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s) / 2147483648.0f - 1.0f;
    }
};

// One-pole low-pass filter.
struct LowPass {
    float y = 0;
    float operator()(float x, float a) { return y += a * (x - y); }
};

// Fades the ends so a clip starts and stops without a click.
void Edges(std::vector<float>& s, double seconds) {
    const size_t n = static_cast<size_t>(seconds * kRate);
    for (size_t i = 0; i < n && i < s.size(); ++i) {
        const float g = static_cast<float>(i) / n;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

std::vector<float> Wind(double seconds, uint32_t seed) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    Noise noise(seed);
    LowPass body, whistle, gust;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Gusts: a slow random swell between a breeze and a push.
        const float g = 0.55f + 0.45f * static_cast<float>(std::sin(kTau * t / 7.3) * std::sin(kTau * t / 2.9 + 1));
        const float level = gust(g, 0.0005f);
        const float n = noise();
        s[i] = 1.6f * level * body(n, 0.02f + 0.03f * level) + 0.45f * level * level * whistle(n, 0.2f);
    }
    Edges(s, 1.5);
    return s;
}

std::vector<float> Snap() {
    std::vector<float> s(static_cast<size_t>(1.2 * kRate));
    Noise noise;
    LowPass tail;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float crack = noise() * static_cast<float>(std::exp(-t * 60));
        const float twang = static_cast<float>(std::sin(kTau * (180 - 90 * t) * t) * std::exp(-t * 6));
        s[i] = 0.8f * crack + 0.35f * twang + 0.2f * tail(noise(), 0.05f) * static_cast<float>(std::exp(-t * 4));
    }
    Edges(s, 0.002);
    return s;
}

std::vector<float> Lamp() {
    std::vector<float> s(static_cast<size_t>(4.0 * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.02);
        struct Partial {
            double frequency, amplitude, decay;
        };
        static const Partial partials[] = {{392, 0.35, 1.2}, {588, 0.2, 1.8}, {784, 0.12, 2.6}, {1176, 0.06, 4.0}};
        double v = 0;
        for (const Partial& p : partials) v += p.amplitude * std::sin(kTau * p.frequency * t) * std::exp(-t * p.decay);
        s[i] = static_cast<float>(attack * v);
    }
    Edges(s, 0.05);
    return s;
}

std::vector<float> Sea(double seconds, uint32_t seed) {
    std::vector<float> s(static_cast<size_t>(seconds * kRate));
    Noise noise(seed);
    LowPass low, lower;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Swells every few seconds, each breaking into a hiss.
        const double phase = std::fmod(t / 5.5 + 0.2 * std::sin(t / 9), 1.0);
        const float swell = static_cast<float>(std::pow(std::sin(phase * kTau / 2), 3));
        const float n = noise();
        s[i] = 1.7f * swell * low(n, 0.01f + 0.05f * swell) + 0.9f * lower(n, 0.003f);
    }
    Edges(s, 2.0);
    return s;
}

// Left and right side by side.
std::vector<float> Stereo(const std::vector<float>& l, const std::vector<float>& r) {
    std::vector<float> out(2 * l.size());
    for (size_t i = 0; i < l.size(); ++i) out[2 * i] = l[i], out[2 * i + 1] = r[i];
    return out;
}

bool Write(const std::string& path, const std::vector<float>& samples, int channels = 1) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        std::fprintf(stderr, "make_sounds: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
        return false;
    }
    double quality = 0.2;  // small files; wind and sea need little
    sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    sf_writef_float(f, samples.data(), frames);
    sf_close(f);
    std::printf("wrote %s (%.1f s)\n", path.c_str(), static_cast<double>(frames) / kRate);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const bool ok = Write(dir + "/wind.ogg", Stereo(Wind(60, 0x2545F491u), Wind(60, 0x9E3779B9u)), 2) &&
                    Write(dir + "/snap.ogg", Snap()) && Write(dir + "/lamp.ogg", Lamp()) &&
                    Write(dir + "/sea.ogg", Stereo(Sea(60, 0x85EBCA6Bu), Sea(60, 0xC2B2AE35u)), 2);
    return ok ? 0 : 1;
}
