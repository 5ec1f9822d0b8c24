// libFuzzer target: what reaches espeak-ng. Any caption bytes, with any voice the speech service accepts,
// reach it as data on its standard input and never on its command line: the argv is exactly the fixed
// options and checked numbers (never -m, which would read the text as SSML), and the bytes it reads are
// the text with "[[" (its phoneme-code markup) broken up, nothing else. Checked against a stand-in
// espeak-ng that records its arguments and its input.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/speech/Speech.h"
#include "platform/speech/espeak/EspeakSpeech.h"

namespace {
namespace fs = std::filesystem;
using platform::EspeakSpeech;
using platform::SpeechVoice;

fs::path Work() {
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path d = base / ("folio-fuzz-speech-" + std::to_string(::getpid()));
        fs::create_directories(d / "bin");
        const fs::path program = d / "bin/espeak-ng";
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > " << (d / "argv") << "\ncat > " << (d / "stdin")
                               << "\n";
        fs::permissions(program, fs::perms::owner_all);
        return d;
    }();
    return dir;
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Digits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

// The argv holds the fixed options in their order, a checked voice and numbers in their ranges.
void CheckArguments(const std::vector<std::string>& args, const SpeechVoice& voice) {
    const std::vector<std::string> fixed = {"-v", "", "-s", "", "-p", "", "-b", "1", "-z", "--stdout"};
    if (args.size() != fixed.size()) __builtin_trap();
    for (size_t i = 0; i < fixed.size(); ++i)
        if (!fixed[i].empty() && args[i] != fixed[i]) __builtin_trap();
    // No option turns markup on; the voice's own name (after -v, checked below) may spell any word.
    for (size_t i = 0; i < args.size(); ++i)
        if (i != 1 && (args[i] == "-m" || args[i].find("ssml") != std::string::npos ||
                       args[i].find("markup") != std::string::npos))
            __builtin_trap();
    if (args[1] != (voice.variant.empty() ? voice.name : voice.name + "+" + voice.variant)) __builtin_trap();
    for (unsigned char c : args[1])
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '+')) __builtin_trap();
    if (!Digits(args[3]) || !Digits(args[5])) __builtin_trap();
    const int wpm = std::stoi(args[3]), pitch = std::stoi(args[5]);
    if (wpm < 80 || wpm > 450 || pitch < SpeechVoice::kMinPitch || pitch > SpeechVoice::kMaxPitch) __builtin_trap();
}

// The text on standard input: every byte of it in order, a space after each '[' that another follows,
// and nothing else.
void CheckInput(const std::string& text, const std::string& written) {
    if (written.find("[[") != std::string::npos) __builtin_trap();
    std::string expected;
    for (size_t i = 0; i < text.size(); ++i) {
        expected += text[i];
        if (text[i] == '[' && i + 1 < text.size() && text[i + 1] == '[') expected += ' ';
    }
    if (written != expected) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    SpeechVoice voice;
    voice.name = in.ConsumeRandomLengthString(16);
    voice.variant = in.ConsumeBool() ? "" : in.ConsumeRandomLengthString(8);
    voice.rate = in.ConsumeFloatingPoint<float>();
    if (in.ConsumeBool()) voice.rate = in.ConsumeFloatingPointInRange(SpeechVoice::kMinRate, SpeechVoice::kMaxRate);
    voice.pitch = in.ConsumeBool() ? in.ConsumeIntegral<int>() : in.ConsumeIntegralInRange(0, 99);
    voice.volume = in.ConsumeFloatingPointInRange(0.0f, 1.0f);
    if (in.ConsumeBool()) voice.name = "en";
    const std::string text = in.ConsumeRemainingBytesAsString();

    std::string why;
    if (!platform::Speech::Check(voice, why)) return 0;  // the service speaks with checked voices only
    CheckArguments(EspeakSpeech::Arguments(voice), voice);
    const std::string bounded = platform::Speech::Bounded(text);
    if (bounded.size() > platform::Speech::kMaxUtteranceBytes || text.compare(0, bounded.size(), bounded) != 0)
        __builtin_trap();
    CheckInput(bounded, EspeakSpeech::InputText(bounded));

    // What the program really gets: its argv and the bytes on its standard input.
    EspeakSpeech backend((Work() / "bin").c_str());
    fs::remove(Work() / "argv");
    fs::remove(Work() / "stdin");
    std::string error;
    auto synthesis = backend.Start(bounded, voice, error);
    if (!synthesis) __builtin_trap();
    std::vector<float> samples;
    synthesis->Poll(samples, true);
    if (!synthesis->error().empty()) __builtin_trap();
    std::vector<std::string> argv;
    std::string line;
    for (char c : Slurp(Work() / "argv")) {
        if (c == '\n') {
            argv.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (argv != EspeakSpeech::Arguments(voice)) __builtin_trap();
    if (Slurp(Work() / "stdin") != EspeakSpeech::InputText(bounded)) __builtin_trap();
    return 0;
}
