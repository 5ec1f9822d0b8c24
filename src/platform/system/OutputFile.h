#pragma once
// A file the program writes for its user (a trace, a recording, a picture), every write and the close
// checked: a full disk, a file-size limit or a device that takes nothing is an error with the file's name,
// never a short file and a success.
//
//   OutputFile out;
//   if (!out.Open(path)) fail(out.error());
//   out.Write(line);                       // false from the first failure on; later writes do nothing
//   if (!out.Close()) fail(out.error());   // "PATH: No space left on device"
#include <string>
#include <string_view>

namespace platform {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates the file. False (see error()) when it cannot be opened for writing.
    bool Open(const std::string& path);
    // Appends all of `bytes`, riding out short writes and interrupts.
    bool Write(std::string_view bytes);
    // Moves the file position (a file format that rewrites its header). False on a file that cannot seek.
    bool Seek(long long offset, int whence);
    long long Tell() const;
    long long Length() const;
    // Closes the file: false when it, or any write before it, failed.
    bool Close();

    bool isOpen() const { return fd_ >= 0; }
    bool ok() const { return error_.empty(); }
    // "PATH: what went wrong" for the first failure; empty while all is well.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // Writes `contents` as the whole file. On failure a regular file that was cut short is removed (a
    // picture that ends midway would look like one); a device or a pipe is left alone.
    static bool WriteWhole(const std::string& path, std::string_view contents, std::string& error);

private:
    void Fail(int err);

    int fd_ = -1;
    std::string path_;
    std::string error_;
};

}  // namespace platform
