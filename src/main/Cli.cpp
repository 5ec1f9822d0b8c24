/*
 * Turns the command line into a settings object for one command and starts that command. RunCli
 * picks the command by the first word, and each command's function declares its options with
 * CLI11, parses, checks what CLI11 cannot, and only then calls the function that does the work.
 * Parsing and checking helpers share one convention: -1 means carry on, and a value of 0 or more
 * is the exit code to return at once. Options that shape a reading are declared once and shared by
 * run and export.
 */
#include "main/Cli.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "folio/captions/LocaleFile.h"
#include "main/ExportCommand.h"
#include "main/FieldsCommand.h"
#include "main/NewCommand.h"
#include "main/PackCommand.h"
#include "main/RunCommand.h"
#include "main/StoryMap.h"
#include "main/ThumbnailsCommand.h"
#include "main/ValidateCommand.h"
#include "platform/base/ContentFiles.h"

namespace cli {
namespace {

// Kept by hand beside the option declarations below, so a new command or a changed option needs
// its line here too. The per-command help is generated by CLI11 instead.
constexpr const char* kUsage =
    "usage:\n"
    "  folio [run] [COMIC_DIR] [options]   open the comic (default: the bundled one)\n"
    "  folio new DIR                       write a starter comic into a new or empty folder\n"
    "  folio pack DIR FILE.folio           the comic folder as one file, validated first (run, validate and\n"
    "                                      thumbnails take a FILE.folio wherever they take COMIC_DIR)\n"
    "  folio validate COMIC_DIR            check every scene, template and asset; exit 1 on any error\n"
    "      [--strict] [--map FILE.svg|FILE.dot]   warnings fail too; draw the story map\n"
    "      [--flashes]                     read it through headless: flashing beyond the seizure threshold fails\n"
    "  folio fields [FILE]                 write the field reference of every component (docs/fields.md)\n"
    "  folio thumbnails COMIC_DIR [--scene NAME] [--contact-sheet FILE.png]\n"
    "                                      one small PNG per step of a chapter (default: of every chapter)\n"
    "  folio export COMIC_DIR --out FILE.mp4|.webm|.mkv|.gif|.webp [--scene NAME] [--size WxH] [--fps N]\n"
    "                                      the comic as a video with its sound, captions and chapters\n"
    "  folio run --help                    the options of run (export --help: of export)\n"
    "exit codes: 0 success; 1 the comic cannot be opened (or, for validate, has errors), or an output\n"
    "  could not be written whole (the file is named); 2 usage error, found before anything runs\n";

// The comic read when none is named: the one installed beside the program (PREFIX/bin/folio reads
// PREFIX/share/folio/comic, wherever PREFIX was put), else the one of the source tree it was built from.
std::string DefaultComic() {
    std::error_code ec;
    // Linux's link to the running program gives its real place even when it was started through
    // PATH or a symbolic link. Where the link cannot be read, ec is set and the built-in path is
    // used.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two parents up drops the file name and the bin folder: /opt/x/bin/folio leads to
        // /opt/x/share/folio/comic.
        const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "folio" / "comic";
        // Looks for comic.yaml and not just the folder, so an empty or half-installed folder falls
        // through to the source tree's comic. The ec overload keeps a failed lookup from throwing.
        if (std::filesystem::is_regular_file(installed / "comic.yaml", ec)) return installed.string();
    }
    return FOLIO_BUNDLED_COMIC;
}

// Accepts exactly digits, a lower-case x and digits, so signs, spaces and units fail. The two
// outputs may already be overwritten when a size out of range returns false, so callers must not
// go on with them after a failure.
bool ParseScreen(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    // Rejects a missing x and an empty side, as in "x720" or "1280x".
    if (x == std::string::npos || x == 0 || x + 1 == s.size()) return false;
    const std::string a = s.substr(0, x), b = s.substr(x + 1);
    // A second x ends up in the right half and fails the digit test, as in "1x2x3". The limit of
    // five digits keeps std::stoi from throwing on a number too large for an int; leading zeros
    // count toward it.
    if (a.find_first_not_of("0123456789") != std::string::npos || b.find_first_not_of("0123456789") != std::string::npos ||
        a.size() > 5 || b.size() > 5)
        return false;
    w = std::stoi(a);
    h = std::stoi(b);
    return w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
}

// Reads a subcommand's arguments into `app`: -1 when they parsed, else the exit code (0 after --help,
// 2 for a usage error, with CLI11's message).
int Parse(CLI::App& app, std::vector<std::string> args) {
    // CLI11's parse of a vector takes the arguments last first, so they are turned round here.
    // Without this, options would be separated from their values.
    std::reverse(args.begin(), args.end());
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        // CLI11 signals --help by an exception as well; exit prints the help or the error message
        // and gives 0 for help. Its various error codes are folded into the single usage code 2.
        return app.exit(e) == 0 ? 0 : 2;
    }
    return -1;
}

// The options that change what a reading shows or sounds like, for every command that reads a comic
// (run, export): they fill the one RunSettings both hand to RunComic, so an option added here works in
// both.
void AddReadingOptions(CLI::App& app, RunSettings& s) {
    // The options write straight into s by reference, so s has to outlive the parse of app. Fields
    // whose option is not given keep the defaults of RunSettings.
    app.add_option("--scene", s.scene, "start in this scene instead of the comic's first");
    app.add_option("--device", s.device, "device kind reported to the comic")
        ->check(CLI::IsMember({"desktop", "handheld", "console", "unknown"}));
    app.add_option("--data-dir", s.dataDir,
                   "the persistent data directory (saves, settings and reading preferences such as volumes)");
    app.add_option("--input", s.inputFile, "scripted input: one event per line, FRAME EVENT ARGS...");
    app.add_option("--lang", s.language, "use this language (e.g. French) instead of the system language");
    // CLI11 calls this with a positive count for the plain name and a negative one for the name
    // marked with "!". It is not called when neither is given, so the field then keeps its initial
    // value and the stored preference can decide.
    app.add_flag_function(
        "--sound-captions,!--no-sound-captions", [&s](int64_t count) { s.soundCaptions = count > 0; },
        "show (or, --no-sound-captions, hide) sounds' captions on screen for this reading, whatever the stored "
        "preference says");
    app.add_option("--motion", s.motion,
                   "how much the comic moves for this run: full (as authored), reduced (no drift, roll or parallax, "
                   "shorter glides) or still (a cut at every beat)")
        ->check(CLI::IsMember({"full", "reduced", "still"}));
    app.add_flag("--voice", s.voice,
                 "self-voicing: read the comic and its menus aloud (V switches it, R reads again, L describes the step)");
}

// The checks CLI11 cannot make of the reading options: -1 when they hold, else the exit code (2).
int CheckReadingOptions(const CLI::App& app, const RunSettings& s, const std::string& command) {
    // Counting the option tells an empty name given on purpose, as from an unset shell variable,
    // from no option at all, which is fine.
    if (app.count("--data-dir") && s.dataDir.empty()) {
        std::cerr << command << ": --data-dir expects a folder, got an empty name\n";
        return 2;
    }
    // The name becomes part of a file name (locale/NAME.yaml): plain names only.
    if (!s.language.empty() && !Inkwell::Folio::IsPlainLanguageName(s.language)) {
        std::cerr << command << ": --lang expects a language name such as French (letters, digits, - and _), got \""
                  << s.language << "\"\n";
        return 2;
    }
    // Same convention as Parse, so a caller can chain the two with the same test.
    return -1;
}

int Run(std::vector<std::string> args) {
    CLI::App app{"folio run: read a motion comic", "folio run"};
    RunSettings s;
    // The size is kept as text because CLI11 has no WxH type; ParseScreen reads it after parsing,
    // and the default goes through the same path.
    std::string screen = "1280x720";
    // Not marked as required: an empty comicDir after parsing is what selects the default comic
    // further down.
    app.add_option("COMIC_DIR", s.comicDir, "the comic folder (default: the bundled comic)");
    app.add_flag("--headless", s.headless, "no window, no audio device; GL through the offscreen driver");
    app.add_option("--frames", s.frames, "stop after N frames")->check(CLI::Range(0L, 1L << 40));
    app.add_option("--dt", s.dt, "fixed frame time in seconds (headless default 1/60)")
        ->check(CLI::Range(1e-6, 10.0));
    app.add_option("--screen", screen, "screen size in pixels, WxH (default 1280x720)");
    AddReadingOptions(app, s);
    app.add_option("--trace", s.traceFile, "write per-frame values to this JSON Lines file");
    // One value per use, and no more: a list option would otherwise also take the words after it,
    // so in "--watch A.b mycomic" the folder would become a second value to watch. TakeAll keeps
    // the values of repeated uses instead of rejecting them.
    app.add_option("--watch", s.watch, "a value to trace: Type.field or Object/Path:Component.field (repeatable)")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // Follows the same one-value rule as --watch, so that a comic folder may come after it.
    app.add_option("--screenshot", s.screenshots, "N:FILE.png, the screen after frame N (repeatable)")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--max-fps", s.maxFps, "at most N frames per second (default: the display's refresh rate)")
        ->check(CLI::Range(1.0, 1000.0));
    app.add_option("--audio-out", s.audioOut, "render the mixed audio to a WAV file, in lockstep with the frames");
    app.add_flag("--reload", s.reload,
                 "live preview: read the comic's files again when one changes, keeping the step; content errors "
                 "show on screen");
    app.add_flag("--auto-read", s.autoRead,
                 "hands-free reading: the comic steps on by itself at the reader's pace (P, or any press, stops it)");
    app.add_flag("--hud", s.hud, "the author overlay: scene, step, target step and frame time (F3 shows or hides it)");
    app.footer(
        "Exit codes: 0 success; 1 the comic cannot be opened, or an output (--trace, --screenshot, --audio-out)\n"
        "could not be written whole, a full disk for one (the file is named); 2 usage error, found before anything\n"
        "runs: a bad option or input script, a --trace or --audio-out file that cannot be created, two outputs (or\n"
        "the input script and an output) naming one file, a --data-dir that is no folder files can be written in.");
    // Stops for help and usage errors alike, before any comic is looked for.
    if (const int code = Parse(app, std::move(args)); code >= 0) return code;
    // NaN passes every range check; an empty folder name would put the saves in the reader's own folder.
    if (app.count("--dt") && !(s.dt >= 1e-6 && s.dt <= 10.0)) {
        std::cerr << "folio run: --dt expects seconds in 1e-6..10, got " << s.dt << "\n";
        return 2;
    }
    // Runs after the parse because it depends on which options were counted and on the values they
    // filled in.
    if (const int code = CheckReadingOptions(app, s, "folio run"); code >= 0) return code;
    if (!ParseScreen(screen, s.screenWidth, s.screenHeight)) {
        std::cerr << "folio run: --screen expects WxH in pixels (1..16384), got \"" << screen << "\"\n";
        return 2;
    }
    // Resolved only after the checks, so a usage error never touches the file system for the
    // default comic.
    if (s.comicDir.empty()) s.comicDir = DefaultComic();
    return RunComic(s);
}

}  // namespace

// Fills e and returns -1 when the export can go ahead, else the exit code. It starts no export
// itself, so the reading of arguments can be used without making a video. After a code of 0 or
// more, e may be only partly filled.
int ParseExport(std::vector<std::string> args, ExportSettings& e) {
    CLI::App app{"folio export: the comic as a video, with its sound, captions and chapters", "folio export"};
    // Reset first, so that nothing from an earlier use of the same object survives where an option
    // is not given.
    e = ExportSettings{};
    // The shared reading options go into the settings nested in the export's own, which lets
    // AddReadingOptions serve both commands unchanged.
    RunSettings& s = e.reading;
    std::string size = "1280x720", chapters = "chapters";
    app.add_option("COMIC_DIR", s.comicDir, "the comic folder")->required();
    app.add_option("--out", e.out,
                   "the video: FILE.mp4 (H.264 and AAC), FILE.webm (VP9 and Opus), FILE.mkv (H.264 and AAC), or a "
                   "silent preview, FILE.gif or FILE.webp; the captions go to FILE.vtt beside it")
        ->required();
    app.add_option("--size", size, "the picture, WxH (default 1280x720; even sides for .mp4, .webm and .mkv)");
    // Whole numbers only, so each frame lasts exactly 1/N of a second: at 30 frames per second, 45
    // frames make 1.5 s.
    app.add_option("--fps", e.fps, "frames per second (default 30); every frame lasts exactly 1/N s of the comic")
        ->check(CLI::Range(1, 120));
    app.add_option("--from", e.from, "the first beat (a step of the first chapter, from 0)")->check(CLI::Range(0, 100000));
    app.add_option("--to", e.to, "the last beat (a step of the last chapter, or of --scene's)")
        ->check(CLI::Range(0, 100000));
    app.add_option("--chapters", chapters, "chapter markers at each chapter (chapters, the default) or each beat too (beats)")
        ->check(CLI::IsMember({"chapters", "beats"}));
    // Takes the flag through a callback because the name is negative while the field is positive:
    // giving it sets progress to false.
    app.add_flag("--no-progress", [&e](int64_t) { e.progress = false; }, "no progress bar on a terminal");
    app.add_flag("--timings", e.timings,
                 "say at the end where the time went (drawing, reading back, waiting for ffmpeg) and the peak memory");
    AddReadingOptions(app, s);
    app.footer(
        "Without --scene the video is the whole road: the first chapter, each chapter's question answered yes, to\n"
        "the end titles; with it, that one chapter. Each beat stays for its glide, then 1.5 s and 0.25 s more for\n"
        "each word of the captions that appeared with it; --input replays a scripted reading instead (its last\n"
        "event, then 1.5 s). The same command writes the same bytes. Needs the ffmpeg program. Exit codes: 0\n"
        "written; 1 the comic cannot be read, ffmpeg is missing or failed, or the video could not be written (no\n"
        "partial file is left); 2 usage error. On SIGINT, SIGTERM or SIGHUP the partial file is removed and the\n"
        "command ends by that signal.");
    if (const int code = Parse(app, std::move(args)); code >= 0) return code;
    if (const int code = CheckReadingOptions(app, s, "folio export"); code >= 0) return code;
    // CLI11's required() is satisfied by an argument that is present but empty, so the empty name
    // is caught here. Unlike run, export has no default comic to fall back on.
    if (s.comicDir.empty()) {
        std::cerr << "folio export: COMIC_DIR expects a comic folder or .folio file, got an empty name\n";
        return 2;
    }
    // The format follows from the output name alone, and the later check on even sides depends on
    // it, so it is settled before the size.
    const VideoFormat format = VideoFormatOf(e.out);
    if (format == VideoFormat::None) {
        std::cerr << "folio export: --out expects FILE.mp4, FILE.webm, FILE.mkv, FILE.gif or FILE.webp, got \"" << e.out
                  << "\"\n";
        return 2;
    }
    if (!ParseScreen(size, e.width, e.height)) {
        std::cerr << "folio export: --size expects WxH in pixels (1..16384), got \"" << size << "\"\n";
        return 2;
    }
    // Applies only to the formats with sound and text, so a .gif or .webp may have odd sides. The
    // suggestion adds the remainder to each side: 1281x720 is answered with 1282x720.
    if (HasSoundAndText(format) && (e.width % 2 != 0 || e.height % 2 != 0)) {
        std::cerr << "folio export: --size " << size << ": a video's sides must be even (its colour is stored at half"
                  << " resolution); try " << (e.width + e.width % 2) << "x" << (e.height + e.height % 2) << "\n";
        return 2;
    }
    // The two steps are compared only when --scene puts them in one chapter. Over the whole road
    // --from counts in the first chapter and --to in the last, so --from 5 --to 2 is a valid range
    // there. A value below 0 counts as not given.
    if (e.from >= 0 && e.to >= 0 && !s.scene.empty() && e.to < e.from) {
        std::cerr << "folio export: --to " << e.to << " comes before --from " << e.from << "\n";
        return 2;
    }
    // Both ways of pacing would claim to decide which beats are shown, so the combination is
    // refused instead of one silently winning.
    if (!s.inputFile.empty() && (e.from >= 0 || e.to >= 0)) {
        std::cerr << "folio export: --from and --to pace the reading; a scripted reading (--input) sets its own\n";
        return 2;
    }
    // The option allows just two words, so anything that is not "beats" here is "chapters".
    e.beatChapters = chapters == "beats";
    return -1;
}

namespace {

// Keeps parsing apart from exporting: ExportComic is reached only with settings that passed each
// check in ParseExport.
int Export(std::vector<std::string> args) {
    ExportSettings e;
    if (const int code = ParseExport(std::move(args), e); code >= 0) return code;
    return ExportComic(e);
}

// Checks the arguments only; the verdict on the comic is the exit code of ValidateComic, passed on
// as it is.
int Validate(std::vector<std::string> args) {
    CLI::App app{"folio validate: check a comic's content and list every error", "folio validate"};
    ValidateSettings v;
    app.add_option("COMIC_DIR", v.comicDir, "the comic folder")->required();
    app.add_flag("--strict", v.strict, "warnings fail the check too");
    app.add_option("--map", v.mapFile, "draw the story map to FILE.svg or FILE.dot, whatever is found");
    app.add_flag("--flashes", v.flashes,
                 "read the comic through headless from its first chapter (each beat once its glide has settled) and "
                 "report every stretch flashing more than 3 times a second over a quarter of the screen or more");
    app.footer("Exit codes: 0 no errors (with --strict, no warnings either); 1 errors, a --map file that could not\n"
               "be written, or a --flashes read that could not be made; 2 usage error (a --map file that ends in\n"
               "neither .svg nor .dot).");
    if (const int code = Parse(app, std::move(args)); code >= 0) return code;
    // Tested only when --map was given, since an unset name has no format either and would fail.
    // An empty name given on purpose is refused here with the rest.
    if (app.count("--map") && StoryMapFormatOf(v.mapFile) == StoryMapFormat::None) {
        std::cerr << "folio validate: --map expects FILE.svg or FILE.dot, got \"" << v.mapFile << "\"\n";
        return 2;
    }
    return ValidateComic(v);
}

int Thumbnails(std::vector<std::string> args) {
    CLI::App app{"folio thumbnails: draw one small picture per step of a chapter, for its thumbnail menu",
                 "folio thumbnails"};
    ThumbnailSettings t;
    // Both defaults are texts that ParseScreen reads like a given size, so a change here must keep
    // the WxH form.
    std::string size = "160x90", screen = "1280x720";
    app.add_option("COMIC_DIR", t.comicDir, "the comic folder")->required();
    app.add_option("--scene", t.scene, "the chapter (default: every scene with a FolioScene, in reading order)");
    app.add_option("--out", t.outDir,
                   "where the pictures go (default: COMIC_DIR/art/thumbnails/NAME; without --scene, OUT/NAME per "
                   "chapter; needed for a FILE.folio, which is read, never written)");
    app.add_option("--size", size, "each picture, WxH (default 160x90)");
    app.add_option("--screen", screen,
                   "the screen each step is drawn on before it is reduced (default 1280x720, or the picture's size "
                   "when that is larger)");
    app.add_option("--contact-sheet", t.contactSheet,
                   "FILE.png: every picture of the walk on one sheet, eight to a row, each chapter from a new row, "
                   "labelled with its scene and step");
    app.footer(
        "A chapter has at most 1000 steps. Exit codes: 0 every picture written; 1 the comic, the scene or a picture\n"
        "could not be opened or written, or the comic has no chapter; 2 usage error (a size that is no WxH of\n"
        "1..16384, a contact sheet a picture would overwrite, a FILE.folio without --out). On SIGINT, SIGTERM or SIGHUP the walk stops, its\n"
        "temporary data folder is removed and the command ends by that signal (status 128 + its number).");
    if (const int code = Parse(app, std::move(args)); code >= 0) return code;
    // The picture size has to be read before the comparison with the screen below, which needs
    // both pairs as numbers.
    if (!ParseScreen(size, t.width, t.height)) {
        std::cerr << "folio thumbnails: --size expects WxH in pixels (1..16384), got \"" << size << "\"\n";
        return 2;
    }
    if (!ParseScreen(screen, t.screenWidth, t.screenHeight)) {
        std::cerr << "folio thumbnails: --screen expects WxH in pixels (1..16384), got \"" << screen << "\"\n";
        return 2;
    }
    // A picture larger than the default screen is drawn at its own size rather than enlarged.
    if (!app.count("--screen") && (t.width > t.screenWidth || t.height > t.screenHeight)) {
        // Both sides are replaced even when just one is larger, which keeps the picture's
        // proportions: --size 200x1000 is drawn on a 200x1000 screen, not on 1280x1000. A --screen
        // given by the reader is left alone.
        t.screenWidth = t.width;
        t.screenHeight = t.height;
    }
    // Without this, an empty name would look the same as no --scene, and the command would draw
    // all chapters instead of one.
    if (app.count("--scene") && t.scene.empty()) {
        std::cerr << "folio thumbnails: --scene expects a scene name, got an empty one\n";
        return 2;
    }
    // The default place for the pictures lies inside the comic, which a one-file comic cannot
    // offer, so --out has to name another. This is found from the path alone, before any drawing
    // starts.
    if (t.outDir.empty() && platform::ContentFiles::IsArchivePath(t.comicDir)) {
        std::cerr << "folio thumbnails: " << t.comicDir
                  << " is a one-file comic, which is read and never written: give --out DIR for the pictures\n";
        return 2;
    }
    // An empty name would otherwise pass for no contact sheet, and the walk would end without the
    // sheet that was asked for.
    if (app.count("--contact-sheet") && t.contactSheet.empty()) {
        std::cerr << "folio thumbnails: --contact-sheet expects a file name, got an empty one\n";
        return 2;
    }
    return MakeThumbnails(t);
}

// Only the presence of DIR is checked here; whether the folder is new or empty is left to
// NewComic, whose result becomes the exit code.
int New(std::vector<std::string> args) {
    CLI::App app{"folio new: write a starter comic (menus, an intro, one chapter, titles, credits) to copy and edit",
                 "folio new"};
    std::string dir;
    app.add_option("DIR", dir, "the folder to write it into: a new one, or an empty one")->required();
    app.footer(
        "Exit codes: 0 written; 1 a folder or file could not be written (what was written is removed again);\n"
        "2 usage error, or DIR exists and is not an empty folder (nothing in it is touched).");
    if (const int code = Parse(app, std::move(args)); code >= 0) return code;
    return NewComic(dir);
}

// CLI11 fills the positionals in the order they are declared, so DIR must stay declared before
// FILE. The rules on the ending and place of FILE are not tested here but left to PackComic.
int Pack(std::vector<std::string> args) {
    CLI::App app{"folio pack: the comic folder as one file (a zip) that folio reads in place", "folio pack"};
    std::string dir, file;
    app.add_option("DIR", dir, "the comic folder")->required();
    app.add_option("FILE", file, "the one-file comic to write, FILE.folio")->required();
    app.footer(
        "The folder is validated first: a comic with errors is not packed (warnings are listed and allowed).\n"
        "The same folder gives the same bytes. Files and folders whose names start with a dot are left out.\n"
        "Exit codes: 0 written; 1 no comic there, content errors, a file that cannot be packed, or FILE could\n"
        "not be written; 2 usage error (FILE must end in .folio and lie outside DIR).");
    if (const int code = Parse(app, std::move(args)); code >= 0) return code;
    return PackComic(dir, file);
}

int Fields(std::vector<std::string> args) {
    CLI::App app{"folio fields: the field reference of every component type, from the field tables", "folio fields"};
    std::string file;
    // Optional: with no argument the name stays empty, which WriteFieldReference is given to mean
    // standard output.
    app.add_option("FILE", file, "where to write it (default: standard output)");
    if (const int code = Parse(app, std::move(args)); code >= 0) return code;
    return WriteFieldReference(file);
}

}  // namespace

// Returns the process exit code. The command must be the first word: in "folio --hud validate" the
// whole line goes to run, with validate taken as the comic folder.
int RunCli(int argc, char** argv) {
    // Skips the program's own name, so argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Handled here only as the first word; "folio run --help" goes on to run's own parser and
    // prints that command's options.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        std::cout << kUsage;
        return 0;
    }
    // Each command gets the words after its name, so its parser sees just its own arguments.
    if (!args.empty() && args[0] == "new") return New({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "validate") return Validate({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "pack") return Pack({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "fields") return Fields({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "thumbnails") return Thumbnails({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "export") return Export({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "run") return Run({args.begin() + 1, args.end()});
    // With no command word the whole line belongs to run, which makes "folio mycomic --hud" work
    // and lets a bare "folio" open the default comic. A comic folder named like a command, such as
    // new, has to be opened as "folio run new".
    return Run(args);
}

}  // namespace cli
