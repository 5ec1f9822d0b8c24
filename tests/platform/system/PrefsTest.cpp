/*
 * Tests the static string store that Prefs keeps in memory and writes to prefs.json in an opened
 * directory. Each PrefsTest case works in its own temporary directory and resets the store
 * afterwards, because the values are shared by the whole process. To show that values outlive a
 * process, the binary starts itself again with a filter that picks PrefsChild, and hands over the
 * directory in an environment variable. Other cases feed the store damaged files or paths that
 * cannot be written.
 */
#include "platform/system/Prefs.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "TempDir.h"
#include "platform/system/Files.h"
#include "platform/base/Log.h"

extern char** environ;

using namespace platform;
using platform::system_test::TempDir;

namespace {

constexpr const char* kChildDirVariable = "FOLIO_PREFS_CHILD_DIR";

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
    }
    void TearDown() override { Prefs::Reset(); }
    TempDir dir;
};

// Runs this test binary again, as a new process, with only the child half of the round trip selected.
int RunChild(const std::string& directory) {
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=PrefsChild.ReadsAndExtends";
    std::string env = std::string(kChildDirVariable) + "=" + directory;
    // argv and envp hold bare pointers into self, filter and env, so those strings must stay alive
    // and unchanged until posix_spawn has returned. Both arrays end in a null pointer, as exec
    // requires.
    std::vector<char*> argv = {self.data(), filter.data(), nullptr};
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) envp.push_back(*e);
    envp.push_back(env.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal has no exit code and gives -1, so a crash cannot be taken for the
    // 0 of a passing run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PrefsTest, ValuesSurviveANewProcess) {
    Prefs::Open(dir.path());
    Prefs::SetString("SceneChangeDirection", "Backward");
    Prefs::SetString("quote \"and\" newline\n", "caf\xc3\xa9");
    ASSERT_TRUE(Prefs::Save());

    ASSERT_EQ(RunChild(dir.path()), 0);

    // Forgetting the values in memory first makes the reads after Open prove what the file holds,
    // including the key the child added.
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetString("SceneChangeDirection", "none"), "none");
    Prefs::Open(dir.path());
    EXPECT_EQ(Prefs::GetString("SceneChangeDirection"), "Backward");
    EXPECT_EQ(Prefs::GetString("quote \"and\" newline\n"), "caf\xc3\xa9");
    EXPECT_EQ(Prefs::GetString("WrittenByChild"), "yes");
}

// The half of the round trip that runs in the child process; does nothing in an ordinary run.
TEST(PrefsChild, ReadsAndExtends) {
    const char* directory = std::getenv(kChildDirVariable);
    // A skipped test still exits with 0, so the parent does not rely on the exit code alone: it
    // also looks for WrittenByChild.
    if (!directory) GTEST_SKIP() << "only runs as the child of ValuesSurviveANewProcess";
    Prefs::Open(directory);
    ASSERT_EQ(Prefs::GetString("SceneChangeDirection"), "Backward");
    Prefs::SetString("WrittenByChild", "yes");
    ASSERT_TRUE(Prefs::Save());
}

TEST_F(PrefsTest, DefaultsAndDeletion) {
    Prefs::Open(dir.path());
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_EQ(Prefs::GetString("k", "fallback"), "fallback");
    // An empty string is a stored value and not a missing one: HasKey is true and the fallback is
    // not used.
    Prefs::SetString("k", "");
    EXPECT_TRUE(Prefs::HasKey("k"));
    EXPECT_EQ(Prefs::GetString("k", "fallback"), "");
    Prefs::DeleteKey("k");
    EXPECT_EQ(Prefs::GetString("k", "fallback"), "fallback");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Open(dir.path());
    EXPECT_FALSE(Prefs::HasKey("k"));
}

TEST_F(PrefsTest, UnreadableFileStartsEmptyAndIsReplacedOnSave) {
    const std::string deep = "{\"n\": " + std::string(90000, '[') + std::string(90000, ']') + "}";
    const std::string huge = "{\"n\": \"" + std::string(70000, 'x') + "\"}";
    // The last entry is valid JSON with one number and one string: the number is not taken as a
    // value, the string is. It has to stay last, because the final check expects its "s" to come
    // through the save.
    for (const std::string& junk : {std::string("{not json"), std::string("[\"a list\"]"), std::string(), deep, huge,
                                    std::string("{\"n\": 5, \"s\": \"kept\"}")}) {
        SCOPED_TRACE(junk.substr(0, 40));
        std::ofstream(dir / "prefs.json", std::ios::trunc) << junk;
        Prefs::Open(dir.path());
        EXPECT_FALSE(Prefs::HasKey("n"));
        EXPECT_EQ(Prefs::GetString("s"), junk.find("kept") != std::string::npos ? "kept" : "");
    }
    Prefs::SetString("fresh", "1");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Open(dir.path());
    EXPECT_EQ(Prefs::GetString("fresh"), "1");
    EXPECT_EQ(Prefs::GetString("s"), "kept");
}

TEST_F(PrefsTest, SaveWithoutOpenUsesTheDataDirectory) {
    const std::string before = Files::dataDirectory();
    Files::SetDataDirectory(dir / "data");
    Prefs::SetString("a", "b");
    const bool saved = Prefs::Save();
    // The directory is put back before the assertion, since a failing ASSERT leaves the test at
    // once and would leave the changed directory to later tests.
    Files::SetDataDirectory(before);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(Files::FileExists(dir / "data/prefs.json"));
}

TEST_F(PrefsTest, SaveThatCannotWriteReportsFalseAndKeepsValues) {
    // A regular file stands where the directory should be, so no prefs.json can be created below
    // it.
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    Prefs::Open(dir / "blocker");
    Prefs::SetString("a", "b");
    int lines = 0;
    Log::SetObserver([&](Log::Level, const std::string&) { ++lines; });
    EXPECT_FALSE(Prefs::Save());
    // The observer refers to the local counter, so it must be removed before this function
    // returns.
    Log::SetObserver(nullptr);
    EXPECT_GE(lines, 1);
    EXPECT_EQ(Prefs::GetString("a"), "b");
}

}  // namespace
