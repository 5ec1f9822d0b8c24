/*
 * Checks how script entries become states: an id names a state, "Hold" keeps the one before it,
 * and a prefix ending in ") " can be ignored. Further tests cover the cache used for runs of
 * "Hold", the step arithmetic behind crossfades and the editing functions. Owner holds the lists,
 * the index and the cache, and StateScript works on those same members, so a change made on one
 * side shows on the other.
 */
#include "folio/core/StateScript.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Inkwell::Folio;

namespace {

struct TestState {
    std::string id;
};

// Script() ties the result to these members, so it must not outlive its Owner. The cache lives
// here too and therefore carries over from one StateScript to the next. Both prior indices start
// at -1, which is no entry.
struct Owner {
    std::vector<TestState> states;
    std::vector<std::string> script;
    int scriptIndex = 0;
    int priorHold = -1, priorNonHoldIndex = -1;
    StateSlot<TestState> priorNonHold;
    StateScript<TestState> Script() { return {states, script, scriptIndex, priorHold, priorNonHoldIndex, priorNonHold}; }
};

std::string IdOf(const TestState* s) { return s ? s->id : "<none>"; }

TEST(StateScriptCleanId, PrefixIsEverythingUpToTheFirstParenBlank) {
    // Only the first ") " cuts, so "a) b) c" keeps "b) c". "a)b" has no blank after the
    // parenthesis and stays whole.
    const std::pair<std::string, std::string> cases[] = {
        {"3) walk", "walk"}, {"a) b) c", "b) c"}, {"walk", "walk"}, {") x", "x"}, {"x) ", ""}, {"a)b", "a)b"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(GetCleanIdFromId(in), out) << in;
}

struct EntryCase {
    std::vector<std::string> states;
    std::vector<std::string> script;
    int index;
    std::string expected;
};

TEST(StateScriptLookup, EntriesResolveToStatesOrNone) {
    // Entry 2 of {"a", "Hold", "Hold", "b"} walks back over entry 1 to "a". A "Hold" with no state
    // before it, an "End" and an index outside the script give no state.
    const EntryCase cases[] = {
        {{"a", "b"}, {"a", "Hold", "Hold", "b"}, 1, "a"},
        {{"a", "b"}, {"a", "Hold", "Hold", "b"}, 2, "a"},
        {{"a", "b"}, {"a", "Hold", "Hold", "b"}, 3, "b"},
        {{"a"}, {"Hold", "a"}, 0, "<none>"},
        {{"walk"}, {"3) walk"}, 0, "walk"},
        {{"x) y"}, {"x) y"}, 0, "<none>"},      // its own ") " reads as a prefix
        {{"x) y"}, {"p) x) y"}, 0, "x) y"},     // found behind a prefix
        {{"a"}, {"a", "End"}, 1, "<none>"},
        {{"a"}, {"a", "missing", "Hold"}, 2, "a"},  // a name without a state is skipped by "Hold"
        {{"a"}, {"a", "hold"}, 1, "<none>"},    // commands and ids are case-sensitive
        {{"a"}, {"a"}, -1, "<none>"},
        {{"a"}, {"a"}, 1, "<none>"},
        {{}, {"a", "Hold"}, 1, "<none>"},
    };
    for (auto& c : cases) {
        // A new Owner per case keeps the cache of one case out of the next.
        Owner o;
        for (auto& id : c.states) o.states.push_back({id});
        o.script = c.script;
        EXPECT_EQ(IdOf(o.Script().GetStateAtScriptIndex(c.index)), c.expected)
            << "entry " << c.index << " of a " << c.script.size() << "-entry script";
    }
}

TEST(StateScriptLookup, KeyStateIgnoresHold) {
    Owner o;
    o.states = {{"a"}};
    o.script = {"a", "Hold", "2) a"};
    auto s = o.Script();
    EXPECT_EQ(IdOf(s.GetKeyStateAtScriptIndex(0)), "a");
    // Even with a state before it, "Hold" gives none here, unlike in GetStateAtScriptIndex.
    EXPECT_EQ(IdOf(s.GetKeyStateAtScriptIndex(1)), "<none>");
    EXPECT_EQ(IdOf(s.GetKeyStateAtScriptIndex(2)), "a");
    EXPECT_EQ(IdOf(s.GetKeyStateAtScriptIndex(3)), "<none>");
    // The id is looked up without its prefix; -1 means that no state has it.
    EXPECT_EQ(s.GetStateIndexForId("2) a"), 0);
    EXPECT_EQ(s.GetStateIndexForId("b"), -1);
}

TEST(StateScriptHoldCache, SteppingThroughARunReusesTheStateAndAJumpResolvesAgain) {
    Owner o;
    o.states = {{"a"}, {"b"}};
    o.script = {"a", "Hold", "Hold", "Hold", "Hold", "Hold"};
    auto s = o.Script();
    EXPECT_EQ(IdOf(s.GetStateAtScriptIndex(1)), "a");
    EXPECT_EQ(o.priorNonHoldIndex, 0);
    // The key entry changes behind the cache's back: a step to the next "Hold" keeps the cached state,
    // which shows that no search ran.
    o.script[0] = "b";
    EXPECT_EQ(IdOf(s.GetStateAtScriptIndex(2)), "a");
    EXPECT_EQ(IdOf(s.GetStateAtScriptIndex(3)), "a");
    EXPECT_EQ(o.priorHold, 3);
    // A jump past the next entry searches again.
    EXPECT_EQ(IdOf(s.GetStateAtScriptIndex(5)), "b");
    EXPECT_EQ(o.priorHold, 5);
}

TEST(StateScriptHoldCache, GoingBackBeforeTheCachedKeyResolvesAgain) {
    Owner o;
    o.states = {{"a"}, {"b"}};
    o.script = {"a", "Hold", "b", "Hold"};
    auto s = o.Script();
    // This caches "b" with key index 2, which cannot serve entry 1 because that entry comes before
    // the key.
    EXPECT_EQ(IdOf(s.GetStateAtScriptIndex(3)), "b");
    EXPECT_EQ(IdOf(s.GetStateAtScriptIndex(1)), "a");  // 1 < the cached key's index 2
    EXPECT_EQ(IdOf(s.GetStateAtScriptIndex(3)), "b");
}

TEST(StateScriptHoldCache, ACachedStateOutsideAReallocatedListIsDropped) {
    Owner o;
    o.states = {{"a"}};
    o.script = {"a", "Hold", "Hold"};
    auto s = o.Script();
    EXPECT_EQ(IdOf(s.GetStateAtScriptIndex(1)), "a");
    // Asking for more than the present capacity forces a reallocation, so the cached pointer
    // refers to the old storage. Entry 2 directly follows the cached hold and would otherwise
    // reuse that pointer.
    o.states.reserve(o.states.capacity() + 16);  // moves the list
    EXPECT_EQ(IdOf(s.GetStateAtScriptIndex(2)), "a");
    EXPECT_EQ(o.priorNonHold, &o.states[0]);
}

TEST(StateScriptHoldCache, ACopiedOwnerResolvesInItsOwnList) {
    Owner o;
    o.states = {{"a"}};
    o.script = {"a", "Hold", "Hold"};
    EXPECT_EQ(IdOf(o.Script().GetStateAtScriptIndex(1)), "a");
    Owner copy = o;
    // The copy takes over the cached indices, but its StateSlot arrives empty. A copied pointer
    // would lead into the list of `o` instead of the copy's own.
    EXPECT_EQ(copy.priorNonHold.get(), nullptr);
    EXPECT_EQ(copy.Script().GetStateAtScriptIndex(2), &copy.states[0]);
}

struct StepCase {
    float t;
    int target;
    int startIndex;
    int base;
    int scriptIndex;
    float crossfade;
};

TEST(StateScriptStep, BaseStepFollowsTheDirectionOfTravel) {
    // baseStep is t rounded toward the target, scriptIndex is baseStep minus startIndex, and
    // crossfade is t minus baseStep. For t 2.25, target 3 and start 1 that is 3, 2 and -0.75.
    // Before the script begins, scriptIndex goes negative: 1 - 4 = -3.
    const StepCase cases[] = {
        {2.25f, 3, 0, 3, 3, -0.75f},  // forward: ceil
        {2.25f, 2, 0, 2, 2, 0.25f},   // back: floor
        {2.25f, 0, 0, 2, 2, 0.25f},   // back from afar
        {2.25f, 9, 0, 3, 3, -0.75f},  // forward from afar
        {3.0f, 3, 0, 3, 3, 0.0f},     // at rest
        {3.0f, 4, 0, 3, 3, 0.0f},     // just asked to move
        {2.25f, 3, 1, 3, 2, -0.75f},  // script starts at step 1
        {0.5f, 1, 4, 1, -3, -0.5f},   // before the script
    };
    for (auto& c : cases) {
        const StepPosition p = CalculateStepPosition(c.t, c.target, c.startIndex);
        EXPECT_EQ(p.baseStep, c.base) << c.t << " -> " << c.target;
        EXPECT_EQ(p.scriptIndex, c.scriptIndex) << c.t << " -> " << c.target;
        EXPECT_FLOAT_EQ(p.crossfade, c.crossfade) << c.t << " -> " << c.target;
    }
}

TEST(StateScriptAuthoring, PushStateWithDeleteFutureCutsAfterTheCurrentEntry) {
    Owner o;
    o.states = {{"a"}, {"b"}, {"walk"}};
    o.script = {"a", "b", "a", "b", "a"};
    // Entries 0 and 1 stay, 2 to 4 are cut, and "walk" is added without its prefix. An unknown id
    // leaves the script as it is.
    o.scriptIndex = 1;
    auto s = o.Script();
    s.PushState("3) walk", true);
    EXPECT_EQ(o.script, (std::vector<std::string>{"a", "b", "walk"}));
    s.PushState("missing", false);
    EXPECT_EQ(o.script.size(), 3u);
    s.PushState("a", false);
    EXPECT_EQ(o.script.back(), "a");
}

TEST(StateScriptAuthoring, SetCurrentStateReplacesOrStartsTheScript) {
    Owner o;
    o.states = {{"a"}, {"b"}};
    auto s = o.Script();
    s.SetCurrentState("missing");
    EXPECT_TRUE(o.script.empty());
    s.SetCurrentState("1) a");
    EXPECT_EQ(o.script, (std::vector<std::string>{"a"}));
    o.script = {"a", "a", "a"};
    // The entry at scriptIndex is replaced in place, so the length stays 3.
    o.scriptIndex = 2;
    s.SetCurrentState("b");
    EXPECT_EQ(o.script, (std::vector<std::string>{"a", "a", "b"}));
}

TEST(StateScriptAuthoring, IncrementAndDecrementStayInTheirBounds) {
    Owner o;
    o.script = {"a", "b", "c"};
    auto s = o.Script();
    o.scriptIndex = 1;
    // From 1, the first call reaches 2, the last index of three entries, and the second one stays
    // there.
    s.IncrementState();
    s.IncrementState();
    EXPECT_EQ(o.scriptIndex, 2);
    s.DecrementState();
    s.DecrementState();
    EXPECT_EQ(o.scriptIndex, 1);  // never below 1
}

}  // namespace
