#pragma once
// Component-wise closeness of vectors, for the comic engine's placement tests.
#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace folio_test {

inline void ExpectNear(const platform::Vector3& got, const platform::Vector3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace folio_test
