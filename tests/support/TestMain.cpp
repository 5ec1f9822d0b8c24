// The tests' main: the layers under test register their types once, and every test starts from the
// process state a fresh process has (one reset for all of it), so tests pass in any order and in one process.
#include <gtest/gtest.h>

#include "platform/RegisterTypes.h"
#include "platform/core/ProcessState.h"
#if defined(FOLIO_TEST_LAYERS_ALL)
#include "main/RegisterAllTypes.h"
#elif defined(FOLIO_TEST_LAYERS_COMIC)
#include "folio/RegisterTypes.h"
#else
#error "FOLIO_TEST_LAYERS_ALL or FOLIO_TEST_LAYERS_COMIC names the layers under test"
#endif

namespace {
class FreshProcessState : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { platform::ProcessState::ResetAll(); }
    void OnTestEnd(const testing::TestInfo&) override { platform::ProcessState::ResetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
#if defined(FOLIO_TEST_LAYERS_ALL)
    cli::RegisterAllTypes();
#else
    platform::RegisterTypes();
    Inkwell::Folio::RegisterTypes();
#endif
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
