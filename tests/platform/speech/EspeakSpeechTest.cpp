// The espeak-ng backend: its command line, the WAV read from its pipe as it comes, the process that a
// cancelled utterance leaves behind (none), and what a reader without espeak-ng is told.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "FolioRun.h"
#include "platform/speech/espeak/ChildProcess.h"
#include "platform/speech/espeak/EspeakSpeech.h"
#include "platform/speech/espeak/WavStream.h"

namespace {

using platform::EspeakSpeech;
using platform::SpeechVoice;
using platform::Synthesis;
using platform::WavStream;

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body;
// inside a helper it would leave only the helper. The do/while makes it one statement, and keeps
// `why` in a scope of its own.
#define REQUIRE_ESPEAK(backend)                                                   \
    do {                                                                          \
        std::string why;                                                          \
        if (!(backend).Available(why)) GTEST_SKIP() << why << " (scripts/install-deps installs it)"; \
    } while (0)

// Starts the text and takes everything in one waiting Poll. When Start gives null, the result is
// empty, `error` keeps what Start wrote, and `rate` is left as it was.
std::vector<float> SynthesiseAll(EspeakSpeech& backend, const std::string& text, const SpeechVoice& voice,
                                 std::string& error, int* rate = nullptr) {
    std::vector<float> out;
    auto s = backend.Start(text, voice, error);
    if (!s) return out;
    s->Poll(out, true);
    // Assigned on success too, so an old message in the caller's string is cleared and one string
    // can serve several runs.
    error = s->error();
    if (rate) *rate = s->sampleRate();
    return out;
}

// Whether `pid` is still a process of any kind (a zombie too).
bool ProcessExists(int pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// What libsndfile reads from the whole of `bytes`, as mono floats.
std::vector<float> SndfileDecode(const std::string& bytes, int& rate) {
    // A read cursor over the borrowed string, handed to each callback as its user pointer. Both
    // must outlive the open SNDFILE. `at` stays between 0 and the size, which the read callback
    // depends on.
    struct Mem {
        const std::string* s;
        sf_count_t at = 0;
    } mem{&bytes};
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* u) -> sf_count_t { return static_cast<sf_count_t>(static_cast<Mem*>(u)->s->size()); };
    io.seek = [](sf_count_t off, int whence, void* u) -> sf_count_t {
        Mem* m = static_cast<Mem*>(u);
        const sf_count_t size = static_cast<sf_count_t>(m->s->size());
        m->at = whence == SEEK_SET ? off : whence == SEEK_CUR ? m->at + off : size + off;
        // Without the clamp a seek past the end would make the count in read negative, and its
        // cast to size_t would turn that into a huge memcpy.
        m->at = std::clamp<sf_count_t>(m->at, 0, size);
        return m->at;
    };
    io.read = [](void* ptr, sf_count_t n, void* u) -> sf_count_t {
        Mem* m = static_cast<Mem*>(u);
        // Near the end only the rest is handed out, and at the end 0, which libsndfile takes as
        // the end of the file.
        const sf_count_t take = std::min<sf_count_t>(n, static_cast<sf_count_t>(m->s->size()) - m->at);
        std::memcpy(ptr, m->s->data() + m->at, static_cast<size_t>(take));
        m->at += take;
        return take;
    };
    io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.tell = [](void* u) -> sf_count_t { return static_cast<Mem*>(u)->at; };
    // Zeroed because libsndfile expects the format field to be 0 when it opens a file for reading
    // and finds the format itself.
    SF_INFO info{};
    SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &mem);
    std::vector<float> out;
    if (!f) return out;
    rate = info.samplerate;
    // One slot for each channel: sf_readf_float counts frames, not single values, so asking for 1
    // fills the whole vector.
    std::vector<float> frame(static_cast<size_t>(info.channels));
    while (sf_readf_float(f, frame.data(), 1) == 1) {
        float sum = 0;
        for (float v : frame) sum += v;
        // Mono is the mean of the channels, so 0.5 and -0.25 give 0.125. WavStream has to mix in
        // the same way for the two results to agree.
        out.push_back(sum / static_cast<float>(info.channels));
    }
    sf_close(f);
    return out;
}

// Low byte first: 16000 is 0x3E80 and becomes 80 3E. The masks also serve negative samples, so -2
// becomes FE FF. The braces build a string of exactly two chars, so zero bytes are kept.
std::string Le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
// The low half goes first: 64000 is 0x0000FA00 and becomes 00 FA 00 00.
std::string Le32(uint32_t v) { return Le16(static_cast<int>(v & 0xFFFF)) + Le16(static_cast<int>(v >> 16)); }

// A WAV as a file has it (true sizes), with a chunk before the samples that a reader must pass over.
std::string StereoWavWithList(const std::vector<int16_t>& interleaved) {
    // The fields must agree with each other: 2 channels of 16 bits make a frame of 4 bytes, and
    // 16000 frames a second make 64000 bytes a second.
    std::string fmt = "fmt " + Le32(16) + Le16(1) + Le16(2) + Le32(16000) + Le32(64000) + Le16(4) + Le16(16);
    // The stated length is 5, but RIFF chunks start on even offsets, so a reader has to skip 6
    // bytes. One that skipped 5 would look for the next chunk a byte too early. The zero is built
    // by count because appending the literal "\0" would add nothing.
    std::string list = "LIST" + Le32(5) + "INFOx" + std::string(1, '\0');  // odd length, padded
    std::string data = "data" + Le32(static_cast<uint32_t>(interleaved.size() * 2));
    for (int16_t s : interleaved) data += Le16(s);
    std::string body = "WAVE" + fmt + list + data;
    // The RIFF size leaves out its own 8 bytes. For 999 samples the body is 4 + 24 + 14 + 8 + 1998
    // = 2048 bytes and the file 2056.
    return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

// `piece` must not be 0, or the loop would never advance. The last piece is cut to what remains. A
// refused piece is reported with the stream's own error, and feeding goes on.
std::vector<float> FeedInPieces(const std::string& bytes, size_t piece, WavStream& wav) {
    std::vector<float> out;
    for (size_t at = 0; at < bytes.size(); at += piece)
        EXPECT_TRUE(wav.Feed(reinterpret_cast<const uint8_t*>(bytes.data()) + at, std::min(piece, bytes.size() - at), out))
            << wav.error();
    EXPECT_TRUE(wav.End()) << wav.error();
    return out;
}

TEST(WavStream, ReadsAWavInPiecesOfAnySizeAsLibsndfileReadsItWhole) {
    // 999 values in two channels make 499 whole frames and one value left over, so both readers
    // must also drop half a frame at the end.
    std::vector<int16_t> samples;
    // The values run over the 16-bit range, starting with -32768 and -24849. As 7919 is odd, no
    // value repeats within 65536 steps, so a lost, doubled or shifted sample shows up.
    for (int i = 0; i < 999; ++i) samples.push_back(static_cast<int16_t>((i * 7919) % 65536 - 32768));
    const std::string file = StereoWavWithList(samples);
    int rate = 0;
    const std::vector<float> expected = SndfileDecode(file, rate);
    ASSERT_EQ(expected.size(), samples.size() / 2);
    // Pieces of 1 split each header field and sample, 3 and 7 fall out of step with the 2-byte
    // samples and 4-byte frames, and the last size gives the file whole. Each size gets a new
    // WavStream, because the parser carries state between calls.
    for (size_t piece : {size_t{1}, size_t{3}, size_t{7}, size_t{64}, file.size()}) {
        WavStream wav;
        const std::vector<float> got = FeedInPieces(file, piece, wav);
        EXPECT_EQ(wav.sampleRate(), 16000);
        EXPECT_EQ(wav.channels(), 2);
        ASSERT_EQ(got.size(), expected.size()) << "pieces of " << piece;
        // One 16-bit step is about 3e-5, so this tolerance forgives float rounding but not a
        // sample that is off by one step.
        for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], expected[i], 1e-6) << "sample " << i << ", pieces of " << piece;
    }
}

TEST(WavStream, RefusesWhatIsNoWavItReadsAndSaysWhy) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // Well formed apart from its encoding: one channel of 32 bits at 22050 Hz gives 4 bytes a
    // frame and 88200 a second. Only the format code and sample width can be the reason for
    // refusal.
    const std::string fmtFloat = "fmt " + Le32(16) + Le16(3) + Le16(1) + Le32(22050) + Le32(88200) + Le16(4) + Le16(32);
    const std::string fmtNoRate = "fmt " + Le32(16) + Le16(1) + Le16(1) + Le32(0) + Le32(0) + Le16(2) + Le16(16);
    const Case cases[] = {
        {"not RIFF", "OggS and the rest of a vorbis file", "does not start as one"},
        {"float samples", "RIFF" + Le32(100) + "WAVE" + fmtFloat + "data" + Le32(0), "format 3 at 32 bits"},
        {"no rate", "RIFF" + Le32(100) + "WAVE" + fmtNoRate + "data" + Le32(0), "1 channels at 0 Hz"},
        {"samples first", "RIFF" + Le32(100) + "WAVE" + "data" + Le32(4) + "abcd", "before their format"},
        {"cut in its header", "RIFF" + Le32(100) + "WA", "ended before its header"},
    };
    for (const Case& c : cases) {
        WavStream wav;
        std::vector<float> out;
        const bool fed = wav.Feed(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), out);
        // A refusal may come from Feed or, for input that merely stops too soon, from End. End is
        // not asked once Feed has failed, so the first error is the one checked below.
        const bool ended = fed && wav.End();
        EXPECT_FALSE(ended) << c.name;
        EXPECT_NE(wav.error().find(c.says), std::string::npos) << c.name << ": " << wav.error();
        EXPECT_TRUE(out.empty()) << c.name;
    }
}

TEST(EspeakSpeech, ItsCommandLineHoldsFixedOptionsAndCheckedNumbersOnly) {
    struct Case {
        SpeechVoice voice;
        std::vector<std::string> args;
    };
    // The speed is the rate times 175, rounded: 0.5 gives 87.5 and so 88, 2.5 gives 437.5 and so
    // 438, 1.2 gives 210. A variant is joined to the name with a plus sign, and an empty one
    // leaves the plus sign out.
    const Case cases[] = {
        {{}, {"-v", "en", "-s", "175", "-p", "50", "-b", "1", "-z", "--stdout"}},
        {{"en-gb", "f3", 0.5f, 0, 1}, {"-v", "en-gb+f3", "-s", "88", "-p", "0", "-b", "1", "-z", "--stdout"}},
        {{"fr", "", 2.5f, 99, 1}, {"-v", "fr", "-s", "438", "-p", "99", "-b", "1", "-z", "--stdout"}},
        {{"en", "m2", 1.2f, 62, 1}, {"-v", "en+m2", "-s", "210", "-p", "62", "-b", "1", "-z", "--stdout"}},
    };
    for (const Case& c : cases) EXPECT_EQ(EspeakSpeech::Arguments(c.voice), c.args) << c.voice.name << "+" << c.voice.variant;
}

TEST(EspeakSpeech, WithoutTheProgramItIsUnavailableAndSaysSoInOneLine) {
    support_test::TempDir empty;
    // The argument is the folder list to search, so an espeak-ng installed on the machine cannot
    // be found here.
    EspeakSpeech backend(empty.path().c_str());
    std::string why;
    EXPECT_FALSE(backend.Available(why));
    EXPECT_NE(why.find("espeak-ng is not installed"), std::string::npos) << why;
    EXPECT_NE(why.find("install the espeak-ng package"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << "one line";
    std::string error;
    EXPECT_EQ(backend.Start("Hello", {}, error), nullptr);
    // Start refuses with the same words as Available, so a caller that skips the check still gets
    // the full reason.
    EXPECT_EQ(error, why);
}

TEST(EspeakSpeech, TheSameTextGivesTheSameSamplesEveryTimeAndALongerTextLastsLonger) {
    EspeakSpeech backend;
    REQUIRE_ESPEAK(backend);
    std::string error;
    int rate = 0;
    const SpeechVoice voice{"en", "f3", 1, 50, 1};
    const std::vector<float> first = SynthesiseAll(backend, "The lamp is lit.", voice, error, &rate);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(rate, 22050);
    ASSERT_GT(first.size(), 22050u / 4) << "at least a quarter of a second";
    // Compared for exact equality, sample by sample: nothing may carry over from one run to the
    // next.
    for (int run = 0; run < 3; ++run) EXPECT_EQ(SynthesiseAll(backend, "The lamp is lit.", voice, error), first);
    const std::vector<float> longer =
        SynthesiseAll(backend, "The lamp is lit, and the rain goes on over the canal.", voice, error);
    EXPECT_GT(longer.size(), first.size() * 2);
    SpeechVoice fast = voice;
    fast.rate = 2.5f;
    // At 2.5 times the speed the length should be near 0.4 of the first; the limit of two thirds
    // leaves room for pauses that do not shrink as much.
    EXPECT_LT(SynthesiseAll(backend, "The lamp is lit.", fast, error).size(), first.size() * 2 / 3)
        << "the rate reaches espeak-ng";
}

TEST(EspeakSpeech, TheTextIsSpokenAsTextNeverAsOptionsOrCommands) {
    EspeakSpeech backend;
    REQUIRE_ESPEAK(backend);
    support_test::TempDir dir;
    const std::string marker = (dir / "touched").string();
    // Were any of it read as a command line or by a shell, the voice would fail or the file appear.
    const std::string text = "-v xx --version; touch " + marker + " $(touch " + marker + ") `touch " + marker + "` | && > " + marker;
    std::string error;
    const std::vector<float> samples = SynthesiseAll(backend, text, {}, error);
    EXPECT_TRUE(error.empty()) << error;
    // More than one second at 22050 Hz. Had a part been taken as options, less would have been
    // left to speak.
    EXPECT_GT(samples.size(), 22050u) << "all of it was read out";
    EXPECT_FALSE(std::filesystem::exists(marker));
}

// A stand-in espeak-ng that keeps its arguments and the bytes of its standard input, and says nothing.
std::filesystem::path RecordingEspeak(const support_test::TempDir& dir) {
    const std::filesystem::path program = dir / "bin/espeak-ng";
    // Quoting "$@" keeps each argument whole, and printf puts each on a line of its own. cat runs
    // until its input closes, so the script ends only after the backend has closed the pipe.
    support_test::WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + (dir / "argv").string() +
                                         "\"\ncat > \"" + (dir / "stdin").string() + "\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    // The folder is returned rather than the program, since the backend's constructor takes a
    // search path.
    return program.parent_path();
}

TEST(EspeakSpeech, PhonemeBracketsInATextReachItAsWordsNotAsPhonemeCodes) {
    support_test::TempDir dir;
    EspeakSpeech backend(RecordingEspeak(dir).c_str());
    struct Case {
        std::string text, written;
    };
    // A space goes between any two opening brackets that touch, so three become "[ [ [". Closing
    // brackets, single ones and pairs already apart stay as they are, and so does markup.
    const Case cases[] = {
        {"Hello [[h@l'oU]] world", "Hello [ [h@l'oU]] world"},
        {"[[[", "[ [ ["},
        {"<speak><say-as interpret-as=\"characters\">ab</say-as></speak>",
         "<speak><say-as interpret-as=\"characters\">ab</say-as></speak>"},
        {"-m --ssml [x] [ [", "-m --ssml [x] [ ["},
    };
    for (const Case& c : cases) {
        std::string error;
        std::vector<float> out;
        auto s = backend.Start(c.text, {}, error);
        ASSERT_NE(s, nullptr) << error;
        // The waiting Poll has to come before the reads below: the two recorded files are complete
        // only once the script has run to its end.
        s->Poll(out, true);
        EXPECT_TRUE(s->error().empty()) << s->error();
        EXPECT_EQ(support_test::ReadFile(dir / "stdin"), c.written) << c.text;
        EXPECT_EQ(support_test::ReadFile(dir / "argv"), "-v\nen\n-s\n175\n-p\n50\n-b\n1\n-z\n--stdout\n")
            << "no -m: markup stays words";
    }
}

TEST(EspeakSpeech, AVoiceEspeakDoesNotHaveFailsWithItsOwnWords) {
    EspeakSpeech backend;
    REQUIRE_ESPEAK(backend);
    std::string error;
    const std::vector<float> samples = SynthesiseAll(backend, "Hello", {"zz-nothing", "", 1, 50, 1}, error);
    EXPECT_TRUE(samples.empty());
    EXPECT_NE(error.find("espeak-ng: "), std::string::npos) << error;
    EXPECT_NE(error.find("voice does not exist"), std::string::npos) << error;
}

TEST(EspeakSpeech, ACancelledSynthesisLeavesNoProcessBehind) {
    EspeakSpeech backend;
    REQUIRE_ESPEAK(backend);
    std::string text;
    for (int i = 0; i < 400; ++i) text += "The rain had not stopped for three days, and the city looked drawn. ";
    std::string error;
    auto s = backend.Start(text, {}, error);
    ASSERT_NE(s, nullptr) << error;
    std::vector<float> got;
    // Up to 200 polls with 2 ms between them. Poll does not wait here, so samples are seen while
    // the process is still running.
    for (int i = 0; i < 200 && got.empty(); ++i) {
        s->Poll(got, false);
        ::usleep(2000);
    }
    ASSERT_FALSE(got.empty()) << "the first samples come while it still works";
    ASSERT_FALSE(s->done()) << "a long text is still being synthesised: " << s->error();
    // Kept now because processId() is 0 after Cancel, and the checks below still need the number.
    const int pid = s->processId();
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(ProcessExists(pid));
    s->Cancel();
    EXPECT_TRUE(s->done());
    EXPECT_EQ(s->processId(), 0);
    EXPECT_FALSE(ProcessExists(pid)) << "killed and reaped: not even a zombie is left";
    int status = 0;
    // ECHILD means this process has no such child left to collect, so Cancel itself must have
    // waited for it. A kill without a wait would return the pid here.
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(ChildProcess, AProgramThatCannotRunIsAnErrorAndNoProcessIsLeft) {
    platform::ChildProcess p;
    std::string error;
    // The failed exec must be known by the time Start returns, with the system's reason and the
    // full path in the error, not first at a later read.
    EXPECT_FALSE(p.Start("/nonexistent/espeak-ng", {"--stdout"}, error));
    EXPECT_NE(error.find("/nonexistent/espeak-ng: No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(p.running());
    EXPECT_EQ(platform::FindProgram("sh", "relative/bin:/nonexistent"), "") << "only absolute folders are searched";
    EXPECT_EQ(platform::FindProgram("sh", "/nonexistent:/bin"), "/bin/sh");
}

}  // namespace
