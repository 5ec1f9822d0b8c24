/*
 * Checks that a write the system refuses reaches the caller as a false return plus an error naming
 * the path and the system's reason. Refusals come from real sources: the /dev/full device, a
 * lowered file size limit and a missing folder. Both ways of writing are covered: Open, Write and
 * Close on an object, and the static WriteWhole, which also has to remove a file it could not
 * finish.
 */
#include "platform/system/OutputFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDir.h"

using platform::OutputFile;
using platform::system_test::TempDir;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes past `bytes` fail in this process (EFBIG, as a full disk refuses them) while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Going over the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored, the write returns EFBIG instead and the test can go on.
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    struct rlimit old_ {};
    void (*handler_)(int) = nullptr;
};

}  // namespace

TEST(OutputFileTest, AFullDeviceFailsTheWriteAndNamesTheFile) {
    OutputFile out;
    ASSERT_TRUE(out.Open("/dev/full")) << out.error();
    EXPECT_FALSE(out.Write("a line\n"));
    // The device refuses this write as well, and the error checked at the end must still be the
    // plain message, with nothing added by the second write or by Close.
    EXPECT_FALSE(out.Write("later lines are refused too\n"));
    EXPECT_FALSE(out.Close());
    EXPECT_EQ(out.error(), "/dev/full: No space left on device");
}

TEST(OutputFileTest, WritesThatFitAreAllKept) {
    TempDir dir;
    OutputFile out;
    ASSERT_TRUE(out.Open(dir / "trace.jsonl"));
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(out.Write("line " + std::to_string(i) + "\n"));
    ASSERT_TRUE(out.Close()) << out.error();
    EXPECT_TRUE(out.error().empty());
    const std::string text = Slurp(dir / "trace.jsonl");
    EXPECT_EQ(text.substr(0, 7), "line 0\n");
    EXPECT_EQ(text.substr(text.size() - 9), "line 999\n");
}

TEST(OutputFileTest, AWholeFileCutShortIsRemovedButADeviceIsLeftAlone) {
    TempDir dir;
    const std::string big(64 * 1024, 'x');
    std::string error;
    {
        // The 64 KiB content meets a 16 KiB limit, so the write fails partway. The inner block
        // lifts the limit before the later WriteWhole of the same content, which must succeed.
        FileSizeLimit limit(16 * 1024);
        EXPECT_FALSE(OutputFile::WriteWhole(dir / "shot.png", big, error));
    }
    EXPECT_NE(error.find(dir / "shot.png"), std::string::npos) << error;
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png")) << "no cut picture is left to look whole";

    EXPECT_FALSE(OutputFile::WriteWhole("/dev/full", big, error));
    EXPECT_EQ(error, "/dev/full: No space left on device");
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));

    ASSERT_TRUE(OutputFile::WriteWhole(dir / "shot.png", big, error)) << error;
    EXPECT_EQ(Slurp(dir / "shot.png"), big);
}

TEST(OutputFileTest, AFileThatCannotBeCreatedFailsAtOpen) {
    TempDir dir;
    OutputFile out;
    EXPECT_FALSE(out.Open(dir / "no/such/folder/trace.jsonl"));
    EXPECT_FALSE(out.isOpen());
    EXPECT_EQ(out.error(), (dir / "no/such/folder/trace.jsonl") + ": No such file or directory");
}
