#pragma once
// `folio export COMIC --out FILE`: the comic as a video. The headless reader reads it at a fixed frame
// time of 1/fps (the same command writes the same frames), from its first chapter along the road to the end
// titles (or one chapter, --scene), each beat held for its glide and then for a time that grows with the
// words that appeared; --input replays a scripted reading instead. The frames are read back from GL without
// stalling the next one and, with the mixed sound of the same run (as --audio-out renders it), fed through
// two pipes into an `ffmpeg` process, which encodes them. Captions and balloons (and sound captions, when
// that option is on) become a WebVTT file beside the video and its subtitle track; each chapter (or each
// beat) a chapter marker.
#include <string>
#include <vector>

#include "main/RunCommand.h"

namespace cli {

enum class VideoFormat { None, Mp4, WebM, Mkv, Gif, WebP };

// By the file's extension (.mp4, .webm, .mkv, .gif, .webp; any case); None for anything else.
VideoFormat VideoFormatOf(const std::string& file);
// True for the formats with sound, a subtitle track and chapters (not the .gif and .webp previews).
bool HasSoundAndText(VideoFormat format);

struct ExportSettings {
    // The reading: the comic, --scene, --input, --lang, --device, --data-dir and every other reading
    // option, exactly as `folio run` takes them (RunSettings is the one place they live).
    RunSettings reading;
    std::string out;
    int width = 1280, height = 720;
    int fps = 30;
    int from = -1, to = -1;      // --from / --to beats; -1: the first / the last
    bool beatChapters = false;   // --chapters beats: a chapter marker at every beat too
    bool progress = true;        // the progress bar, when stderr is a terminal
    bool timings = false;        // --timings: where the time went (drawing, reading back, encoding) and memory
};

// How long a beat stays once its glide has arrived, before the next: a moment to look, and time to read
// the words that appeared with it.
double HoldSeconds(int words);

// ffmpeg's command lines: the first pass (raw frames on descriptor 3, sound on 4, the film on the last)
// and the second, which puts the film (3), the WebVTT captions (4) and the chapters (5) into the
// container (6). Only numbers and the language's three-letter code vary: paths reach ffmpeg as
// descriptors, never as arguments.
std::vector<std::string> EncodeArgs(VideoFormat format, int width, int height, int fps);
std::vector<std::string> MuxArgs(VideoFormat format, bool subtitles, bool chapters, const std::string& language);

// Exit code: 0 written; 1 the comic cannot be read, ffmpeg is missing or failed, or the video could not be
// written (a full disk: the partial file is removed); 2 usage error. A signal (SIGINT, SIGTERM, SIGHUP)
// stops it, removes the partial file and ends the command by that signal.
int ExportComic(const ExportSettings& settings);

}  // namespace cli
