// The tests' main: every layer's types are registered once, before any test runs.
#include <gtest/gtest.h>

#include "main/RegisterAllTypes.h"

int main(int argc, char** argv) {
    folio::RegisterAllTypes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
