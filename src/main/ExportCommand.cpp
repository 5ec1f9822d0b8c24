#include "main/ExportCommand.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "folio/captions/Caption.h"
#include "folio/core/AccessibleReading.h"
#include "folio/core/FolioCore.h"
#include "folio/core/FolioScene.h"
#include "main/EndingSignals.h"
#include "main/Ffmpeg.h"
#include "main/ThumbnailsCommand.h"
#include "platform/content/Comic.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputScript.h"
#include "platform/render/Graphics.h"
#include "platform/system/Device.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using Inkwell::Folio::AccessibleReading;
using Inkwell::Folio::Caption;
using Inkwell::Folio::FolioCore;
using Inkwell::Folio::FolioScene;

// Opus takes 48 kHz only, and AAC is as happy there: one rate for every container.
constexpr int kAudioRate = 48000;
constexpr double kBaseHold = 1.5, kHoldPerWord = 0.25;
// A scene that is no chapter (the end titles, the credits) ends the video once its picture has stood still
// this long; a chapter's question is answered once its last beat has stayed this long past its hold.
constexpr double kStillSeconds = 3.0;
constexpr double kAnswerAfter = 1.0;
// No scene is read longer than this: one that never leads on would make an endless video.
constexpr double kMostSecondsInAScene = 600.0;
// A caption counts as shown from when it is half faded in until it is half faded out.
constexpr float kShownAlpha = 0.5f;
// Frames whose read-back is under way while the next are drawn.
constexpr size_t kReadsInFlight = 2;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

int Words(const std::string& text) {
    int words = 0;
    bool inWord = false;
    for (unsigned char c : text) {
        const bool space = std::isspace(c) != 0;
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

std::string ClockText(double seconds) {
    const long s = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

// 00:01:02.345, the time of a video frame.
std::string VttTime(long frame, int fps) {
    const long long ms = std::llround(static_cast<double>(frame) * 1000.0 / fps);
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                  ms % 1000);
    return text;
}

// WebVTT text: the three characters its markup uses become entities, and a blank line (which would end
// the cue) is left out.
std::string VttText(const std::string& text) {
    std::string out, line;
    const auto endLine = [&] {
        if (line.find_first_not_of(" \t\r") != std::string::npos) out += (out.empty() ? "" : "\n") + line;
        line.clear();
    };
    for (char c : text) {
        if (c == '&') line += "&amp;";
        else if (c == '<') line += "&lt;";
        else if (c == '>') line += "&gt;";
        else if (c == '\n') endLine();
        else line += c;
    }
    endLine();
    return out;
}

// An FFMETADATA value: its special characters take a backslash.
std::string MetadataText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '=' || c == ';' || c == '#' || c == '\\' || c == '\n') out += '\\';
        out += c;
    }
    return out;
}

struct Cue {
    long start = 0, end = 0;  // video frames; end is the first frame it no longer shows
    std::string speaker, text;
};

struct Marker {
    long frame = 0;
    std::string title;
};

// Each frame, what captions, balloons and sound captions are on screen, as cues.
class CaptionWatch {
public:
    void Look(long frame) {
        std::vector<std::pair<std::string, const Shown*>> now;
        shown_.clear();
        for (Caption* c : platform::SceneManager::FindObjectsOfType<Caption>()) {
            if (!c->isActiveAndEnabled() || !c->comp || !c->_uiText.get()) continue;
            const auto& q = *c->comp;
            if (q.color.a < kShownAlpha || !q.text || q.text->find_first_not_of(" \t\n") == std::string::npos) continue;
            char id[32];
            std::snprintf(id, sizeof id, "%p", static_cast<void*>(c));
            shown_.push_back({std::string(id) + "\n" + *q.text,
                              q.speaker.empty() ? std::string() : AccessibleReading::SpeakerName(q.speaker), *q.text});
        }
        for (const std::string& text : AccessibleReading::onScreen) shown_.push_back({"sound\n" + text, "", text});
        std::set<std::string> keys;
        for (const Shown& s : shown_) {
            keys.insert(s.key);
            if (open_.count(s.key)) continue;
            open_[s.key] = cues_.size();
            cues_.push_back({frame, frame + 1, s.speaker, s.text});
        }
        for (auto it = open_.begin(); it != open_.end();) {
            if (keys.count(it->first)) {
                cues_[it->second].end = frame + 1;
                ++it;
            } else {
                it = open_.erase(it);
            }
        }
    }
    void CloseAll() { open_.clear(); }
    // Words of the cues that began at `frame` or later.
    int WordsSince(long frame) const {
        int words = 0;
        for (const Cue& c : cues_)
            if (c.start >= frame) words += Words(c.text);
        return words;
    }
    const std::vector<Cue>& cues() const { return cues_; }

private:
    struct Shown {
        std::string key, speaker, text;
    };
    std::vector<Shown> shown_;
    std::map<std::string, size_t> open_;
    std::vector<Cue> cues_;
};

std::string WebVtt(const std::vector<Cue>& cues, int fps) {
    std::string vtt = "WEBVTT\n";
    int n = 0;
    for (const Cue& c : cues) {
        const std::string text = VttText(c.text);
        if (text.empty()) continue;
        vtt += "\n" + std::to_string(++n) + "\n" + VttTime(c.start, fps) + " --> " + VttTime(c.end, fps) + "\n";
        std::string speaker = VttText(c.speaker);
        std::replace(speaker.begin(), speaker.end(), '\n', ' ');
        vtt += (speaker.empty() ? "" : "<v " + speaker + ">") + text + "\n";
    }
    return vtt;
}

// The cues as one text at a time, for a subtitle track that shows one sample at a time (mp4's mov_text):
// where captions overlap, each stretch shows all of them, one a line, with the speaker's name before
// what they say.
std::vector<Cue> OneAtATime(const std::vector<Cue>& cues) {
    std::vector<long> edges;
    for (const Cue& c : cues) {
        edges.push_back(c.start);
        edges.push_back(c.end);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Cue> out;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        std::string text;
        for (const Cue& c : cues)
            if (c.start <= edges[i] && c.end >= edges[i + 1])
                text += (text.empty() ? "" : "\n") + (c.speaker.empty() ? "" : c.speaker + ": ") + c.text;
        if (text.empty()) continue;
        if (!out.empty() && out.back().end == edges[i] && out.back().text == text)
            out.back().end = edges[i + 1];
        else
            out.push_back({edges[i], edges[i + 1], "", text});
    }
    return out;
}

std::string FfMetadata(const std::vector<Marker>& markers, long frames, int fps) {
    std::string meta = ";FFMETADATA1\n";
    for (size_t i = 0; i < markers.size(); ++i) {
        const long end = i + 1 < markers.size() ? markers[i + 1].frame : frames;
        if (end <= markers[i].frame) continue;
        meta += "\n[CHAPTER]\nTIMEBASE=1/" + std::to_string(fps) + "\nSTART=" + std::to_string(markers[i].frame) +
                "\nEND=" + std::to_string(end) + "\ntitle=" + MetadataText(markers[i].title) + "\n";
    }
    return meta;
}

// The ISO 639-2 code of the subtitles' language, for the languages the reader knows by name.
std::string LanguageCode(const std::string& language) {
    static const std::map<std::string, std::string> codes = {
        {"english", "eng"}, {"french", "fra"}, {"german", "deu"}, {"spanish", "spa"}, {"italian", "ita"},
        {"portuguese", "por"}, {"dutch", "nld"}, {"japanese", "jpn"}, {"chinese", "zho"}, {"korean", "kor"}};
    const auto it = codes.find(Lower(language));
    return it == codes.end() ? "und" : it->second;
}

// The same threads on every machine and under any share of it (the encoders' output depends on their
// number). Four keep H.264 at 720p several times faster than the frames are drawn; more only hold more
// frames in memory (measured: 160 MB of ffmpeg with 2, 180 with 4, 220 with 8).
int EncoderThreads() { return 4; }

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> kQuiet = {"-y", "-nostdin", "-hide_banner", "-loglevel", "error", "-nostats"};
const std::vector<std::string> kBitExact = {"-fflags", "+bitexact", "-flags", "+bitexact", "-map_metadata", "-1"};

}  // namespace

// The first pass: frames from descriptor 3 and (with sound) samples from 4, into the file on the last
// descriptor. Only numbers vary.
std::vector<std::string> EncodeArgs(VideoFormat format, int width, int height, int fps) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height), rate = std::to_string(fps);
    const std::string threads = std::to_string(EncoderThreads()), gop = std::to_string(2 * fps);
    // Raw inputs need no probing: ffmpeg would otherwise read seconds of one input before it opens the
    // next, and we only make sound and frames together.
    const std::vector<std::string> raw = {"-probesize", "32", "-analyzeduration", "0"};
    std::vector<std::string> args = Concat(Concat(kQuiet, raw), {"-f", "rawvideo", "-pix_fmt", "rgba", "-video_size",
                                                                 size, "-framerate", rate, "-i", "pipe:3"});
    const std::vector<std::string> yuv = {"-vf", "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p",
                                          "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709",
                                          "-color_range", "tv"};
    switch (format) {
        case VideoFormat::Mp4:
        case VideoFormat::Mkv:
            args = Concat(Concat(args, raw), {"-f", "f32le", "-ar", std::to_string(kAudioRate), "-ac", "2", "-i", "pipe:4",
                                 "-map", "0:v", "-map", "1:a"});
            args = Concat(args, yuv);
            args = Concat(args, {"-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-g", gop, "-threads",
                                 threads, "-c:a", "aac", "-b:a", "160k"});
            args = Concat(args, kBitExact);
            return Concat(args, {"-f", "matroska", "file:/dev/fd/5"});
        case VideoFormat::WebM:
            args = Concat(Concat(args, raw), {"-f", "f32le", "-ar", std::to_string(kAudioRate), "-ac", "2", "-i", "pipe:4",
                                 "-map", "0:v", "-map", "1:a"});
            args = Concat(args, yuv);
            args = Concat(args, {"-c:v", "libvpx-vp9", "-deadline", "good", "-cpu-used", "5", "-row-mt", "1",
                                 "-crf", "32", "-b:v", "0", "-g", gop, "-threads", threads, "-c:a", "libopus", "-b:a",
                                 "128k"});
            args = Concat(args, kBitExact);
            return Concat(args, {"-f", "matroska", "file:/dev/fd/5"});
        case VideoFormat::Gif:
            // A palette per frame: nothing waits for the whole film to be seen first.
            args = Concat(args, {"-filter_complex",
                                 "[0:v]split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1[v]",
                                 "-map", "[v]", "-loop", "0"});
            args = Concat(args, kBitExact);
            return Concat(args, {"-f", "gif", "file:/dev/fd/4"});
        case VideoFormat::WebP:
            args = Concat(args, {"-vf", "format=yuv420p", "-c:v", "libwebp_anim", "-lossless", "0", "-quality", "80",
                                 "-loop", "0"});
            args = Concat(args, kBitExact);
            return Concat(args, {"-f", "webp", "file:/dev/fd/4"});
        case VideoFormat::None: break;
    }
    return {};
}

// The second pass (video formats): the encoded film (3), the WebVTT captions (4) and the chapters (5)
// into the container, copying the streams.
std::vector<std::string> MuxArgs(VideoFormat format, bool subtitles, bool chapters, const std::string& language) {
    std::vector<std::string> args =
        Concat(kQuiet, {"-i", "file:/dev/fd/3", "-f", "webvtt", "-i", "file:/dev/fd/4", "-f", "ffmetadata", "-i",
                        "file:/dev/fd/5", "-map", "0:v", "-map", "0:a"});
    if (subtitles) args = Concat(args, {"-map", "1:s"});
    args = Concat(args, {"-map_chapters", chapters ? "2" : "-1", "-c", "copy"});
    if (subtitles)
        args = Concat(args, {"-c:s", format == VideoFormat::Mp4 ? "mov_text" : "webvtt", "-metadata:s:s:0",
                             "language=" + LanguageCode(language)});
    // The metadata of the chapters file only: its chapter titles, and nothing of the work files or of when
    // they were made.
    args = Concat(args, {"-fflags", "+bitexact", "-flags", "+bitexact", "-map_metadata", "2"});
    if (format == VideoFormat::Mp4) return Concat(args, {"-f", "mp4", "file:/dev/fd/6"});
    return Concat(args, {"-f", format == VideoFormat::WebM ? "webm" : "matroska", "file:/dev/fd/6"});
}

namespace {

// Whether no process holds `file` open with a lock: the export that made it has ended, however it ended
// (a kill leaves no time to clean up; the lock goes with the last process that had the file open, ffmpeg
// included).
bool Abandoned(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// A folder of our own for the work files, removed with everything in it. It holds a locked file while it
// is in use, so that the next export can remove the folders a killed one left.
class WorkFolder {
public:
    WorkFolder() {
        std::error_code ec;
        const fs::path temp = fs::temp_directory_path(ec);
        if (ec) return;
        for (const auto& entry : fs::directory_iterator(temp, ec)) {
            const std::string name = entry.path().filename().string();
            std::error_code ignored;
            if (name.rfind("folio-export-", 0) == 0 && entry.is_directory(ignored) && !entry.is_symlink(ignored) &&
                ::access(entry.path().c_str(), W_OK) == 0 && Abandoned(entry.path() / "in-use"))
                fs::remove_all(entry.path(), ignored);
        }
        std::string pattern = (temp / "folio-export-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        lock_ = ::open((fs::path(pattern) / "in-use").c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (lock_ >= 0) ::flock(lock_, LOCK_EX);
        path_ = pattern;
    }
    ~WorkFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
        if (lock_ >= 0) ::close(lock_);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
    int lock_ = -1;
};

// An open file descriptor, closed with it.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

// The video as it is written: a hidden file beside the output, renamed over it once whole, removed on
// every other way out.
class PartialFile {
public:
    bool Make(const fs::path& out, std::string& error) {
        const fs::path dir = out.has_parent_path() ? out.parent_path() : fs::path(".");
        const std::string prefix = "." + out.filename().string() + ".partial-";
        // What an export killed before it could clean up left (no process holds its lock any more).
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            std::error_code ignored;
            if (entry.path().filename().string().rfind(prefix, 0) == 0 && entry.is_regular_file(ignored) &&
                Abandoned(entry.path()))
                fs::remove(entry.path(), ignored);
        }
        std::string pattern = (dir / (prefix + "XXXXXX")).string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            error = "cannot write into " + dir.string() + ": " + std::strerror(errno);
            return false;
        }
        file_.fd = fd;
        path_ = pattern;
        // Held by this process and by the ffmpeg it hands the file to, until both are gone.
        ::flock(fd, LOCK_EX);
        // As a file made the usual way would be: mkstemp makes it private.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        return true;
    }
    ~PartialFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    int fd() const { return file_.fd; }
    // fsync, then rename over `out`.
    bool Keep(const fs::path& out, std::string& error) {
        if (::fsync(file_.fd) != 0 || ::rename(path_.c_str(), out.c_str()) != 0) {
            error = std::strerror(errno);
            return false;
        }
        path_.clear();
        return true;
    }

private:
    Fd file_;
    std::string path_;
};

// `name` is the file as the message names it.
bool WriteWhole(const fs::path& file, const std::string& text, std::string& error, std::string name = {}) {
    if (name.empty()) name = file.string();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = name + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = name + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) {
        error = name + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The reading, frame by frame: which frames are the video, when each beat goes on, what is on screen.
class VideoReader {
public:
    VideoReader(const ExportSettings& settings, FfmpegProcess& encoder, bool sound, std::vector<std::string> chapters,
                long scriptedFrames)
        : s_(settings), encoder_(encoder), sound_(sound), chapters_(std::move(chapters)),
          scriptedFrames_(scriptedFrames) {
        recording_ = settings.from < 0;
        firstFrame_ = 1;
        frameBytes_ = static_cast<size_t>(settings.width) * settings.height * 4;
        started_ = std::chrono::steady_clock::now();
        progress_ = settings.progress && ::isatty(STDERR_FILENO);
    }

    // The sound of the frame being made; kept until the frame is known to be part of the video.
    bool Sound(const float* samples, int64_t frames) {
        if (recording_) pendingSound_.insert(pendingSound_.end(), samples, samples + frames * 2);
        return true;
    }

    bool AfterFrame(long frame) {
        if (EndingSignals::received() != 0) return false;
        const std::string scene = platform::SceneManager::ActiveSceneName();
        if (!scene.empty() && scene != scene_ && !EnterScene(scene, frame)) {
            pendingSound_.clear();
            return false;
        }
        if (recording_) {
            if (!Record(frame)) return false;
        } else {
            pendingSound_.clear();
        }
        if (s_.reading.inputFile.empty()) return Pace(frame);
        // A scripted reading runs its script through and holds the last of it a moment.
        return frame < scriptedFrames_;
    }

    // Once the loop has ended: the frames still being read back go to the encoder.
    void Finish() {
        const auto readStart = Clock::now();
        while (platform::Graphics::queuedScreenReads() > 0 && failure_.empty())
            platform::Graphics::TakeScreenRead([&](const uint8_t* px, int w, int h) { Feed(px, w, h); });
        readSeconds_ += Since(readStart);
        loopSeconds_ = Since(started_);
        captions_.CloseAll();
        if (progress_) std::cerr << "\r\033[K" << std::flush;
    }

    const std::string& failure() const { return failure_; }
    long frames() const { return videoFrames_; }
    const std::vector<Cue>& cues() const { return captions_.cues(); }
    const std::vector<Marker>& markers() const { return markers_; }
    bool encoderGone() const { return encoderGone_; }
    // Where the reading's time went: all of it, reading back, and waiting for ffmpeg to take the data.
    double loopSeconds() const { return loopSeconds_; }
    double readSeconds() const { return readSeconds_; }
    double encodeSeconds() const { return encodeSeconds_; }

private:
    bool Fail(const std::string& why) {
        if (failure_.empty()) failure_ = why;
        return false;
    }

    // A new scene on the road: a chapter marker, or the end of the road once it comes home.
    bool EnterScene(const std::string& scene, long frame) {
        const bool home = !road_.empty() && scene == platform::Comic::current().firstScene;
        if (!visited_.insert(scene).second || home) return false;
        if (!road_.empty() && s_.reading.inputFile.empty() && !s_.reading.scene.empty()) return false;
        road_.push_back(scene);
        scene_ = scene;
        sceneStart_ = frame;
        lastChange_ = frame;
        stepSeen_ = -1;
        chapterStarted_ = false;
        const auto it = std::find(chapters_.begin(), chapters_.end(), scene);
        chapterNumber_ = it == chapters_.end() ? 0 : static_cast<int>(it - chapters_.begin()) + 1;
        if (recording_) AddMarker(frame, ChapterTitle());
        chapterMarker_ = markers_.size();
        return true;
    }

    std::string ChapterTitle() const {
        return chapterNumber_ > 0 ? "Chapter " + std::to_string(chapterNumber_) : scene_;
    }

    void AddMarker(long frame, const std::string& title) {
        const long at = frame - firstFrame_;
        if (!markers_.empty() && markers_.back().frame == at) markers_.back().title = title;
        else markers_.push_back({at, title});
    }

    bool Record(long frame) {
        const long videoFrame = frame - firstFrame_;
        if (sound_ && !pendingSound_.empty()) {
            const auto writeStart = Clock::now();
            if (!encoder_.Write(1, reinterpret_cast<const uint8_t*>(pendingSound_.data()),
                                pendingSound_.size() * sizeof(float), frameBytes_ * (kReadsInFlight + 1)))
                return Gone();
            encodeSeconds_ += Since(writeStart);
        }
        pendingSound_.clear();
        captions_.Look(videoFrame);
        if (s_.beatChapters && FolioCore::scene.get() && chapterStarted_ && FolioCore::targetStep != beatMarked_) {
            // The chapter's first beat names the chapter's own marker.
            const bool firstBeat = beatMarked_ < 0 && chapterMarker_ == markers_.size() && !markers_.empty();
            beatMarked_ = FolioCore::targetStep;
            const std::string title = ChapterTitle() + ", beat " + std::to_string(beatMarked_ + 1);
            if (firstBeat)
                markers_.back().title = title;
            else
                AddMarker(frame, title);
        }
        const auto readStart = Clock::now();
        if (!platform::Graphics::QueueScreenRead()) return Fail("the screen cannot be read back");
        ++videoFrames_;
        while (platform::Graphics::queuedScreenReads() > kReadsInFlight)
            if (!platform::Graphics::TakeScreenRead([&](const uint8_t* px, int w, int h) { Feed(px, w, h); }))
                return Fail("the screen cannot be read back");
        readSeconds_ += Since(readStart);
        if (!failure_.empty() || encoderGone_) return false;
        ShowProgress(frame);
        return true;
    }

    bool Gone() {
        encoderGone_ = true;
        return false;
    }

    // One frame read back: top row first, to the encoder.
    void Feed(const uint8_t* px, int w, int h) {
        if (encoderGone_) return;
        if (static_cast<size_t>(w) * h * 4 != frameBytes_) {
            Fail("the screen is " + std::to_string(w) + "x" + std::to_string(h) + ", not the video's size");
            return;
        }
        flipped_.resize(frameBytes_);
        const size_t row = static_cast<size_t>(w) * 4;
        for (int y = 0; y < h; ++y) std::memcpy(flipped_.data() + row * y, px + row * (h - 1 - y), row);
        // Whether the picture still changes (a scene that is no chapter ends once it stands still).
        uint64_t hash = 1469598103934665603ull;
        const auto* words = reinterpret_cast<const uint64_t*>(flipped_.data());
        for (size_t i = 0; i < frameBytes_ / 8; i += 7) hash = (hash ^ words[i]) * 1099511628211ull;
        ++fedFrames_;
        if (hash != lastHash_) lastChangeFed_ = fedFrames_;
        lastHash_ = hash;
        const auto writeStart = Clock::now();
        if (!encoder_.Write(0, flipped_.data(), frameBytes_, frameBytes_ * (kReadsInFlight + 1))) Gone();
        const double wrote = Since(writeStart);
        encodeSeconds_ += wrote;
        readSeconds_ -= wrote;  // counted inside the read above
    }

    double Seconds(long frames) const { return static_cast<double>(frames) / s_.fps; }

    // The reader's pace: each beat's glide, then its hold; at a chapter's end its question answered yes.
    bool Pace(long frame) {
        const double inScene = Seconds(frame - sceneStart_);
        if (scene_.empty()) return inScene < kMostSecondsInAScene || Fail("no scene opened");
        if (inScene > kMostSecondsInAScene)
            return Fail(scene_ + " was read for " + ClockText(kMostSecondsInAScene) + " without leading on");
        FolioScene* chapter = FolioCore::scene.get();
        if (!chapter) {
            // A scene that plays by itself: done once its picture stands still.
            const long stillFrames = fedFrames_ - lastChangeFed_;
            return Seconds(frame - sceneStart_) < kStillSeconds || Seconds(stillFrames) < kStillSeconds;
        }
        if (!chapter->startSequenceDone || chapter->leavingScene) return true;
        // The video ends in this chapter: the one asked for, or the last one when --to names its beat.
        const bool first = road_.size() == 1;
        const bool last = !s_.reading.scene.empty() || (s_.to >= 0 && !chapters_.empty() && scene_ == chapters_.back());
        if (!chapterStarted_) {
            chapterStarted_ = true;
            stepCount_ = chapter->stepCount;
            const int from = first ? std::max(0, s_.from) : 0;
            if (first && s_.from >= stepCount_)
                return Fail("--from " + std::to_string(s_.from) + ": " + scene_ + " has beats 0.." +
                            std::to_string(stepCount_ - 1));
            if (last && s_.to >= stepCount_)
                return Fail("--to " + std::to_string(s_.to) + ": " + scene_ + " has beats 0.." +
                            std::to_string(stepCount_ - 1));
            if (!recording_) {
                // Straight onto the first beat of the video, as the thumbnails stand on theirs.
                while (FolioCore::targetStep < from) FolioCore::IncrementStep();
                while (FolioCore::targetStep > from) FolioCore::DecrementStep();
                FolioCore::SetInterpolatedStep(static_cast<float>(from));
                recording_ = true;
                firstFrame_ = frame + 1;
                AddMarker(frame + 1, ChapterTitle());
                chapterMarker_ = markers_.size();
            }
            beatsBefore_ = beatsDone_;
            lastBeatCounted_ = false;
            // The first beat began with the chapter: its words count from the chapter's first frame.
            stepSeen_ = FolioCore::targetStep;
            beatStart_ = std::max(0L, sceneStart_ - firstFrame_);
            arrivedAt_ = -1;
            if (s_.beatChapters) beatMarked_ = -1;
        }
        const int step = FolioCore::targetStep;
        const bool arrived = std::abs(FolioCore::interpolatedStep - static_cast<float>(step)) < FolioCore::kArrived;
        if (step != stepSeen_) {
            stepSeen_ = step;
            beatStart_ = frame - firstFrame_;
            arrivedAt_ = -1;
        }
        if (!arrived) return true;
        if (arrivedAt_ < 0) arrivedAt_ = frame;
        const double stayed = Seconds(frame - arrivedAt_);
        const double hold = HoldSeconds(captions_.WordsSince(beatStart_));
        if (stayed < hold) return true;
        const int lastStep = last && s_.to >= 0 ? s_.to : chapter->stepCount - 1;
        if (step < lastStep) {
            ++beatsDone_;
            FolioCore::IncrementStep();
            return true;
        }
        if (!lastBeatCounted_) {
            lastBeatCounted_ = true;
            ++beatsDone_;
        }
        // The end of the video, or the chapter's question answered yes once the chapter asks it.
        if (last || !chapter->nextSceneCalled) return false;
        if (stayed < hold + chapter->delayBeforeEnd + kAnswerAfter) return true;
        chapter->LoadNextScene();
        return true;
    }

    void ShowProgress(long frame) {
        if (!progress_) return;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastShown_ < std::chrono::milliseconds(250)) return;
        lastShown_ = now;
        const double wall = std::chrono::duration<double>(now - started_).count();
        const double fps = wall > 0 ? static_cast<double>(videoFrames_) / wall : 0;
        std::string line;
        if (s_.reading.inputFile.empty() && stepCount_ > 0) {
            const int chaptersLeft = s_.reading.scene.empty()
                                         ? static_cast<int>(chapters_.size()) - std::max(1, chapterNumber_)
                                         : 0;
            const int beatsTotal = beatsBefore_ + stepCount_ + chaptersLeft * stepCount_;
            const double ratio = beatsTotal > 0 ? std::min(1.0, static_cast<double>(beatsDone_) / beatsTotal) : 0;
            const int width = 24, filled = static_cast<int>(ratio * width);
            line = "[" + std::string(filled, '#') + std::string(width - filled, '-') + "] beats " +
                   std::to_string(beatsDone_) + "/" + std::to_string(beatsTotal);
            if (beatsDone_ > 0 && fps > 0) {
                const double framesPerBeat = static_cast<double>(videoFrames_) / beatsDone_;
                line += ", " + ClockText(framesPerBeat * (beatsTotal - beatsDone_) / fps) + " left";
            }
        } else if (s_.reading.inputFile.empty()) {
            line = "opening " + scene_;
        } else {
            const double ratio = scriptedFrames_ > 0 ? std::min(1.0, static_cast<double>(frame) / scriptedFrames_) : 0;
            line = "frame " + std::to_string(frame) + "/" + std::to_string(scriptedFrames_) + " (" +
                   std::to_string(static_cast<int>(ratio * 100)) + "%)";
            if (fps > 0) line += ", " + ClockText((scriptedFrames_ - frame) / fps) + " left";
        }
        char rate[64];
        std::snprintf(rate, sizeof rate, ", %.1f fps, %s of video", fps, ClockText(Seconds(videoFrames_)).c_str());
        std::cerr << "\r\033[K" << line << rate << std::flush;
    }

    const ExportSettings& s_;
    FfmpegProcess& encoder_;
    bool sound_;
    std::vector<std::string> chapters_;
    long scriptedFrames_;
    bool recording_ = true;
    long firstFrame_ = 1;
    long videoFrames_ = 0, fedFrames_ = 0, lastChangeFed_ = 0;
    uint64_t lastHash_ = 0;
    size_t frameBytes_ = 0;
    std::vector<float> pendingSound_;
    std::vector<uint8_t> flipped_;
    CaptionWatch captions_;
    std::vector<Marker> markers_;
    std::set<std::string> visited_;
    std::vector<std::string> road_;
    std::string scene_, failure_;
    long sceneStart_ = 0, lastChange_ = 0, arrivedAt_ = -1, beatStart_ = 0;
    size_t chapterMarker_ = 0;  // markers made when the chapter began
    int stepSeen_ = -1, beatMarked_ = -1, chapterNumber_ = 0, stepCount_ = 0, beatsDone_ = 0, beatsBefore_ = 0;
    bool chapterStarted_ = false, lastBeatCounted_ = false, encoderGone_ = false, progress_ = false;
    std::chrono::steady_clock::time_point started_, lastShown_;
    double loopSeconds_ = 0, readSeconds_ = 0, encodeSeconds_ = 0;
};

void Say(const std::string& message) { std::cerr << "folio export: " << message << "\n"; }

// SIGPIPE ignored while we write into ffmpeg's pipes: a write to one it closed fails (EPIPE) instead.
class IgnoreSigpipe {
public:
    IgnoreSigpipe() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &previous_);
    }
    ~IgnoreSigpipe() { sigaction(SIGPIPE, &previous_, nullptr); }

private:
    struct sigaction previous_ {};
};

}  // namespace

VideoFormat VideoFormatOf(const std::string& file) {
    const std::string ext = Lower(fs::path(file).extension().string());
    if (ext == ".mp4") return VideoFormat::Mp4;
    if (ext == ".webm") return VideoFormat::WebM;
    if (ext == ".mkv") return VideoFormat::Mkv;
    if (ext == ".gif") return VideoFormat::Gif;
    if (ext == ".webp") return VideoFormat::WebP;
    return VideoFormat::None;
}

bool HasSoundAndText(VideoFormat format) {
    return format == VideoFormat::Mp4 || format == VideoFormat::WebM || format == VideoFormat::Mkv;
}

double HoldSeconds(int words) { return kBaseHold + kHoldPerWord * std::max(0, words); }

namespace {

int Export(const ExportSettings& settings) {
    const auto began = Clock::now();
    const VideoFormat format = VideoFormatOf(settings.out);
    const bool video = HasSoundAndText(format);
    const fs::path out = settings.out;
    long scriptedFrames = 0;
    if (!settings.reading.inputFile.empty()) {
        platform::InputScript script;
        std::string error;
        if (!script.ReadFile(settings.reading.inputFile, error)) {
            Say(error);
            return 2;
        }
        // The script's last event, then the hold of a beat without words.
        scriptedFrames = script.lastFrame() + std::lround(HoldSeconds(0) * settings.fps);
    }
    const std::string ffmpeg = FfmpegProcess::Find();
    if (ffmpeg.empty()) {
        Say(std::string("the ffmpeg program is not on PATH; it encodes the video: ") + FfmpegProcess::kInstallHint);
        return 1;
    }
    std::string error;
    const auto chapters = ChaptersInReadingOrder(settings.reading.comicDir, error);
    if (!chapters) {
        Say(error);
        return 1;
    }
    if (chapters->empty() && settings.reading.scene.empty() && settings.reading.inputFile.empty()) {
        Say(settings.reading.comicDir + " has no chapter (no scene with a FolioScene); name a scene with --scene");
        return 1;
    }

    EndingSignals signals;
    IgnoreSigpipe noSigpipe;
    WorkFolder work;
    if (work.path().empty()) {
        Say("cannot make a temporary folder for the work files");
        return 1;
    }
    PartialFile partial;
    if (!partial.Make(out, error)) {
        Say(out.string() + ": " + error);
        return 1;
    }
    Fd film(video ? ::open((work.path() / "film.mkv").c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1);
    if (video && film.fd < 0) {
        Say("cannot make a work file: " + std::string(std::strerror(errno)));
        return 1;
    }

    FfmpegProcess encoder;
    encoder.cancel = EndingSignals::flag();
    std::vector<FfmpegProcess::Input> inputs = {{true, -1}};
    if (video) inputs.push_back({true, -1});
    inputs.push_back({false, video ? film.fd : partial.fd()});
    if (!encoder.Start(ffmpeg, EncodeArgs(format, settings.width, settings.height, settings.fps), inputs,
                       (work.path() / "encode.log").string(), error)) {
        Say(error);
        return 1;
    }

    RunSettings run = settings.reading;
    run.headless = true;
    run.recordsReading = true;
    run.dt = 1.0 / settings.fps;
    run.screenWidth = settings.width;
    run.screenHeight = settings.height;
    if (run.scene.empty() && run.inputFile.empty()) run.scene = chapters->front();
    if (run.scene.empty() && !chapters->empty()) run.scene = chapters->front();
    if (!run.inputFile.empty()) run.frames = scriptedFrames;
    VideoReader reader(settings, encoder, video, *chapters, scriptedFrames);
    run.driver = [&](long frame) { return reader.AfterFrame(frame); };
    run.afterReading = [&] { reader.Finish(); };
    run.audioRate = kAudioRate;
    if (video) run.audioSink = [&](const float* samples, int64_t frames) { return reader.Sound(samples, frames); };
    const int code = RunComic(run);

    const auto stopped = [&](const std::string& why) {
        encoder.Kill();
        Say(why + "; " + out.string() + " was not written");
        return 1;
    };
    if (const int sig = EndingSignals::received(); sig != 0) {
        encoder.Kill();
        Say(std::string("stopped by ") + (sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "SIGHUP") + "; " +
            out.string() + " was not written");
        return 128 + sig;
    }
    if (code != 0) return stopped(code == 2 ? "the reading could not start (see above)" : "the comic could not be read (see above)");
    if (!reader.failure().empty()) return stopped(reader.failure());
    if (reader.frames() == 0) return stopped("the reading made no frame");
    const bool written = !reader.encoderGone() && encoder.CloseInputs();
    if (!encoder.Wait() || !written) {
        const std::string said = encoder.LogTail();
        return stopped("ffmpeg could not encode the video" + (said.empty() ? std::string() : ":\n  " + said));
    }

    if (video) {
        const std::string vtt = WebVtt(reader.cues(), settings.fps);
        const std::string track = format == VideoFormat::Mp4 ? WebVtt(OneAtATime(reader.cues()), settings.fps) : vtt;
        const fs::path vttWork = work.path() / "captions.vtt", metaWork = work.path() / "chapters.txt";
        if (!WriteWhole(vttWork, track, error) ||
            !WriteWhole(metaWork, FfMetadata(reader.markers(), reader.frames(), settings.fps), error))
            return stopped("cannot write a work file: " + error);
        Fd vttIn(::open(vttWork.c_str(), O_RDONLY | O_CLOEXEC)), metaIn(::open(metaWork.c_str(), O_RDONLY | O_CLOEXEC));
        if (vttIn.fd < 0 || metaIn.fd < 0 || ::lseek(film.fd, 0, SEEK_SET) != 0)
            return stopped("cannot read a work file back");
        FfmpegProcess muxer;
        muxer.cancel = EndingSignals::flag();
        const bool subtitles = vtt.find("-->") != std::string::npos;
        if (!muxer.Start(ffmpeg, MuxArgs(format, subtitles, !reader.markers().empty(),
                                 settings.reading.language.empty() ? platform::Device::systemLanguage()
                                                                   : settings.reading.language),
                         {{false, film.fd}, {false, vttIn.fd}, {false, metaIn.fd}, {false, partial.fd()}},
                         (work.path() / "mux.log").string(), error))
            return stopped(error);
        if (!muxer.Wait()) {
            const std::string said = muxer.LogTail();
            return stopped("ffmpeg could not write the video" + (said.empty() ? std::string() : ":\n  " + said));
        }
        if (EndingSignals::received() != 0) return stopped("stopped by a signal");
        fs::path vttOut = out;
        vttOut.replace_extension(".vtt");
        PartialFile vttPartial;
        if (!vttPartial.Make(vttOut, error)) return stopped(vttOut.string() + ": " + error);
        if (!WriteWhole("/proc/self/fd/" + std::to_string(vttPartial.fd()), vtt, error, vttOut.string()))
            return stopped(error);
        if (!vttPartial.Keep(vttOut, error)) return stopped(vttOut.string() + ": " + error);
    }
    if (!partial.Keep(out, error)) return stopped(out.string() + ": " + error);
    if (settings.timings) {
        struct rusage self {}, children {};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_CHILDREN, &children);
        const auto cpu = [](const struct rusage& r) {
            return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                   static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
        };
        const double loop = reader.loopSeconds(), read = reader.readSeconds(), wait = reader.encodeSeconds();
        char line[512];
        std::snprintf(line, sizeof line,
                      "timings: %ld frames (%.2f s of video) in %.2f s of reading, %.2f s in all: drawing %.2f s, "
                      "reading back %.2f s, waiting for ffmpeg %.2f s, finishing %.2f s; folio cpu %.2f s, peak %ld MB; "
                      "ffmpeg cpu %.2f s, peak %ld MB\n",
                      reader.frames(), static_cast<double>(reader.frames()) / settings.fps, loop, Since(began),
                      loop - read - wait, read, wait, Since(began) - loop, cpu(self), self.ru_maxrss / 1024,
                      cpu(children), children.ru_maxrss / 1024);
        std::cerr << line;
    }
    std::cerr << "folio export: wrote " << out.string() << " (" << reader.frames() << " frames, "
              << ClockText(static_cast<double>(reader.frames()) / settings.fps) << " at " << settings.fps << " fps)\n";
    return 0;
}

}  // namespace

int ExportComic(const ExportSettings& settings) {
    const int code = Export(settings);
    // What the work wrote is gone by now (and the handlers are back as they were): the command ends by the
    // signal, as a program interrupted there does.
    if (code > 128 && code < 128 + 32) {
        std::signal(code - 128, SIG_DFL);
        std::raise(code - 128);
    }
    return code;
}

}  // namespace cli
