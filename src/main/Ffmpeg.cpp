#include "main/Ffmpeg.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace cli {
namespace {

// Our ends of the pipes and the files we hand on sit above the child's numbers (3, 4, ...), so that
// moving one into place never lands on a descriptor that is still to be moved.
constexpr int kHighFd = 64;

int Raise(int fd) {
    if (fd < 0 || fd >= kHighFd) return fd;
    const int high = fcntl(fd, F_DUPFD_CLOEXEC, kHighFd);
    close(fd);
    return high;
}

}  // namespace

std::string FfmpegProcess::Find() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/ffmpeg";
            struct stat st {};
            if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

FfmpegProcess::~FfmpegProcess() {
    if (running()) Kill();
    ClosePipes();
}

bool FfmpegProcess::Start(const std::string& program, const std::vector<std::string>& args,
                          const std::vector<Input>& inputs, const std::string& logFile, std::string& error) {
    logFile_ = logFile;
    broken_ = false;
    pipes_.assign(inputs.size(), Pipe{});
    std::vector<int> childEnds(inputs.size(), -1);
    const auto fail = [&](const std::string& why) {
        for (int fd : childEnds)
            if (fd >= 0) close(fd);
        ClosePipes();
        error = why;
        return false;
    };
    for (size_t i = 0; i < inputs.size(); ++i) {
        if (!inputs[i].pipe) {
            childEnds[i] = Raise(fcntl(inputs[i].fd, F_DUPFD_CLOEXEC, kHighFd));
            if (childEnds[i] < 0) return fail(std::string("cannot hand a file to ffmpeg: ") + std::strerror(errno));
            continue;
        }
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return fail(std::string("cannot make a pipe: ") + std::strerror(errno));
        childEnds[i] = Raise(ends[0]);
        pipes_[i].fd = Raise(ends[1]);
        if (childEnds[i] < 0 || pipes_[i].fd < 0) return fail("cannot make a pipe");
        // Ours never blocks: the writer waits with poll on every pipe at once.
        fcntl(pipes_[i].fd, F_SETFL, fcntl(pipes_[i].fd, F_GETFL) | O_NONBLOCK);
        // Whole frames in flight make fewer wake-ups; the kernel may refuse, which only costs speed.
        fcntl(pipes_[i].fd, F_SETPIPE_SZ, 1 << 20);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    for (size_t i = 0; i < childEnds.size(); ++i)
        posix_spawn_file_actions_adddup2(&actions, childEnds[i], 3 + static_cast<int>(i));
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group: a Ctrl-C at the terminal reaches Folio, which ends ffmpeg itself (ffmpeg
    // would otherwise close a half-written file as if it were whole). Default signal handling and an
    // empty mask, whatever Folio has set for itself (it ignores SIGPIPE while it writes into the pipes).
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &empty);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::vector<std::string> store;
    store.reserve(args.size() + 1);
    store.push_back(program);
    for (const std::string& a : args) store.push_back(a);
    std::vector<char*> argv;
    for (std::string& a : store) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0) return fail(program + " cannot be started: " + std::strerror(spawned));
    pid_ = pid;
    for (int& fd : childEnds) {
        close(fd);
        fd = -1;
    }
    return true;
}

size_t FfmpegProcess::Queued() const {
    size_t n = 0;
    for (const Pipe& p : pipes_)
        for (size_t i = 0; i < p.queued.size(); ++i) n += p.queued[i].size() - (i == 0 ? p.offset : 0);
    return n;
}

bool FfmpegProcess::Write(size_t index, const uint8_t* data, size_t bytes, size_t maxQueued) {
    if (broken_ || index >= pipes_.size() || pipes_[index].fd < 0) return false;
    if (bytes > 0) pipes_[index].queued.emplace_back(data, data + bytes);
    return Pump(maxQueued);
}

bool FfmpegProcess::Pump(size_t maxQueued) {
    for (;;) {
        // Write whatever each pipe takes now.
        for (Pipe& p : pipes_) {
            while (p.fd >= 0 && !p.queued.empty()) {
                const std::vector<uint8_t>& front = p.queued.front();
                const ssize_t n = ::write(p.fd, front.data() + p.offset, front.size() - p.offset);
                if (n < 0) {
                    if (errno == EINTR) continue;
                    if (errno == EAGAIN) break;
                    broken_ = true;  // EPIPE: ffmpeg closed its end (it failed, see its log)
                    return false;
                }
                p.offset += static_cast<size_t>(n);
                if (p.offset == front.size()) {
                    p.queued.pop_front();
                    p.offset = 0;
                }
            }
        }
        if (Queued() <= maxQueued) return true;
        if (cancel && *cancel) return false;
        std::vector<pollfd> waits;
        for (const Pipe& p : pipes_)
            if (p.fd >= 0 && !p.queued.empty()) waits.push_back({p.fd, POLLOUT, 0});
        // A short timeout: a signal, or an ffmpeg that died without closing (it cannot), is noticed soon.
        const int ready = poll(waits.data(), waits.size(), 200);
        if (ready < 0 && errno != EINTR) {
            broken_ = true;
            return false;
        }
        for (const pollfd& w : waits)
            if (w.revents & (POLLERR | POLLHUP)) {
                broken_ = true;
                return false;
            }
        if (ready == 0 && pid_ > 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                broken_ = true;
                return false;
            }
        }
    }
}

void FfmpegProcess::ClosePipes() {
    for (Pipe& p : pipes_) {
        if (p.fd >= 0) close(p.fd);
        p.fd = -1;
        p.queued.clear();
        p.offset = 0;
    }
}

bool FfmpegProcess::CloseInputs() {
    const bool written = !broken_ && Pump(0);
    ClosePipes();
    return written;
}

bool FfmpegProcess::Wait() {
    ClosePipes();
    if (pid_ <= 0) return false;
    int status = 0;
    pid_t got;
    while ((got = waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void FfmpegProcess::Kill() {
    ClosePipes();
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

std::string FfmpegProcess::LogTail() const {
    std::ifstream in(logFile_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    std::string tail;
    for (size_t i = lines.size() > 4 ? lines.size() - 4 : 0; i < lines.size(); ++i)
        tail += (tail.empty() ? "" : "\n  ") + lines[i];
    return tail;
}

}  // namespace cli
