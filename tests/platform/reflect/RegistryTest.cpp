#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/actions/InputHandlers.h"
#include "platform/reflect/Registry.h"
#include "platform/base/Log.h"
#include "platform/ui/events/UiEvent.h"

using namespace platform;

namespace {

class First : public Component {
    PLATFORM_COMPONENT(First)
public:
    void Go() {}
};
class Second : public Component {
    PLATFORM_COMPONENT(Second)
public:
    void Go() {}
};
const ComponentType& First::Type() {
    static const auto type = ComponentType::Of<First>("RegistryTestTaken", {});
    return type;
}
const ComponentType& Second::Type() {
    static const auto type = ComponentType::Of<Second>("RegistryTestTaken", {});
    return type;
}

struct Logged {
    std::vector<std::string> errors;
    Logged() {
        Log::SetObserver([this](Log::Level level, const std::string& line) {
            if (level == Log::Level::Error) errors.push_back(line);
        });
    }
    ~Logged() { Log::SetObserver(nullptr); }
};

TEST(RegistryTest, ASecondTypeUnderATakenNameIsRefusedAndSaidAndTheFirstStays) {
    Logged log;
    EXPECT_TRUE(ComponentRegistry::Add(First::Type()));
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(ComponentRegistry::Add(Second::Type()));
    EXPECT_EQ(ComponentRegistry::Find("RegistryTestTaken"), &First::Type());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("RegistryTestTaken"), std::string::npos) << log.errors[0];
    // The same type again is no conflict: registering a layer twice does no harm.
    EXPECT_FALSE(ComponentRegistry::Add(First::Type()));
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(RegistryTest, ASecondHandlerUnderATakenNameIsRefused) {
    Logged log;
    EXPECT_TRUE(UiHandlerRegistry::AddAll<First>({{"RegistryTestGo", &First::Go}}));
    const UiHandler* first = UiHandlerRegistry::Find("RegistryTestTaken", "RegistryTestGo");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(UiHandlerRegistry::Add("RegistryTestTaken", "RegistryTestGo", [](Component&, const UiEventValue&) {}));
    EXPECT_EQ(UiHandlerRegistry::Find("RegistryTestTaken", "RegistryTestGo"), first);
    EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
