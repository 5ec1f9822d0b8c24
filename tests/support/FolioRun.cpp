/*
 * Supplies what tests need to run the program as a separate process: scratch directories, small
 * input files and the launch itself. RunFolio turns its options into arguments, RunFolioArgs
 * starts the process, waits for it and gathers output, exit code and peak memory, and ReadTrace
 * then adds the frames the run recorded. StartFolio instead returns at once and leaves the process
 * to its caller. Temporary directories vanish with their TempDir, so results are read into memory
 * before the functions return.
 */
#include "FolioRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cerrno>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace support_test {
namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = fs::temp_directory_path() /
                     ("folio-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                      std::to_string(rd() % 1000000));
        std::error_code ec;
        // The call is true only if it made the directory itself. A name that already exists leads
        // to another attempt, so two tests never share one.
        if (fs::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
    // With an error code a failed removal is ignored; an exception must not leave a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void WriteFile(const fs::path& file, const std::string& text) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {
uint32_t Crc32(const std::string& bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        c ^= b;
        // Works bit by bit from the low end: 0u - (c & 1u) is all ones when the lowest bit is set
        // and zero otherwise, so the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}
std::string Be32(uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}
// The length counts the data alone, while the checksum covers the type and the data.
std::string Chunk(const std::string& type, const std::string& data) {
    return Be32(static_cast<uint32_t>(data.size())) + type + data + Be32(Crc32(type + data));
}
}  // namespace

std::string BlackPng(int width, int height) {
    // Each row: filter byte 0, then one bit a pixel.
    const size_t row = 1 + (static_cast<size_t>(width) + 7) / 8;
    // A width of 10 takes 1 + 17 / 8 = 3 bytes a row. Zero is both the filter type "none" and
    // black, so the whole picture is zero bytes.
    const std::string raw(row * static_cast<size_t>(height), '\0');
    // zlib stream of stored deflate blocks.
    std::string z = "\x78\x01";
    // A stored block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465. The
    // test for at == 0 writes one empty block when there is no data.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        // The first byte marks the last block; the length follows low byte first, then its
        // complement. A last block of 3 bytes begins 01 03 00 FC FF.
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        if (last) break;
    }
    // Adler-32 closes the zlib stream. It is taken over the raw rows, not the block headers, and
    // stored high byte first.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    z += Be32((b << 16) | a);
    const std::string header = Be32(static_cast<uint32_t>(width)) + Be32(static_cast<uint32_t>(height)) +
                               std::string("\x01\x00\x00\x00\x00", 5);  // 1-bit grey, no interlace
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", z) + Chunk("IEND", "");
}

fs::path Fixture(const std::string& name) { return fs::path(FOLIO_FIXTURES) / name; }

// The extra text is appended as it stands, so it has to be whole lines of YAML at the top level.
ComicWriter& ComicWriter::Comic(const std::string& firstScene, const std::string& extra) {
    WriteFile(root_ / "comic.yaml", "title: Test Comic\nfirstScene: " + firstScene +
                                        "\norganization: InkwellTest\napplication: FolioTest\n" + extra);
    return *this;
}
ComicWriter& ComicWriter::Scene(const std::string& name, const std::string& yaml) {
    WriteFile(root_ / "scenes" / (name + ".yaml"), yaml);
    return *this;
}
ComicWriter& ComicWriter::Template(const std::string& name, const std::string& yaml) {
    WriteFile(root_ / "templates" / (name + ".yaml"), yaml);
    return *this;
}
ComicWriter& ComicWriter::File(const std::string& relative, const std::string& text) {
    WriteFile(root_ / relative, text);
    return *this;
}

// Gives the first match, or a static null value when there is none, so the reference is valid
// either way. Lines that did not parse are no objects and are passed over.
const nlohmann::json& RunResult::Frame(long n) const {
    static const nlohmann::json none;
    for (auto& f : frames)
        if (f.is_object() && f.value("frame", -1L) == n) return f;
    return none;
}

// Null stands for a missing frame, a missing value and a value recorded as null alike.
nlohmann::json RunResult::Value(long frame, const std::string& spec) const {
    const nlohmann::json& f = Frame(frame);
    if (!f.is_object() || !f.contains("values") || !f["values"].contains(spec)) return nullptr;
    return f["values"][spec];
}

void ReadTrace(const fs::path& file, RunResult& result) {
    std::ifstream in(file);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // Parsing without exceptions turns a broken line into a discarded value, which is still
        // stored in its place.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (first)
            result.header = j;
        else
            result.frames.push_back(j);
        first = false;
    }
}

RunResult RunFolioArgs(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                       const std::function<void(long frame)>& onPause) {
    TempDir io;
    const fs::path outFile = io / "stdout", errFile = io / "stderr";
    std::vector<std::string> argvStore{FOLIO_EXE};
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into argvStore, which must not change from here until the process has been
    // started. The same holds for envStore below.
    for (auto& a : argvStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        if (kv.rfind("SDL_VIDEODRIVER=", 0) == 0 || kv.rfind("SDL_AUDIODRIVER=", 0) == 0) continue;
        envStore.push_back(kv);
    }
    envStore.push_back("SDL_VIDEODRIVER=offscreen");
    envStore.push_back("SDL_AUDIODRIVER=dummy");
    // "NAME=value" replaces a variable and a bare "NAME" removes it. Comparing with the "="
    // attached keeps "FOO" from also removing "FOOBAR".
    for (const std::string& change : environment) {
        const std::string name = change.substr(0, change.find('='));
        std::erase_if(envStore, [&](const std::string& kv) { return kv.rfind(name + "=", 0) == 0; });
        if (change.find('=') != std::string::npos) envStore.push_back(change);
    }
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    // With onPause, the run's standard input and output are pipes: each pause line it prints is answered
    // with a line once the test's callback has returned.
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
    // Close-on-exec keeps the parent's pipe ends out of the child; the copies made below as its
    // descriptors 0 and 1 stay open.
    if (onPause && (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0)) {
        RunResult failed;
        failed.err = "cannot make pipes";
        return failed;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (onPause) {
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // Errors go to a file in both modes, so they cannot fill a pipe that nobody is reading.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    RunResult result;
    const int rc = posix_spawn(&pid, FOLIO_EXE, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its copies of the child's ends. While it held the writing end, the
    // read loop below would never see the end of the output.
    if (onPause) {
        ::close(toChild[0]);
        ::close(fromChild[1]);
    }
    if (rc != 0) {
        result.err = "cannot start " + std::string(FOLIO_EXE);
        if (onPause) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
        }
        return result;
    }
    if (onPause) {
        const std::string mark = "folio: paused before frame ";
        std::string pending;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fromChild[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            pending.append(buffer, static_cast<size_t>(n));
            // A read may end in the middle of a line or bring several, so only complete lines are
            // taken and the rest waits in pending.
            for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                result.out += line + "\n";
                if (line.rfind(mark, 0) == 0) {
                    onPause(std::atol(line.c_str() + mark.size()));
                    const char go = '\n';
                    if (::write(toChild[1], &go, 1) != 1) break;
                }
            }
        }
        result.out += pending;
        ::close(toChild[1]);
        ::close(fromChild[0]);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 is used because it also returns this one child's resource usage; a wait broken by a
    // signal is repeated.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.peakRssKb = usage.ru_maxrss;
    // Death by a signal is reported as in a shell, so signal 11 gives 139.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (!onPause) result.out = ReadFile(outFile);
    result.err = ReadFile(errFile);
    return result;
}

RunResult RunFolio(const RunOptions& o) {
    TempDir tmp;
    const fs::path trace = tmp / "trace.jsonl";
    std::vector<std::string> args{"run", o.comic.string(), "--headless", "--frames", std::to_string(o.frames)};
    std::ostringstream dt;
    // Seventeen significant digits bring a double back exactly, so the run steps by the very value
    // the test gave.
    dt.precision(17);
    dt << o.dt;
    args.insert(args.end(), {"--dt", dt.str()});
    args.insert(args.end(), {"--data-dir", o.dataDir.empty() ? (tmp / "data").string() : o.dataDir.string()});
    args.insert(args.end(), {"--trace", trace.string()});
    for (auto& w : o.watch) args.insert(args.end(), {"--watch", w});
    if (!o.input.empty()) {
        WriteFile(tmp / "input.txt", o.input);
        args.insert(args.end(), {"--input", (tmp / "input.txt").string()});
    }
    if (!o.scene.empty()) args.insert(args.end(), {"--scene", o.scene});
    if (!o.screen.empty()) args.insert(args.end(), {"--screen", o.screen});
    if (!o.device.empty()) args.insert(args.end(), {"--device", o.device});
    for (auto& s : o.screenshots) args.insert(args.end(), {"--screenshot", s});
    args.insert(args.end(), o.extraArgs.begin(), o.extraArgs.end());
    RunResult result = RunFolioArgs(args, {}, o.onPause);
    // The trace lies in tmp, so it is read after the process has ended and before tmp is removed
    // on return.
    ReadTrace(trace, result);
    return result;
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search moves on by one character, so overlapping matches count: "aa" occurs twice in
    // "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Does not wait: the caller has to end and reap the process. A result of 0 means that it did not
// start, and must not be passed to kill, where 0 means the caller's own process group.
pid_t StartFolio(const std::vector<std::string>& args, const std::filesystem::path& tmpDir) {
    std::vector<std::string> argStore = {FOLIO_EXE};
    argStore.insert(argStore.end(), args.begin(), args.end());
    // The environment is built from nothing, with just PATH and HOME carried over, and TMPDIR
    // points the program's temporary files at the given directory.
    std::vector<std::string> envStore = {"TMPDIR=" + tmpDir.string(), "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    for (const char* name : {"PATH", "HOME"})
        if (const char* value = getenv(name)) envStore.push_back(std::string(name) + "=" + value);
    std::vector<char*> argv, envp;
    for (auto& a : argStore) argv.push_back(a.data());
    for (auto& e : envStore) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, FOLIO_EXE, &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace support_test
