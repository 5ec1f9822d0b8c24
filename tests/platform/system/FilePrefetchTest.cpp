// Files read ahead on a worker: the owner takes what was read, reads the rest itself, and a budget
// bounds what is held.
#include "platform/system/FilePrefetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using platform::FilePrefetch;

struct Read {
    std::string text;
    std::thread::id by;
};

FilePrefetch<Read>::Job Job(std::vector<std::string> keys, std::atomic<int>& reads, size_t budget) {
    return {
        [keys] { return std::vector<std::filesystem::path>(keys.begin(), keys.end()); },
        [](const std::filesystem::path& file) { return file.string(); },
        [&reads](const std::string& key) {
            ++reads;
            return Read{key + "!", std::this_thread::get_id()};
        },
        [](const Read&) { return size_t{1}; },
        budget,
    };
}

TEST(FilePrefetch, TheOwnerTakesWhatTheWorkerReadInAnyOrderOnceAndNothingUnlisted) {
    std::atomic<int> reads = 0;
    FilePrefetch<Read> prefetch;
    prefetch.Start(Job({"a", "b", "a", "c"}, reads, 100));
    prefetch.WaitUntilRead();
    const auto b = prefetch.Take("b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text, "b!");
    EXPECT_NE(b->by, std::this_thread::get_id()) << "read on the worker";
    EXPECT_FALSE(prefetch.Take("b")) << "taken once";
    EXPECT_FALSE(prefetch.Take("x")) << "never listed";
    EXPECT_EQ(reads.load(), 3) << "a listed twice is read once";
    prefetch.Stop();
    EXPECT_FALSE(prefetch.Take("c")) << "stopping drops what was not taken";
}

TEST(FilePrefetch, AFileTheWorkerHasNotStartedIsLeftToTheOwner) {
    std::atomic<int> reads = 0;
    FilePrefetch<Read> prefetch;
    // Take waits for the list, and finds "z" either read, being read (it waits) or still queued (it
    // takes it off the list and the worker never reads it): never both.
    prefetch.Start(Job({"y", "z"}, reads, 100));
    const auto z = prefetch.Take("z");
    prefetch.WaitUntilRead();
    EXPECT_EQ(reads.load(), z ? 2 : 1);
    if (z) {
        EXPECT_EQ(z->text, "z!");
    }
}

TEST(FilePrefetch, ReadingStopsOnceTheBudgetIsHeld) {
    std::atomic<int> reads = 0;
    FilePrefetch<Read> prefetch;
    prefetch.Start(Job({"a", "b", "c", "d"}, reads, 2));
    prefetch.WaitUntilRead();
    EXPECT_EQ(reads.load(), 2) << "c and d are left to the owner";
    EXPECT_TRUE(prefetch.Take("b"));
    EXPECT_FALSE(prefetch.Take("d")) << "past the budget";
}

}  // namespace
