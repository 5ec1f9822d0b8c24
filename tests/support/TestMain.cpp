// The tests' main: every layer's types are registered once, and every test starts from the process state a
// fresh process has (one reset for all of it), so tests pass in any order and in one process.
#include <gtest/gtest.h>

#include "main/RegisterAllTypes.h"
#include "platform/core/ProcessState.h"

namespace {
class FreshProcessState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { platform::ProcessState::ResetAll(); }
    void OnTestEnd(const testing::TestInfo&) override { platform::ProcessState::ResetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
    folio::RegisterAllTypes();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
