#include "platform/system/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

void OutputFile::Fail(int err) {
    if (error_.empty()) error_ = path_ + ": " + std::strerror(err);
}

bool OutputFile::Open(const std::string& path) {
    if (fd_ >= 0) Close();
    path_ = path;
    error_.clear();
    if (path.empty()) {
        error_ = "no file named";
        return false;
    }
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd_ < 0) {
        Fail(errno);
        return false;
    }
    return true;
}

bool OutputFile::Write(std::string_view bytes) {
    if (fd_ < 0 || !ok()) {
        if (ok()) error_ = path_ + ": not open";
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
            return false;
        }
        // A write of nothing makes no progress: the device takes no more.
        if (n == 0) {
            Fail(ENOSPC);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool OutputFile::Seek(long long offset, int whence) {
    if (fd_ < 0) return false;
    return ::lseek(fd_, static_cast<off_t>(offset), whence) >= 0;
}

long long OutputFile::Tell() const { return fd_ < 0 ? -1 : static_cast<long long>(::lseek(fd_, 0, SEEK_CUR)); }

long long OutputFile::Length() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

bool OutputFile::Close() {
    if (fd_ < 0) return ok();
    // Some file systems (network ones, quotas) report a failed write only when the file is closed.
    if (::close(fd_) != 0 && errno != EINTR) Fail(errno);
    fd_ = -1;
    return ok();
}

bool OutputFile::WriteWhole(const std::string& path, std::string_view contents, std::string& error) {
    OutputFile out;
    if (!out.Open(path)) {
        error = out.error();
        return false;
    }
    struct stat written {};
    const bool regular = ::fstat(out.fd_, &written) == 0 && S_ISREG(written.st_mode);
    out.Write(contents);
    if (out.Close()) return true;
    error = out.error();
    // Only the very file that was written goes: not a link to it, not what took its name since.
    struct stat now {};
    if (regular && ::lstat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == written.st_dev &&
        now.st_ino == written.st_ino)
        ::unlink(path.c_str());
    return false;
}

}  // namespace platform
