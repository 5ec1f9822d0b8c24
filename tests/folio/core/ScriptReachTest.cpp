/*
 * Runs one table of state scripts through two parameterised tests. The first resolves a script to
 * state indexes and compares them with both the row and the lookups StateScript makes entry by
 * entry, so the two ways cannot drift apart. The second passes the resolved indexes, or the raw
 * script, to the three searches for a last step.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "folio/core/ScriptReach.h"
#include "folio/core/StateScript.h"

using namespace Inkwell::Folio;

namespace {

struct Named {
    std::string id;
};

struct ReachCase {
    const char* name;
    std::vector<std::string> script;
    std::vector<int> resolved;  // per entry, index into {a, b} or -1
    // Entry 0 stands at this step, and the three results below are steps, not entry indexes: with
    // a start of 3, entry 2 is step 5.
    int startIndex;
    int stepCount;
    int lastWithState;
    // In these rows a step counts when it and the next step both have a state, or when it is the
    // chapter's last step. For {a, Hold} that is step 0 in a chapter of 4 steps but step 1 in one
    // of 2.
    int lastDrawnAtRest;
    int lastWritten;
};

const std::vector<std::string> kIds = {"a", "b"};

const ReachCase kCases[] = {
    {"a state then a hold", {"a", "Hold"}, {0, 0}, 0, 4, 1, 0, 1},
    {"the hold reaches the chapter's last step", {"a", "Hold"}, {0, 0}, 0, 2, 1, 1, 1},
    {"a hold first stands for nothing", {"Hold", "a", "b"}, {-1, 0, 1}, 0, 3, 2, 2, 2},
    {"End is no state and a hold after it keeps the state before it", {"a", "End", "Hold"}, {0, -1, 0}, 0, 3, 2, 2, 2},
    {"trailing End entries", {"a", "b", "End", "End"}, {0, 1, -1, -1}, 0, 6, 1, 0, 1},
    {"a display prefix names the state", {"0) a", "1) b", "Hold"}, {0, 1, 1}, 0, 3, 2, 2, 2},
    {"an unknown id is skipped by a later hold", {"b", "nope", "Hold"}, {1, -1, 1}, 0, 5, 2, -1, 2},
    {"a late start", {"a", "Hold", "b"}, {0, 0, 1}, 3, 6, 5, 5, 5},
    {"entries past the chapter", {"a", "a", "a", "a"}, {0, 0, 0, 0}, 0, 2, 3, 1, 3},
    {"nothing but End", {"End", "End"}, {-1, -1}, 0, 2, -1, -1, -1},
    {"an empty script", {}, {}, 0, 3, -1, -1, -1},
};

class ScriptReach : public testing::TestWithParam<ReachCase> {};

TEST_P(ScriptReach, ResolvesEachEntryAsTheRunningLookupsDo) {
    const ReachCase& c = GetParam();
    const std::vector<int> resolved = ResolveScript(c.script, kIds);
    EXPECT_EQ(resolved, c.resolved);

    // The reader's own lookup, with its "Hold" cache, entry by entry: the same states.
    std::vector<Named> states = {{"a"}, {"b"}};
    std::vector<std::string> script = c.script;
    int scriptIndex = 0, priorHold = -1, priorNonHoldIndex = -1;
    StateSlot<Named> priorNonHold;
    StateScript<Named> live(states, script, scriptIndex, priorHold, priorNonHoldIndex, priorNonHold);
    for (size_t i = 0; i < c.script.size(); ++i) {
        const Named* s = live.GetStateAtScriptIndex(static_cast<int>(i));
        // The offset into states equals the index into kIds because both list a and b in the same
        // order; null becomes -1.
        EXPECT_EQ(s ? static_cast<int>(s - states.data()) : -1, resolved[i]) << "entry " << i;
    }
}

TEST_P(ScriptReach, FindsTheLastStepWithAStateTheLastDrawnAtRestAndTheLastWritten) {
    const ReachCase& c = GetParam();
    const std::vector<int> resolved = ResolveScript(c.script, kIds);
    EXPECT_EQ(LastStepWithState(resolved, c.startIndex), c.lastWithState);
    EXPECT_EQ(LastStepDrawnAtRest(resolved, c.startIndex, c.stepCount), c.lastDrawnAtRest);
    EXPECT_EQ(LastWrittenStep(c.script, c.startIndex), c.lastWritten);
}

// Failures and test listings name the case, not its bytes.
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

std::string CaseName(const testing::TestParamInfo<ReachCase>& info) {
    std::string name;
    // GoogleTest takes only letters, digits and underscores here, and the names must stay unique
    // after the replacement.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptReach, testing::ValuesIn(kCases), CaseName);

}  // namespace
