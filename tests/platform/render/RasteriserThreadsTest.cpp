// The software rasteriser's thread count follows the pixels of a frame, within the cores the process has.
#include "platform/render/RasteriserThreads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct ThreadCase {
    const char* name;
    unsigned cores;
    int width, height;
    unsigned threads;
};

TEST(RasteriserThreadsTest, OneThreadPerHalfMillionPixelsWithinTheCores) {
    const ThreadCase cases[] = {
        {"720p on four cores: two", 4, 1280, 720, 2},
        {"1080p on four cores: all four", 4, 1920, 1080, 4},
        {"1440p on four cores: all four", 4, 2560, 1440, 4},
        {"1080p on sixteen cores: four", 16, 1920, 1080, 4},
        {"1440p on sixteen cores: eight", 16, 2560, 1440, 8},
        {"4K on sixteen cores: no more than eight", 16, 3840, 2160, 8},
        {"a small window: one", 16, 320, 180, 1},
        {"one core: one", 1, 1920, 1080, 1},
        {"cores unknown: one", 0, 1920, 1080, 1},
        {"nothing to draw: one", 4, 0, 0, 1},
    };
    for (const ThreadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::SoftwareRasteriserThreads(c.cores, static_cast<std::int64_t>(c.width) * c.height),
                  c.threads);
    }
}

TEST(RasteriserThreadsTest, TheCountFollowsTheSizeAskedAndTheUsersOwnValueIsKept) {
    const char* before = std::getenv("LP_NUM_THREADS");
    const std::string saved = before ? before : "";
    const auto expected = [](int w, int h) {
        return std::to_string(platform::SoftwareRasteriserThreads(platform::UsableCores(), std::int64_t{w} * h));
    };
    // Whatever the environment or an earlier window in this process set, the count is checked from unset.
    unsetenv("LP_NUM_THREADS");
    platform::LimitSoftwareRasteriserThreads(2560, 1440);
    EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), expected(2560, 1440));
    // A second window of another size (a test after another) gets its own count.
    platform::LimitSoftwareRasteriserThreads(320, 180);
    EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), "1");
    unsetenv("LP_NUM_THREADS");
    setenv("LP_NUM_THREADS", "3", 1);
    platform::LimitSoftwareRasteriserThreads(2560, 1440);
    EXPECT_EQ(std::string(std::getenv("LP_NUM_THREADS")), "3");
    if (before)
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    else
        unsetenv("LP_NUM_THREADS");
}

}  // namespace
