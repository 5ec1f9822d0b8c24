#include "platform/speech/espeak/ChildProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace platform {
namespace {

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool MakePipe(int fds[2]) { return ::pipe2(fds, O_CLOEXEC) == 0; }

// Only what is safe between fork and exec: system calls, no allocation, no locks.
[[noreturn]] void RunChild(pid_t parent, int in, int out, int err, int report, const char* program, char* const* argv) {
    // The kernel ends it when we go, however we go; and if we went before this line, it ends itself.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    // What we ignore or block (SIGPIPE, SIGXFSZ, the signals SDL watches) must not carry over.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGTERM, SIGHUP}) ::signal(sig, SIG_DFL);
    if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
        const int e = errno;
        (void)!::write(report, &e, sizeof e);
        ::_exit(127);
    }
    // Nothing else of ours reaches the program (the window's, the audio device's, a save being written).
    // The report pipe stays for the failure below (it closes on exec by itself).
    const unsigned r = static_cast<unsigned>(report);
    const bool closed = (r <= 3 || ::syscall(SYS_close_range, 3u, r - 1, 0u) == 0) &&
                        ::syscall(SYS_close_range, r + 1, ~0u, 0u) == 0;
    if (!closed)
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != report) ::close(fd);
    ::execv(program, argv);
    const int e = errno;
    (void)!::write(report, &e, sizeof e);
    ::_exit(127);
}

}  // namespace

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args, std::string& error) {
    Kill();
    // Everything the child needs is made before the fork.
    std::vector<std::string> owned;
    owned.reserve(args.size() + 1);
    owned.push_back(program);
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);

    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1}, report[2] = {-1, -1};
    const auto closeAll = [&] {
        for (int* p : {in, out, err, report}) {
            CloseFd(p[0]);
            CloseFd(p[1]);
        }
    };
    // Its input is a socket rather than a pipe: a write after it has gone is an error we read (EPIPE),
    // never a SIGPIPE that would end the reader.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0 || !MakePipe(out) || !MakePipe(err) ||
        !MakePipe(report)) {
        error = std::string("cannot make pipes: ") + std::strerror(errno);
        closeAll();
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::string("cannot start a process: ") + std::strerror(errno);
        closeAll();
        return false;
    }
    if (pid == 0) RunChild(parent, in[0], out[1], err[1], report[1], owned[0].c_str(), argv.data());

    CloseFd(in[0]);
    CloseFd(out[1]);
    CloseFd(err[1]);
    CloseFd(report[1]);
    // The report pipe closes on exec: nothing read means the program runs; an errno means it could not.
    int childErrno = 0;
    ssize_t got;
    do got = ::read(report[0], &childErrno, sizeof childErrno);
    while (got < 0 && errno == EINTR);
    CloseFd(report[0]);
    pid_ = pid;
    in_ = in[1];
    out_ = out[0];
    err_ = err[0];
    if (got == static_cast<ssize_t>(sizeof childErrno)) {
        error = program + ": " + std::strerror(childErrno);
        Kill();
        return false;
    }
    for (int fd : {in_, out_, err_}) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return true;
}

ssize_t ChildProcess::WriteIn(const void* data, size_t n) {
    if (in_ < 0) {
        errno = EPIPE;
        return -1;
    }
    return ::send(in_, data, n, MSG_NOSIGNAL | MSG_DONTWAIT);
}

void ChildProcess::CloseIn() { CloseFd(in_); }
void ChildProcess::CloseOut() { CloseFd(out_); }
void ChildProcess::CloseErr() { CloseFd(err_); }

bool ChildProcess::Reap(int& status) {
    if (pid_ <= 0) return false;
    pid_t r;
    do r = ::waitpid(pid_, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    pid_ = -1;  // reaped, or not ours to reap any more (ECHILD)
    return true;
}

int ChildProcess::Wait() {
    int status = 0;
    if (pid_ <= 0) return status;
    pid_t r;
    do r = ::waitpid(pid_, &status, 0);
    while (r < 0 && errno == EINTR);
    pid_ = -1;
    return status;
}

void ChildProcess::Kill() {
    CloseIn();
    CloseOut();
    CloseErr();
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    Wait();
}

std::string FindProgram(const std::string& name, const std::string& searchPath) {
    if (name.empty() || name.find('/') != std::string::npos) return {};
    size_t from = 0;
    while (from <= searchPath.size()) {
        size_t to = searchPath.find(':', from);
        if (to == std::string::npos) to = searchPath.size();
        const std::string folder = searchPath.substr(from, to - from);
        from = to + 1;
        if (folder.empty() || folder[0] != '/') continue;  // only absolute folders: never the working one
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

}  // namespace platform
