/*
 * Runs Files against a real temporary folder: whole-file reads with a limit, writes that replace a
 * file completely or not at all, cleanup of old temporaries, and the choice and checking of a data
 * folder. The fixture gives each test its own folder and collects log lines, so a test can check
 * both what is left on disk and how often a failure was logged. Tests that change process-wide
 * state, such as the environment, the working directory, the data directory or the file size
 * limit, put it back before they end.
 */
#include "platform/system/Files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "TempDir.h"
#include "platform/base/Log.h"

using namespace platform;
using platform::system_test::TempDir;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test goes on to build paths from an
        // empty folder name.
        ASSERT_FALSE(dir.path().empty());
        Log::SetObserver([this](Log::Level, const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override { Log::SetObserver(nullptr); }

    // Names directly inside the folder, sorted because directory iteration has no fixed order.
    // Comparing the whole list also catches a leftover temporary file, whatever its name.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    std::vector<std::string> logged;
};

TEST_F(FilesTest, WriteThenReadGivesTheSameBytes) {
    const std::string path = dir / "save.txt";
    // The length is given because a plain C string would end at the embedded zero: 17 characters
    // stand before it, the zero is the 18th, and 12 follow, 30 in all.
    const std::string bytes("line one\nline two\0with a zero\n", 30);
    ASSERT_TRUE(Files::WriteFileAtomic(path, bytes));
    EXPECT_EQ(Files::ReadFile(path), bytes);
    // Replacing 30 bytes with 7 shows that no tail of the longer contents remains.
    ASSERT_TRUE(Files::WriteFileAtomic(path, "shorter"));
    EXPECT_EQ(Files::ReadFile(path), "shorter");
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.txt"});  // no temporary file left behind
}

TEST_F(FilesTest, ReadingWhatIsNotAFileGivesNothing) {
    EXPECT_EQ(Files::ReadFile(dir / "missing.txt"), std::nullopt);
    EXPECT_EQ(Files::ReadFile(dir.path()), std::nullopt);
    EXPECT_EQ(Files::ReadFile(""), std::nullopt);
    // A FIFO with no writer would block a plain open for ever.
    const std::string fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string why;
    EXPECT_EQ(Files::ReadFile(fifo, Files::kNoLimit, &why), std::nullopt);
    EXPECT_EQ(why, Files::kNotARegularFile);
    EXPECT_EQ(Files::ReadFile("/dev/zero", 1024, &why), std::nullopt) << "a device is never read";
}

TEST_F(FilesTest, ReadingStopsAtTheLimit) {
    const std::string path = dir / "data";
    // The unnamed stream closes at the end of this statement, so all 100 bytes are in the file
    // before it is read.
    std::ofstream(path) << std::string(100, 'x');
    EXPECT_EQ(Files::ReadFile(path, 100), std::string(100, 'x'));
    std::string why;
    // The limit is inclusive, and a file one byte over it gives nothing at all, not its first 99
    // bytes.
    EXPECT_EQ(Files::ReadFile(path, 99, &why), std::nullopt);
    EXPECT_EQ(why, Files::kOverTheLimit);
}

TEST_F(FilesTest, StaleTemporariesOfAFileAreRemovedAndNothingElse) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool old, removed;
    };
    // A temporary goes only if its name is the target's name, ".tmp-" and exactly six letters or
    // digits, and it is old. The rows miss by one thing each: too recent, another file's, five
    // characters, seven, a dot among the six, or no suffix at all.
    const Case cases[] = {
        {"save.txt.tmp-Ab3dE9", true, true},
        {"save.txt.tmp-Ab3dE8", false, false},  // perhaps another reader writing now
        {"other.txt.tmp-Ab3dE9", true, false},
        {"save.txt.tmp-Ab3dE", true, false},
        {"save.txt.tmp-Ab3dE9x", true, false},
        {"save.txt.tmp-Ab3d.9", true, false},
        {"save.txt", true, false},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.name) << "x";
        if (c.old) fs::last_write_time(dir / c.name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    // The name and the age both fit here, so being a directory is the one thing that saves it.
    fs::create_directory(dir / "save.txt.tmp-Dir123");
    fs::last_write_time(dir / "save.txt.tmp-Dir123", fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir / "save.txt"), 1);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir / "save.txt.tmp-Dir123"));
}

TEST_F(FilesTest, CreateDirectoryMakesParentsAndAcceptsExisting) {
    const std::string nested = dir / "Saves/deeper";
    EXPECT_FALSE(Files::DirectoryExists(nested));
    EXPECT_TRUE(Files::CreateDirectory(nested));
    EXPECT_TRUE(Files::DirectoryExists(nested));
    EXPECT_TRUE(Files::CreateDirectory(nested));
    EXPECT_FALSE(Files::FileExists(nested));

    std::ofstream(dir / "plain") << "x";
    // A plain file in the way is a failure, unlike an existing directory, and the file must stay.
    EXPECT_FALSE(Files::CreateDirectory(dir / "plain"));
    EXPECT_FALSE(Files::DirectoryExists(dir / "plain"));
    EXPECT_TRUE(Files::FileExists(dir / "plain"));
}

TEST_F(FilesTest, DataDirectoryIsKeptWithoutTrailingSlash) {
    const std::string before = Files::dataDirectory();
    Files::SetDataDirectory(dir.path() + "/");
    EXPECT_EQ(Files::dataDirectory(), dir.path());
    // The data directory is shared by the whole process, so later tests would otherwise keep using
    // this test's folder.
    Files::SetDataDirectory(before);
}

// The data home follows XDG_DATA_HOME on Linux, so the test keeps it inside its own folder.
TEST_F(FilesTest, DefaultDataDirectoryIsTheComicsPrefPath) {
    const std::string before = Files::dataDirectory();
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned; after that, oldXdg only
    // tells whether the variable was set.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    Files::UseDefaultDataDirectory("Inkwell Studio", "Folio Test");
    const std::string got = Files::dataDirectory();
    if (oldXdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    Files::SetDataDirectory(before);
    EXPECT_EQ(got, dir / "Inkwell Studio/Folio Test");
    EXPECT_TRUE(Files::DirectoryExists(got));
}

// XDG_DATA_HOME counts only when it is an absolute path: empty means unset, relative is invalid.
TEST_F(FilesTest, AnEmptyOrRelativeXdgDataHomeMeansTheHomeFoldersLocalShare) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::string expected;
    };
    // The home folder is not created beforehand, so the call has to make every level of the path
    // itself.
    const std::string home = dir / "home", local = home + "/.local/share/Folio Test Org/Folio Test";
    const Case cases[] = {
        {"unset", std::nullopt, local},
        {"empty", "", local},
        {"relative", "relative/share", local},
        {"absolute", dir / "xdg", dir / "xdg/Folio Test Org/Folio Test"},
        {"absolute with a trailing slash", dir / "xdg/", dir / "xdg/Folio Test Org/Folio Test"},
    };
    const std::string before = Files::dataDirectory();
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    // No value removes the variable and an empty string sets it to empty, which keeps the "unset"
    // and "empty" rows different.
    auto put = [](const char* var, const std::optional<std::string>& value) {
        if (value)
            setenv(var, value->c_str(), 1);
        else
            unsetenv(var);
    };
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());  // where a relative value would land
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("HOME", home);
        put("XDG_DATA_HOME", c.xdg);
        Files::UseDefaultDataDirectory("Folio Test Org", "Folio Test");
        const std::string got = Files::dataDirectory();
        // Restored before the checks, so the changed HOME lasts no longer than the call under
        // test.
        put("XDG_DATA_HOME", savedXdg);
        put("HOME", savedHome);
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(Files::DirectoryExists(got));
    }
    std::filesystem::current_path(cwd);
    Files::SetDataDirectory(before);
    // An empty value joined with the names would give a path at the root, and a relative one would
    // land in the working directory, which was this test's folder; neither may exist.
    EXPECT_FALSE(std::filesystem::exists("/Folio Test Org"));
    EXPECT_FALSE(std::filesystem::exists(dir / "relative"));
}

TEST_F(FilesTest, FailedWriteIntoADirectoryOrMissingFolderReportsFalse) {
    std::filesystem::create_directory(dir / "taken");
    std::ofstream(dir / "taken/inside") << "keep";
    struct Case {
        std::string path;
    };
    // The three targets are a folder that is not empty, a file whose parents are missing, and an
    // empty path. Each must log one line, and the writer must not create the missing parents, as
    // the final listing shows.
    for (const Case& c : {Case{dir / "taken"}, Case{dir / "no/such/folder/file.txt"}, Case{""}}) {
        SCOPED_TRACE(c.path);
        logged.clear();
        EXPECT_FALSE(Files::WriteFileAtomic(c.path, "new contents"));
        EXPECT_EQ(logged.size(), 1u);
    }
    EXPECT_TRUE(Files::DirectoryExists(dir / "taken"));
    EXPECT_EQ(Files::ReadFile(dir / "taken/inside"), "keep");
    EXPECT_EQ(Entries(), std::vector<std::string>{"taken"});
}

// A write that fails part way (the file size limit stops it after a few bytes) leaves the old file whole
// and no temporary file beside it. Works as root too, where read-only folders do not stop anyone.
TEST_F(FilesTest, WriteThatFailsPartWayLeavesTheOldFile) {
    const std::string path = dir / "gameSettings.txt";
    const std::string old = "the old settings\n";
    ASSERT_TRUE(Files::WriteFileAtomic(path, old));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, it lets the
    // write fail with an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. Eight bytes
    // stop the 4096-byte write early.
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = Files::WriteFileAtomic(path, std::string(4096, 'n'));
    // Put back before any check, since the limit applies to every file the process writes,
    // including a test report.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(Files::ReadFile(path), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"gameSettings.txt"});
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(FilesTest, WriteIntoReadOnlyFolderLeavesTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    const std::string path = dir / "prefs.json";
    ASSERT_TRUE(Files::WriteFileAtomic(path, "old"));
    // Without write permission on the folder no new entry can be made in it, though the file
    // itself could still be overwritten in place. The false result therefore shows that the write
    // does not fall back to that.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(Files::WriteFileAtomic(path, "new"));
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(Files::ReadFile(path), "old");
}

TEST_F(FilesTest, ADataFolderMustBeAFolderFilesCanBeWrittenIn) {
    std::ofstream(dir / "file") << "x";
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    struct Case {
        std::string path;
        bool usable;
        const char* says;
    };
    // /proc/self is a folder, but not even root can create a file in it, so that row holds for any
    // user. "file/below" fails because its parent is a plain file.
    const Case cases[] = {
        {dir / "file", false, "it is a file, not a folder"},
        {dir / "fifo", false, "it is a FIFO, not a folder"},
        {"/dev/full", false, "it is not a folder"},
        {"/proc/self", false, "nothing can be written in it"},
        {dir / "file/below", false, "cannot be created"},
        {dir / "new/and/deep", true, ""},
        {dir.path(), true, ""},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(Files::PrepareWritableDirectory(c.path, why), c.usable) << c.path << ": " << why;
        // An empty text is found in any string, so the usable rows do not check the message.
        EXPECT_NE(why.find(c.says), std::string::npos) << c.path << ": " << why;
    }
    EXPECT_TRUE(Files::DirectoryExists(dir / "new/and/deep"));
    // The try leaves nothing behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "new/and/deep"));
}

}  // namespace
