#include "platform/reflect/FieldPath.h"

#include <gtest/gtest.h>

namespace {

using platform::FieldPath;

TEST(FieldPath, RendersAsTheLoaderNamesFields) {
    const FieldPath panel("Panel");
    const FieldPath states(panel, "frameStates");
    const FieldPath third(states, size_t{2});
    EXPECT_EQ(FieldPath(third, "widthVal").str(), "Panel.frameStates[2].widthVal");

    const FieldPath none("");
    EXPECT_EQ(FieldPath(none, "title").str(), "title");    // no leading dot at the top
    EXPECT_EQ(FieldPath(none, size_t{0}).str(), "[0]");
    EXPECT_EQ(FieldPath(panel, "").str(), "Panel.");       // a key that is not text
    EXPECT_EQ(none.str(), "");
}

}  // namespace
