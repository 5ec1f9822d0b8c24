#pragma once
// The `ffmpeg` program as a separate process: none of its codecs is linked into Folio. It is started
// with posix_spawn from a fixed argument vector (no shell; numbers are the only values that vary), gets
// its data through descriptors it inherits (3, 4, ...: raw frames and sound through pipes, files we open),
// and is killed and reaped when the work is cancelled, so it never outlives the command.
#include <sys/types.h>

#include <csignal>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace cli {

class FfmpegProcess {
public:
    // The program on PATH, or empty (how to install it is then the caller's message).
    static std::string Find();
    static constexpr const char* kInstallHint =
        "install it with `sudo apt-get install ffmpeg` (Debian, Ubuntu), `sudo dnf install ffmpeg` (Fedora) or "
        "`brew install ffmpeg` (macOS), or put an ffmpeg from https://ffmpeg.org on PATH";

    // One descriptor the child inherits: a pipe we write into (`pipe`), or a file we opened (`fd`).
    struct Input {
        bool pipe = true;
        int fd = -1;  // a file's descriptor, for `pipe` false
    };

    FfmpegProcess() = default;
    ~FfmpegProcess();
    FfmpegProcess(const FfmpegProcess&) = delete;
    FfmpegProcess& operator=(const FfmpegProcess&) = delete;

    // Starts `program` with `args` (argv[1...]); descriptor 3 + i of the child is inputs[i]. Its standard
    // input and output are /dev/null, its messages go to `logFile`. False with `error` when it cannot start.
    bool Start(const std::string& program, const std::vector<std::string>& args, const std::vector<Input>& inputs,
               const std::string& logFile, std::string& error);

    // Queues bytes for the pipe of input `index`, then writes what the pipes take without waiting; once
    // more than `maxQueued` bytes wait in all, waits (on every pipe at once, so ffmpeg is never starved of
    // one input while we wait on another) until they are under it. False once ffmpeg has gone away.
    bool Write(size_t index, const uint8_t* data, size_t bytes, size_t maxQueued);
    // Everything queued written and every pipe closed: ffmpeg sees the end of its inputs.
    bool CloseInputs();
    // Waits for the process to end; true when it exited with status 0.
    bool Wait();
    // Ends it at once (SIGKILL) and reaps it.
    void Kill();
    bool running() const { return pid_ > 0; }
    // The last lines of what ffmpeg said, for an error message.
    std::string LogTail() const;
    // When set and non-zero (a signal arrived), waiting on the pipes gives up: Write returns false.
    const volatile std::sig_atomic_t* cancel = nullptr;

private:
    struct Pipe {
        int fd = -1;
        std::deque<std::vector<uint8_t>> queued;
        size_t offset = 0;  // into queued.front()
    };
    bool Pump(size_t maxQueued);
    size_t Queued() const;
    void ClosePipes();

    pid_t pid_ = -1;
    std::vector<Pipe> pipes_;  // one per input; fd -1 for the files
    std::string logFile_;
    bool broken_ = false;
};

}  // namespace cli
