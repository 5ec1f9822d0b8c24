#pragma once
#include <sys/types.h>
// Shared helper for tests that drive the `folio` executable (and for unit tests that need comic folders).
//
//   support_test::TempDir dir;                        // removed again when it goes out of scope
//   support_test::ComicWriter comic(dir.path());      // or use a fixture: support_test::Fixture("basic")
//   comic.Comic("FirstScene").Scene("FirstScene", "objects:\n  - name: A\n");
//
//   support_test::RunOptions run;
//   run.comic = comic.root();  run.frames = 10;  run.dt = 0.1;
//   run.watch = {"A:activeSelf", "FolioCore.targetStep"};
//   run.input = "3 key down space\n";                // written to a temporary script file
//   auto result = support_test::RunFolio(run);        // folio run DIR --headless --dt .. --frames .. --data-dir
//                                                    //   <temp> --trace <temp> --watch .. [--input ..]
//   EXPECT_EQ(result.exitCode, 0) << result.err;
//   EXPECT_EQ(result.Value(10, "A:activeSelf"), true);   // the watched value after frame 10
//
// Every run is headless (SDL_VIDEODRIVER=offscreen, SDL_AUDIODRIVER=dummy), with its own data directory
// (run.dataDir, a fresh temporary one unless set) and a fixed frame time.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace support_test {

// A fresh directory under the system temporary folder.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

// Writes `text` to `file`, creating its folders.
void WriteFile(const std::filesystem::path& file, const std::string& text);
std::string ReadFile(const std::filesystem::path& file);

// A black PNG of any size, one bit a pixel and stored uncompressed: small enough to write for sizes
// a test needs just past a limit, without an image library.
std::string BlackPng(int width, int height);

// A comic under tests/fixtures/NAME.
std::filesystem::path Fixture(const std::string& name);

// Builds a comic folder file by file.
class ComicWriter {
public:
    explicit ComicWriter(std::filesystem::path root) : root_(std::move(root)) {}
    const std::filesystem::path& root() const { return root_; }
    // comic.yaml with this first scene; `extra` is appended as more comic.yaml lines.
    ComicWriter& Comic(const std::string& firstScene, const std::string& extra = "");
    ComicWriter& Scene(const std::string& name, const std::string& yaml);      // scenes/NAME.yaml
    ComicWriter& Template(const std::string& name, const std::string& yaml);   // templates/NAME.yaml
    ComicWriter& File(const std::string& relative, const std::string& text);   // anything else

private:
    std::filesystem::path root_;
};

struct RunOptions {
    std::filesystem::path comic;        // required
    long frames = 1;
    double dt = 0.1;
    std::vector<std::string> watch;
    std::string input;                  // input script text; empty: no --input
    std::string scene;                  // --scene when set
    std::string screen;                 // --screen WxH when set
    std::string device;                 // --device when set
    std::filesystem::path dataDir;      // --data-dir; a fresh temporary one when empty
    std::vector<std::string> screenshots;  // "N:FILE.png"
    std::vector<std::string> extraArgs;    // appended last
    // Called at each scripted `pause` (the input script's `N pause`) with its frame, while the run waits:
    // the test may change the comic's files; the run goes on when it returns.
    std::function<void(long frame)> onPause;
};

struct RunResult {
    int exitCode = -1;
    std::string out;  // stdout
    std::string err;  // stderr
    long peakRssKb = 0;  // the run's peak resident memory
    nlohmann::json header;               // the trace's first line (null when there was no trace)
    std::vector<nlohmann::json> frames;  // one per traced frame, in order

    // The trace line of frame N (1 = the first frame), or null.
    const nlohmann::json& Frame(long n) const;
    // The watched value SPEC after frame N, or null (also when the frame or spec is absent).
    nlohmann::json Value(long frame, const std::string& spec) const;
};

// `folio run` with the options above.
RunResult RunFolio(const RunOptions& options);
// The executable with exactly these arguments (after argv[0]); nothing added. The trace is not read.
// `environment` changes the run's environment: "NAME=VALUE" sets a variable, "NAME" alone removes it
// (SDL_VIDEODRIVER included: by default it is offscreen).
RunResult RunFolioArgs(const std::vector<std::string>& args, const std::vector<std::string>& environment = {},
                       const std::function<void(long frame)>& onPause = {});
// Reads a JSON Lines trace file into result.header / result.frames.
void ReadTrace(const std::filesystem::path& file, RunResult& result);

// Starts the executable with these arguments (after argv[0]) and returns at once, its output thrown away:
// for tests that signal or watch a run in progress. Its TMPDIR is `tmpDir`, its drivers headless; PATH and
// HOME are passed on. The caller waits for it.
pid_t StartFolio(const std::vector<std::string>& args, const std::filesystem::path& tmpDir);

// How often `part` stands in `text` (overlapping ones counted), for messages that must come once.
size_t Occurrences(const std::string& text, const std::string& part);

}  // namespace support_test
