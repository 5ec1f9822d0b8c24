#include "platform/core/ScopeExit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ScopeExit;

// Guards declared in a row, of which the first `opened` were given their action (as a run opens one
// thing after another and stops at the first that fails): each exit closes only those, last first.
std::vector<std::string> CloseAfterOpening(int opened) {
    std::vector<std::string> closed;
    {
        ScopeExit comic, graphics, sound;
        const auto open = [&](ScopeExit& guard, const char* name) { guard.Set([&closed, name] { closed.push_back(name); }); };
        if (opened < 1) return closed;
        open(comic, "comic");
        if (opened < 2) return closed;
        open(sound, "sound");  // opened before the graphics, closed before them too
        if (opened < 3) return closed;
        open(graphics, "graphics");
    }
    return closed;
}

TEST(ScopeExit, EveryWayOutClosesWhatOpenedOnlyInTheOrderOfTheGuards) {
    struct Case {
        int opened;
        std::vector<std::string> closed;
    };
    const std::vector<Case> cases = {
        {0, {}},
        {1, {"comic"}},
        {2, {"sound", "comic"}},
        {3, {"sound", "graphics", "comic"}},
    };
    for (const Case& c : cases) EXPECT_EQ(CloseAfterOpening(c.opened), c.closed) << c.opened << " opened";
}

TEST(ScopeExit, AnActionRunsOnceWhetherRunEarlyOrReplaced) {
    int first = 0, second = 0;
    {
        ScopeExit guard([&] { ++first; });
        EXPECT_TRUE(guard.armed());
        guard.Set([&] { ++second; });
        EXPECT_EQ(first, 1) << "the action it held runs when it is given another";
        guard.Run();
        EXPECT_EQ(second, 1);
        EXPECT_FALSE(guard.armed());
        guard.Run();
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
