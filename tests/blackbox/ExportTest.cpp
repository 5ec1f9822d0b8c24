// `folio export`: the fixture comic (one chapter of three beats, a narration box, Wren's balloon and a hum
// with its sound caption) as a video, checked with ffprobe and ffmpeg from outside: size, frame rate,
// length, streams, the same bytes twice, the captions file against the trace, the frames against headless
// screenshots, and an interrupted export that leaves nothing behind. Tiny pictures, few frames.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <regex>
#include <thread>

#include "FolioRun.h"

namespace {

namespace fs = std::filesystem;
using support_test::Fixture;
using support_test::RunFolioArgs;
using support_test::TempDir;

// Two steps forward; with its closing hold of 1.5 s at 10 frames a second the reading is 26 + 15 frames.
constexpr const char* kScript = "5 key down space\n6 key up space\n18 key down space\n19 key up space\n";
constexpr long kScriptedFrames = 19 + 15;
constexpr int kFps = 10;

bool HaveFfmpeg() { return std::system("command -v ffmpeg >/dev/null 2>&1 && command -v ffprobe >/dev/null 2>&1") == 0; }

// What a command prints on standard output.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string Probe(const fs::path& file, const std::string& entries, const std::string& extra = "") {
    return Output("ffprobe -v error " + extra + " -show_entries " + entries + " -of default=nw=1 " + Quoted(file));
}

support_test::RunResult Export(const fs::path& out, std::vector<std::string> extra = {},
                               const std::vector<std::string>& environment = {}) {
    std::vector<std::string> args = {"export", Fixture("export").string(), "--out", out.string(), "--size", "128x72",
                                     "--fps", std::to_string(kFps), "--sound-captions"};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunFolioArgs(args, environment);
}

fs::path Script(const TempDir& dir) {
    const fs::path script = dir / "reading.txt";
    support_test::WriteFile(script, kScript);
    return script;
}

std::string Bytes(const fs::path& file) { return support_test::ReadFile(file); }

// An animated WebP: its canvas size (VP8X) and how long its frames (ANMF chunks, each with its duration;
// the encoder merges a frame into the one before when nothing changed) last together.
struct WebP {
    int width = 0, height = 0, milliseconds = 0;
};
WebP ReadWebP(const fs::path& file) {
    const std::string b = Bytes(file);
    WebP w;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WEBP") != 0) return w;
    const auto u24 = [&](size_t at) {
        return static_cast<int>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
                                static_cast<unsigned char>(b[at + 2]) << 16);
    };
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = static_cast<size_t>(u24(at + 4)) | static_cast<size_t>(static_cast<unsigned char>(b[at + 7])) << 24;
        if (id == "VP8X" && at + 18 <= b.size()) {
            w.width = u24(at + 12) + 1;
            w.height = u24(at + 15) + 1;
        }
        if (id == "ANMF" && at + 23 <= b.size()) w.milliseconds += u24(at + 20);
        at += 8 + size + (size & 1);
    }
    return w;
}

struct FormatCase {
    const char* name;
    const char* file;
    const char* video;
    const char* audio;     // "" when the container holds no sound
    const char* subtitle;  // "" when it holds no subtitles
};

}  // namespace

TEST(ExportTest, EachFormatHasTheSizeFrameRateAndLengthOfTheReadingWithItsSoundAndSubtitles) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed (scripts/install-deps installs it)";
    const FormatCase cases[] = {
        {"mp4", "out.mp4", "h264", "aac", "mov_text"},
        {"webm", "out.webm", "vp9", "opus", "webvtt"},
        {"mkv", "out.mkv", "h264", "aac", "webvtt"},
        {"gif", "out.gif", "gif", "", ""},
        {"webp", "out.webp", "webp", "", ""},
    };
    TempDir dir;
    const fs::path script = Script(dir);
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = dir / c.file;
        const auto result = Export(out, {"--input", script.string()});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        ASSERT_TRUE(fs::exists(out));
        if (std::string(c.video) == "webp") {
            // ffprobe reads no animated WebP; its chunks say as much.
            const WebP w = ReadWebP(out);
            EXPECT_EQ(w.width, 128);
            EXPECT_EQ(w.height, 72);
            EXPECT_EQ(w.milliseconds, kScriptedFrames * 1000 / kFps);
            continue;
        }
        const std::string video = Probe(out, "stream=codec_name,width,height,r_frame_rate,nb_read_frames",
                                        "-select_streams v:0 -count_frames");
        EXPECT_NE(video.find("codec_name=" + std::string(c.video)), std::string::npos) << video;
        EXPECT_NE(video.find("width=128\nheight=72"), std::string::npos) << video;
        EXPECT_NE(video.find("r_frame_rate=10/1"), std::string::npos) << video;
        EXPECT_NE(video.find("nb_read_frames=" + std::to_string(kScriptedFrames)), std::string::npos) << video;
        const std::string streams = Probe(out, "stream=codec_type,codec_name");
        EXPECT_EQ(streams.find("codec_type=audio") != std::string::npos, *c.audio != 0) << streams;
        if (*c.audio) {
            EXPECT_NE(streams.find("codec_name=" + std::string(c.audio)), std::string::npos) << streams;
        }
        EXPECT_EQ(streams.find("codec_type=subtitle") != std::string::npos, *c.subtitle != 0) << streams;
        if (*c.subtitle) {
            EXPECT_NE(streams.find("codec_name=" + std::string(c.subtitle)), std::string::npos) << streams;
        }
        if (*c.audio) {
            // The sound lasts as long as the pictures, within an audio frame of the codec.
            const double seconds = std::stod(Output("ffprobe -v error -select_streams a:0 -show_entries "
                                                    "format=duration -of csv=p=0 " + Quoted(out)));
            EXPECT_NEAR(seconds, static_cast<double>(kScriptedFrames) / kFps, 0.05);
        }
    }
}

TEST(ExportTest, TheSameCommandWritesTheSameBytes) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    for (const char* ext : {".mp4", ".webm"}) {
        SCOPED_TRACE(ext);
        // Paced by the reader, not a script: the whole timing is the command's own.
        const auto a = Export(dir / (std::string("a") + ext)), b = Export(dir / (std::string("b") + ext));
        ASSERT_EQ(a.exitCode, 0) << a.err;
        ASSERT_EQ(b.exitCode, 0) << b.err;
        const std::string first = Bytes(dir / (std::string("a") + ext));
        EXPECT_GT(first.size(), 1000u);
        EXPECT_TRUE(first == Bytes(dir / (std::string("b") + ext))) << "the two videos differ";
        EXPECT_EQ(Bytes(dir / "a.vtt"), Bytes(dir / "b.vtt"));
    }
}

namespace {

struct VttCue {
    long startMs, endMs;
    std::string text;
};

std::vector<VttCue> ReadVtt(const fs::path& file) {
    std::vector<VttCue> cues;
    std::ifstream in(file);
    std::string line;
    const std::regex timing(R"((\d+):(\d\d):(\d\d)\.(\d{3}) --> (\d+):(\d\d):(\d\d)\.(\d{3}))");
    while (std::getline(in, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, timing)) continue;
        const auto ms = [&](int i) {
            return ((std::stol(m[i]) * 60 + std::stol(m[i + 1])) * 60 + std::stol(m[i + 2])) * 1000 + std::stol(m[i + 3]);
        };
        VttCue cue{ms(1), ms(5), ""};
        while (std::getline(in, line) && !line.empty()) cue.text += (cue.text.empty() ? "" : "\n") + line;
        cues.push_back(cue);
    }
    return cues;
}

}  // namespace

// The trace of the same scripted reading says on which frames each caption is on screen (at least half
// faded in, with words); the captions file says the same in milliseconds, frame N of the run being video
// frame N - 1.
TEST(ExportTest, TheCaptionsFileHasEveryCaptionAndSoundCaptionAtTheTimesTheTraceShowsThem) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    const auto exported = Export(dir / "out.mkv", {"--input", Script(dir).string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;

    support_test::RunOptions run;
    run.comic = Fixture("export");
    run.frames = kScriptedFrames;
    run.dt = 1.0 / kFps;
    run.screen = "128x72";
    run.input = kScript;
    run.scene = "Chapter";
    run.extraArgs = {"--sound-captions"};
    run.watch = {"Panel 1:Caption.comp", "Panel 2:Caption.comp", "AccessibleReading.onScreen"};
    const auto traced = support_test::RunFolio(run);
    ASSERT_EQ(traced.exitCode, 0) << traced.err;

    std::vector<VttCue> expected;
    std::map<std::string, size_t> open;
    const auto frameMs = [](long frame) { return std::lround((frame - 1) * 1000.0 / kFps); };
    for (long f = 1; f <= kScriptedFrames; ++f) {
        std::vector<std::string> shown;
        for (const auto& [spec, voice] : {std::pair{"Panel 1:Caption.comp", "<v Narrator>"}, {"Panel 2:Caption.comp", "<v Wren>"}}) {
            const auto comp = traced.Value(f, spec);
            if (comp.is_object() && comp["text"].is_string() && comp["color"][3].get<double>() >= 0.5)
                shown.push_back(voice + comp["text"].get<std::string>());
        }
        for (const auto& text : traced.Value(f, "AccessibleReading.onScreen")) shown.push_back(text.get<std::string>());
        for (const std::string& text : shown)
            if (!open.count(text)) {
                open[text] = expected.size();
                expected.push_back({frameMs(f), 0, text});
            }
        for (auto it = open.begin(); it != open.end();) {
            if (std::find(shown.begin(), shown.end(), it->first) == shown.end()) {
                it = open.erase(it);
                continue;
            }
            expected[it->second].endMs = frameMs(f + 1);
            ++it;
        }
    }
    const std::vector<VttCue> cues = ReadVtt(dir / "out.vtt");
    ASSERT_EQ(cues.size(), expected.size());
    ASSERT_GE(cues.size(), 4u) << "the balloon, two narrations and the hum's caption";
    for (size_t i = 0; i < cues.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(cues[i].text, expected[i].text);
        EXPECT_EQ(cues[i].startMs, expected[i].startMs);
        EXPECT_EQ(cues[i].endMs, expected[i].endMs);
    }
    EXPECT_NE(std::find_if(cues.begin(), cues.end(), [](const VttCue& c) { return c.text == "[a low hum]"; }), cues.end());
    // The track inside the video carries the same words.
    const std::string track = Output("ffmpeg -v error -i " + Quoted(dir / "out.mkv") + " -map 0:s -f webvtt -");
    for (const VttCue& c : cues) EXPECT_NE(track.find(c.text.substr(c.text.find('>') + 1)), std::string::npos) << track;
}

// Beats paced by the reader: each stays for its glide and then 1.5 s and a quarter of a second a word of
// the captions that came with it; the beat markers (--chapters beats) show where each began, and the
// video is as long as they are together.
TEST(ExportTest, EachBeatStaysForItsGlideAndAHoldThatGrowsWithItsWords) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    const fs::path out = dir / "out.mkv";
    const auto result = Export(out, {"--chapters", "beats"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string chapters = Probe(out, "chapter=start_time,end_time:chapter_tags=title");
    std::vector<std::pair<double, double>> beats;
    std::vector<std::string> titles;
    std::istringstream lines(chapters);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("start_time=", 0) == 0) beats.emplace_back(std::stod(line.substr(11)), 0.0);
        if (line.rfind("end_time=", 0) == 0 && !beats.empty()) beats.back().second = std::stod(line.substr(9));
        if (line.rfind("TAG:title=", 0) == 0) titles.push_back(line.substr(10));
    }
    ASSERT_EQ(titles, (std::vector<std::string>{"Chapter 1, beat 1", "Chapter 1, beat 2", "Chapter 1, beat 3"}))
        << chapters;
    // Words that appeared: "Ahoy!" (1); "[a low hum]" and "The storm came in at dusk." (3 + 6); "Only the
    // lighthouse kept watch." (5).
    const double holds[] = {1.5 + 0.25 * 1, 1.5 + 0.25 * 9, 1.5 + 0.25 * 5};
    for (size_t i = 0; i < beats.size(); ++i) {
        SCOPED_TRACE(titles[i]);
        const double stayed = beats[i].second - beats[i].first;
        EXPECT_GE(stayed, holds[i] - 1e-3);
        EXPECT_LE(stayed, holds[i] + 1.5) << "a glide takes well under a second and a half";
        if (i > 0) {
            EXPECT_NEAR(beats[i].first, beats[i - 1].second, 1e-3);
        }
    }
    const std::string frames = Probe(out, "stream=nb_read_frames", "-select_streams v:0 -count_frames");
    EXPECT_EQ(frames, "nb_read_frames=" + std::to_string(std::lround(beats.back().second * kFps)) + "\n");

    // --from and --to: the one beat asked for.
    const fs::path one = dir / "one.mkv";
    const auto single = Export(one, {"--chapters", "beats", "--from", "1", "--to", "1", "--scene", "Chapter"});
    ASSERT_EQ(single.exitCode, 0) << single.err;
    const std::string oneChapters = Output("ffprobe -v error -show_chapters -of csv=p=0 " + Quoted(one));
    EXPECT_NE(oneChapters.find("Chapter 1, beat 2"), std::string::npos) << oneChapters;
    EXPECT_EQ(oneChapters.find("beat 1"), std::string::npos) << oneChapters;
    EXPECT_EQ(oneChapters.find("beat 3"), std::string::npos) << oneChapters;
}

// A frame of the video at a beat is what a headless run draws on that frame, within what the codec loses.
TEST(ExportTest, AFrameOfTheVideoIsTheHeadlessScreenshotOfThatFrame) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    const fs::path out = dir / "out.mp4";
    const auto exported = Export(out, {"--input", Script(dir).string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    for (long frame : {12L, 30L}) {  // beat 1 settled; beat 2 settled
        SCOPED_TRACE(frame);
        const fs::path shot = dir / ("shot-" + std::to_string(frame) + ".png");
        support_test::RunOptions run;
        run.comic = Fixture("export");
        run.frames = frame;
        run.dt = 1.0 / kFps;
        run.screen = "128x72";
        run.input = kScript;
        run.scene = "Chapter";
        run.extraArgs = {"--sound-captions"};
        run.screenshots = {std::to_string(frame) + ":" + shot.string()};
        const auto drawn = support_test::RunFolio(run);
        ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
        const std::string expected = Output("ffmpeg -v error -i " + Quoted(shot) + " -f rawvideo -pix_fmt rgb24 -");
        const std::string got = Output("ffmpeg -v error -i " + Quoted(out) + " -vf 'select=eq(n\\," +
                                       std::to_string(frame - 1) + ")' -frames:v 1 -f rawvideo -pix_fmt rgb24 -");
        ASSERT_EQ(expected.size(), 128u * 72 * 3);
        ASSERT_EQ(got.size(), expected.size());
        double sum = 0;
        for (size_t i = 0; i < got.size(); ++i)
            sum += std::abs(static_cast<int>(static_cast<unsigned char>(got[i])) -
                            static_cast<int>(static_cast<unsigned char>(expected[i])));
        // Half-resolution colour and compression: a few levels off on average, far from another frame.
        EXPECT_LT(sum / got.size(), 4.0);
    }
}

namespace {

// Processes whose messages go to a file under `folder` (an ffmpeg of ours logs into its work folder).
int ProcessesLoggingUnder(const fs::path& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code ec;
        const fs::path log = fs::read_symlink(entry.path() / "fd" / "2", ec);
        if (!ec && log.string().rfind(folder.string(), 0) == 0) ++n;
    }
    return n;
}

}  // namespace

// Ended from outside while it encodes: no video, no partial file beside where it would go, no work
// folder, no ffmpeg left running; the command dies of the signal.
TEST(ExportTest, AnInterruptedExportLeavesNoFileAndNoFfmpegBehind) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    const fs::path tmp = dir / "tmp", outDir = dir / "videos";
    fs::create_directories(tmp);
    fs::create_directories(outDir);
    // A reading that runs for an hour unless stopped.
    const fs::path script = dir / "long.txt";
    support_test::WriteFile(script, "36000 key down space\n");
    const pid_t pid = support_test::StartFolio({"export", Fixture("export").string(), "--out", (outDir / "out.mp4").string(),
                                                "--size", "64x36", "--input", script.string()},
                                               tmp);
    ASSERT_GT(pid, 0);
    // Encoding once ffmpeg has written some of the film into its work folder.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const auto encoding = [&] {
        for (const auto& work : fs::directory_iterator(tmp)) {
            std::error_code ec;
            if (fs::file_size(work.path() / "film.mkv", ec) > 1000) return true;
        }
        return false;
    };
    bool started = false;
    while (!(started = encoding()) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ProcessesLoggingUnder(tmp), 1) << "one ffmpeg at work";
    kill(pid, started ? SIGINT : SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(started) << "no film within two minutes";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT)
        << (WIFEXITED(status) ? "exited " + std::to_string(WEXITSTATUS(status)) : "another signal");
    EXPECT_TRUE(fs::is_empty(outDir)) << "neither the video nor a partial file is left";
    EXPECT_TRUE(fs::is_empty(tmp)) << "the work folder is removed";
    EXPECT_EQ(ProcessesLoggingUnder(tmp), 0) << "ffmpeg was ended with it";
}

TEST(ExportTest, WithoutFfmpegTheExportSaysHowToInstallItAndWritesNothing) {
    TempDir dir;
    const auto result = Export(dir / "out.mp4", {}, {"PATH=" + (dir / "no-programs").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("ffmpeg"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("apt-get install ffmpeg"), std::string::npos) << result.err;
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(ExportTest, UsageErrorsAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
        bool namesComic = false;  // the args name the comic instead of the fixture
    };
    const Case cases[] = {
        {"an unknown container", {"--out", "out.avi"}, "FILE.mp4, FILE.webm"},
        {"odd sides for a video", {"--out", "out.mp4", "--size", "127x72"}, "even"},
        {"no size at all", {"--out", "out.mp4", "--size", "big"}, "WxH"},
        {"a frame rate of nothing", {"--out", "out.mp4", "--fps", "0"}, "--fps"},
        {"a scripted reading with beats", {"--out", "out.mp4", "--input", "x.txt", "--from", "1"}, "--input"},
        {"chapters by something else", {"--out", "out.mp4", "--chapters", "pages"}, "--chapters"},
        {"a comic of no name", {"", "--out", "out.mp4"}, "COMIC_DIR expects a comic folder", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> args = {"export"};
        if (!c.namesComic) args.push_back(Fixture("export").string());
        for (const std::string& a : c.args) args.push_back(a.rfind("out.", 0) == 0 ? (dir / a).string() : a);
        const auto result = RunFolioArgs(args);
        EXPECT_EQ(result.exitCode, 2) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

namespace {

// A kill (SIGKILL, a power cut) leaves the hidden partial file and the work folder; the next export
// removes them once no process holds them, and leaves those of an export still running.
TEST(ExportTest, WhatAKilledExportLeftIsRemovedByTheNextOneAndARunningOnesFilesStay) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed";
    TempDir dir;
    const fs::path tmp = dir / "tmp", outDir = dir / "videos";
    support_test::WriteFile(outDir / ".out.gif.partial-Killed", "half a video");
    support_test::WriteFile(tmp / "folio-export-Killed/in-use", "");
    support_test::WriteFile(tmp / "folio-export-Killed/film.mkv", "half a film");
    support_test::WriteFile(outDir / ".out.gif.partial-Runnin", "");
    support_test::WriteFile(tmp / "folio-export-Runnin/in-use", "");
    // Another export at work holds its files locked.
    const int partial = ::open((outDir / ".out.gif.partial-Runnin").c_str(), O_RDONLY);
    const int work = ::open((tmp / "folio-export-Runnin/in-use").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(partial, LOCK_EX), 0);
    ASSERT_EQ(::flock(work, LOCK_EX), 0);
    const auto r = Export(outDir / "out.gif", {"--input", Script(dir).string()}, {"TMPDIR=" + tmp.string()});
    ::close(partial);
    ::close(work);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(outDir / "out.gif"));
    EXPECT_FALSE(fs::exists(outDir / ".out.gif.partial-Killed"));
    EXPECT_FALSE(fs::exists(tmp / "folio-export-Killed"));
    EXPECT_TRUE(fs::exists(outDir / ".out.gif.partial-Runnin")) << "still being written by another export";
    EXPECT_TRUE(fs::exists(tmp / "folio-export-Runnin"));
}

}  // namespace
