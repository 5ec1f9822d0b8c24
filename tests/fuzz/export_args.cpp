// libFuzzer target: `folio export`'s command line. Any argv is a usage error or gives settings within
// their ranges (a known format, a size of 1..16384 with even sides for the video formats, 1..120 frames a
// second, beats from 0 or unset, a plain language name), and nothing of it reaches ffmpeg's argv but
// numbers and the language's three-letter code: both passes' arguments equal those made from fixed
// settings except where a number or the code stands, and name files only as descriptors.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "folio/captions/LocaleFile.h"
#include "main/Cli.h"
#include "main/ExportCommand.h"

namespace {
using cli::VideoFormat;

bool Number(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

bool Size(const std::string& s) {
    const size_t x = s.find('x');
    return x != std::string::npos && Number(s.substr(0, x)) && Number(s.substr(x + 1));
}

bool LanguageCode(const std::string& s) {
    return s.size() == 12 && s.rfind("language=", 0) == 0 &&
           std::all_of(s.begin() + 9, s.end(), [](unsigned char c) { return c >= 'a' && c <= 'z'; });
}

// `args` against `reference`: the same length, and where they differ only what `varies` allows.
void SameBut(const std::vector<std::string>& args, const std::vector<std::string>& reference, bool (*varies)(const std::string&)) {
    if (args.size() != reference.size() || args.empty()) __builtin_trap();
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i] != reference[i] && !varies(args[i])) __builtin_trap();
    // Files only as descriptors: the one output is file:/dev/fd/N.
    for (const std::string& a : args)
        if (a.rfind("file:", 0) == 0 && a.rfind("file:/dev/fd/", 0) != 0) __builtin_trap();
}

const char* kWords[] = {"--out", "--size", "--fps", "--from", "--to", "--chapters", "--scene", "--lang", "--input",
                        "--motion", "--data-dir", "--device", "--no-progress", "--timings", "--sound-captions",
                        "--no-sound-captions", "a.mp4", "a.webm", "a.mkv", "a.gif", "a.webp", "a.MP4", "x.avi",
                        "1280x720", "641x480", "0x0", "16384x16384", "16385x2", "30", "0", "121", "-1", "1e9",
                        "beats", "chapters", "French", "../etc", "full", "still", "reduced", "content", "",
                        "-i", "file:/etc/passwd", ";rm -rf /", "--", "-h"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Usage messages and --help go to the C++ streams: nothing to see while fuzzing (libFuzzer's own
    // output goes to the C one).
    static std::ostringstream sink;
    std::cout.rdbuf(sink.rdbuf());
    std::cerr.rdbuf(sink.rdbuf());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<std::string> args;
    while (in.remaining_bytes() > 0 && args.size() < 24)
        args.push_back(in.ConsumeBool() ? std::string(in.PickValueInArray(kWords)) : in.ConsumeRandomLengthString(24));
    cli::ExportSettings e;
    const int code = cli::ParseExport(args, e);
    if (code >= 0) {
        if (code != 0 && code != 2) __builtin_trap();
        return 0;
    }
    const VideoFormat format = cli::VideoFormatOf(e.out);
    if (format == VideoFormat::None) __builtin_trap();
    if (e.width < 1 || e.width > 16384 || e.height < 1 || e.height > 16384) __builtin_trap();
    if (cli::HasSoundAndText(format) && (e.width % 2 || e.height % 2)) __builtin_trap();
    if (e.fps < 1 || e.fps > 120) __builtin_trap();
    if (e.from < -1 || e.from > 100000 || e.to < -1 || e.to > 100000) __builtin_trap();
    if (e.reading.comicDir.empty()) __builtin_trap();
    if (!e.reading.language.empty() && !Inkwell::Folio::IsPlainLanguageName(e.reading.language)) __builtin_trap();

    SameBut(cli::EncodeArgs(format, e.width, e.height, e.fps), cli::EncodeArgs(format, 2, 2, 1),
            [](const std::string& a) { return Number(a) || Size(a); });
    if (cli::HasSoundAndText(format))
        for (bool subtitles : {false, true})
            for (bool chapters : {false, true})
                SameBut(cli::MuxArgs(format, subtitles, chapters, e.reading.language),
                        cli::MuxArgs(format, subtitles, chapters, "English"), LanguageCode);
    return 0;
}
