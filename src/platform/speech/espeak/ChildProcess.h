#pragma once
// A program run as a process of our own with its standard input, output and error on pipes: no shell,
// an argument vector we build, nothing of the reader's text on its command line. It never outlives us:
// Kill() ends and reaps it, the destructor does the same, and the kernel ends it if we die first
// (PR_SET_PDEATHSIG). Started and polled on one thread, the one that started it.
#include <sys/types.h>

#include <cstddef>

#include <string>
#include <vector>

namespace platform {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess() { Kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs `program` (a full path) with `args` (argv[1..]). False with `error` when it cannot be
    // started (the pipes, the fork, or the program itself, which the child reports before it runs).
    bool Start(const std::string& program, const std::vector<std::string>& args, std::string& error);

    // Writes to its standard input without waiting: what was taken, or -1 with errno (EAGAIN: full now;
    // EPIPE: it stopped reading).
    ssize_t WriteIn(const void* data, size_t n);
    // The pipes, non-blocking; -1 once closed.
    int in() const { return in_; }
    int out() const { return out_; }
    int err() const { return err_; }
    void CloseIn();
    void CloseOut();
    void CloseErr();

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }
    // Reaps it if it has ended, without waiting: true with its exit status (as waitpid gives it) then.
    bool Reap(int& status);
    // Waits for it to end by itself and reaps it.
    int Wait();
    // Ends it now (SIGKILL), reaps it and closes the pipes. Nothing is left of it when this returns.
    void Kill();

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
};

// The full path of `name` on `searchPath` (colon-separated folders, as PATH), or empty when none of them
// holds an executable of that name.
std::string FindProgram(const std::string& name, const std::string& searchPath);

}  // namespace platform
