// The reader's voice in a whole run of the command, before any part of the comic speaks: a component of
// this test's own says a line when its scene starts and stops all speech at a key, and the run is
// recorded with --audio-out. What is heard must stop within 30 ms of the key's frame, the music must give
// way while the line is said, and ten runs must record the same bytes.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>

#include "FolioRun.h"
#include "main/RunCommand.h"
#include "platform/core/Component.h"
#include "platform/core/ProcessState.h"
#include "platform/base/Time.h"
#include "platform/input/Input.h"
#include "platform/reflect/Fields.h"
#include "platform/reflect/Registry.h"
#include "platform/speech/Speech.h"
#include "platform/speech/espeak/ChildProcess.h"
#include "platform/speech/espeak/EspeakSpeech.h"

namespace {

// Says `text` once `after` seconds have passed since its first frame; `stopKey` stops all speech.
class SpeechTestLine : public platform::Component {
    PLATFORM_COMPONENT(SpeechTestLine)
public:
    std::string text;
    std::string voice = "en";
    std::string variant;
    float after = 0;
    std::string stopKey;

    void Start() override { startedAt_ = platform::Time::unscaledTime; }
    void Update() override {
        if (!said_ && platform::Time::unscaledTime - startedAt_ >= after - 1e-9) {
            said_ = true;
            platform::SpeechVoice v;
            v.name = voice;
            v.variant = variant;
            platform::Speech::Speak(text, v);
        }
        if (!stopKey.empty() && platform::Input::GetKeyDown(stopKey)) platform::Speech::StopAll();
    }

private:
    double startedAt_ = 0;
    bool said_ = false;
};

const platform::ComponentType& SpeechTestLine::Type() {
    static const auto type = platform::ComponentType::Of<SpeechTestLine>("SpeechTestLine", {
        {"text", &SpeechTestLine::text}, {"voice", &SpeechTestLine::voice}, {"variant", &SpeechTestLine::variant},
        {"after", &SpeechTestLine::after}, {"stopKey", &SpeechTestLine::stopKey},
    });
    return type;
}
const bool registered = platform::ComponentRegistry::Add(SpeechTestLine::Type());

constexpr double kDt = 1.0 / 60.0;
constexpr int kRate = 44100;
constexpr int kFrameSamples = 735;  // kDt at kRate

struct Recording {
    int exitCode = -1;
    support_test::RunResult trace;
    std::vector<float> left;  // the recording's left channel
    std::string bytes;        // the recording as written
};

// `folio run` of the fixture in this process (the test's component is registered here), as a fresh
// process would run it.
Recording RunFixture(const std::string& scene, long frames, const std::string& input) {
    support_test::TempDir dir;
    support_test::WriteFile(dir / "input.txt", input);
    cli::RunSettings s;
    s.comicDir = support_test::Fixture("speech").string();
    s.headless = true;
    s.dt = kDt;
    s.frames = frames;
    s.scene = scene;
    s.screenWidth = 320;
    s.screenHeight = 240;
    s.dataDir = (dir / "data").string();
    s.inputFile = (dir / "input.txt").string();
    s.traceFile = (dir / "trace.jsonl").string();
    s.watch = {"Speech.speaking", "Speech.queue", "Speech.available"};
    s.audioOut = (dir / "out.wav").string();
    Recording run;
    platform::ProcessState::ResetAll();
    run.exitCode = cli::RunComic(s);
    platform::ProcessState::ResetAll();
    support_test::ReadTrace(dir / "trace.jsonl", run.trace);
    run.bytes = support_test::ReadFile(dir / "out.wav");
    SF_INFO info{};
    if (SNDFILE* f = sf_open((dir / "out.wav").c_str(), SFM_READ, &info)) {
        std::vector<float> all(static_cast<size_t>(info.frames * info.channels));
        sf_readf_float(f, all.data(), info.frames);
        sf_close(f);
        for (size_t i = 0; i < all.size(); i += static_cast<size_t>(info.channels)) run.left.push_back(all[i]);
    }
    return run;
}

float Peak(const std::vector<float>& s, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// Where frame N's sound begins in the recording (1 = the first frame).
size_t FrameStart(long frame) { return static_cast<size_t>(frame - 1) * kFrameSamples; }

// How loud the 60 Hz hum is over frame N: one whole period of it fits each frame exactly.
double Hum(const std::vector<float>& s, long frame) {
    double a = 0, b = 0;
    const size_t from = FrameStart(frame);
    for (size_t i = 0; i < kFrameSamples && from + i < s.size(); ++i) {
        const double phase = 2 * M_PI * 60.0 * static_cast<double>(i) / kRate;
        a += s[from + i] * std::sin(phase);
        b += s[from + i] * std::cos(phase);
    }
    return 2.0 / kFrameSamples * std::hypot(a, b);
}

class SpeechRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EspeakSpeech espeak;
        std::string why;
        if (!espeak.Available(why)) GTEST_SKIP() << why << " (scripts/install-deps installs it)";
    }
};

TEST_F(SpeechRunTest, ALineSaidAtTheStartIsCutWithin30msOfTheKeyThatStopsItAndTheTraceFollows) {
    const std::string line =
        "The rain had not stopped for three days, and the city below the window looked like a drawing left out "
        "in the weather.";
    const Recording run = RunFixture("Reading", 90, "40 key down space\n41 key up space\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.trace.frames.size(), 90u);
    EXPECT_EQ(run.trace.Value(1, "Speech.available"), true);
    EXPECT_EQ(run.trace.Value(1, "Speech.speaking"), line) << "said from the first frame, the one that asked";
    EXPECT_EQ(run.trace.Value(39, "Speech.speaking"), line);
    EXPECT_EQ(run.trace.Value(40, "Speech.speaking"), nullptr) << "the key's frame stops it";
    EXPECT_EQ(run.trace.Value(40, "Speech.queue"), nlohmann::json::array());

    ASSERT_GE(run.left.size(), FrameStart(91));
    EXPECT_GT(Peak(run.left, FrameStart(1), FrameStart(2)), 0.0f) << "heard in the frame it was asked for";
    EXPECT_GT(Peak(run.left, FrameStart(36), FrameStart(40)), 0.05f) << "still speaking just before the key";
    const size_t cut = FrameStart(40) + static_cast<size_t>(0.030 * kRate);
    EXPECT_LT(Peak(run.left, cut, run.left.size()), 1e-4f) << "silent from 30 ms after the key's frame on";
    // Where the sound actually ends, for the record.
    size_t last = 0;
    for (size_t i = 0; i < run.left.size(); ++i)
        if (std::fabs(run.left[i]) >= 1e-4f) last = i;
    RecordProperty("cutMsAfterKeyFrame", std::to_string((static_cast<double>(last) - FrameStart(40)) * 1000.0 / kRate));
}

TEST_F(SpeechRunTest, TenHeadlessRunsRecordTheSameBytes) {
    const Recording first = RunFixture("Reading", 60, "50 key down space\n");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_GT(Peak(first.left, 0, first.left.size()), 0.05f) << "the line is in the recording";
    for (int i = 1; i < 10; ++i) {
        const Recording again = RunFixture("Reading", 60, "50 key down space\n");
        ASSERT_EQ(again.exitCode, 0);
        EXPECT_TRUE(again.bytes == first.bytes) << "run " << i + 1 << " differs from the first";
    }
}

TEST_F(SpeechRunTest, TheMusicIsHeldDownWhileTheLineIsSaidAndComesBackAfter) {
    // The line starts 0.5 s in (frame 31) and is stopped at frame 90; the music comes back over 0.4 s.
    const Recording run = RunFixture("OverMusic", 150, "90 key down space\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.trace.Value(30, "Speech.speaking"), nullptr);
    EXPECT_NE(run.trace.Value(31, "Speech.speaking"), nullptr);
    double before = 0, during = 0, after = 0;
    for (long f = 10; f < 30; ++f) before += Hum(run.left, f) / 20;
    for (long f = 50; f < 90; ++f) during += Hum(run.left, f) / 40;
    for (long f = 125; f < 150; ++f) after += Hum(run.left, f) / 25;
    ASSERT_GT(before, 0.02) << "the hum is heard before the line";
    RecordProperty("musicWhileSpeaking", std::to_string(during / before));
    RecordProperty("musicAfter", std::to_string(after / before));
    EXPECT_NEAR(during / before, platform::Speech::kMusicDuck, 0.04);
    EXPECT_NEAR(after / before, 1.0, 0.02);
    // Halfway down after half the ramp (0.05 s, 3 frames), whole after it.
    EXPECT_LT(Hum(run.left, 33) / before, 0.8);
    EXPECT_NEAR(Hum(run.left, 40) / before, platform::Speech::kMusicDuck, 0.06);
}

// However the reader ends, even killed outright, no espeak-ng it started goes on: the kernel ends it.
TEST(SpeechProcesses, AnEspeakProcessDiesWithTheReaderEvenWhenTheReaderIsKilled) {
    platform::EspeakSpeech espeak;
    std::string why;
    if (!espeak.Available(why)) GTEST_SKIP() << why;
    // Orphans come to this test rather than to init, so that it can see how they ended.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        // A stand-in reader: starts espeak-ng on a long text and never reads its output, so it stays at
        // work, blocked on a full pipe.
        platform::ChildProcess p;
        std::string error;
        if (!p.Start(espeak.program(), platform::EspeakSpeech::Arguments({}), error)) ::_exit(2);
        std::string text;
        for (int i = 0; i < 40; ++i) text += "The rain had not stopped for three days, and the city looked drawn. ";
        (void)!p.WriteIn(text.data(), text.size());
        p.CloseIn();
        const int said[2] = {p.pid(), p.out()};
        (void)!::write(report[1], said, sizeof said);
        for (;;) ::pause();
    }
    ::close(report[1]);
    int said[2] = {0, 0};
    ASSERT_EQ(::read(report[0], said, sizeof said), static_cast<ssize_t>(sizeof said));
    ::close(report[0]);
    const pid_t speaker = said[0];
    ASSERT_EQ(::kill(speaker, 0), 0) << "espeak-ng runs";
    // The test holds the pipe espeak-ng writes to as well: the reader's death closes no end of it, so
    // espeak-ng can only end by the signal the kernel sends it (without that, it waits on the pipe forever).
    const int held = ::open(("/proc/" + std::to_string(reader) + "/fd/" + std::to_string(said[1])).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::kill(reader, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    // The orphan is ours to reap now.
    pid_t got = 0;
    for (int i = 0; i < 300 && got == 0; ++i) {
        got = ::waitpid(speaker, &status, WNOHANG);
        if (got == 0) ::usleep(10000);
    }
    ::close(held);
    if (got == 0) {
        ::kill(speaker, SIGKILL);
        ::waitpid(speaker, &status, 0);
    }
    ASSERT_EQ(got, speaker) << "espeak-ng outlived the reader";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "ended by the kernel for its dead parent (status " << status << ")";
}

}  // namespace
