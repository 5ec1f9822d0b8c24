/*
 * Checks that the registries of component types, canvas handlers and input handlers keep the first
 * entry under a name and refuse later ones. Each test makes its own names with Unique, since
 * entries cannot be taken back, and catches error lines through Logged. A refusal must show in the
 * return value, leave the found pointer unchanged and, for a real conflict, log an error.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Component.h"
#include "platform/input/actions/InputHandlers.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/events/UiEvent.h"

using namespace platform;

namespace {

class First : public Component {
    PLATFORM_COMPONENT(First)
public:
    // The handlers do nothing, as the tests register them and never call them.
    void Go() {}
    void Act(const CallbackContext&) {}
};
class Second : public Component {
    PLATFORM_COMPONENT(Second)
};
// Registries keep what they are given for the life of the process: each run of a test names its own.
std::string Unique(const std::string& name) {
    // The counter keeps names apart even when the tests are repeated within one process.
    static int runs = 0;
    return name + std::to_string(++runs);
}
const ComponentType& First::Type() {
    // The static makes Unique run once here, so the type keeps one name however often it is asked
    // for.
    static const auto type = ComponentType::Of<First>(Unique("RegistryTestFirst"), {});
    return type;
}
const ComponentType& Second::Type() {
    static const auto type = ComponentType::Of<Second>(Unique("RegistryTestSecond"), {});
    return type;
}

// Collects error lines for as long as it lives. The observer captures this, so the destructor must
// remove it before the object is gone.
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
    // A deque, because adding an element at its end leaves references to earlier ones valid; first
    // must survive the second emplace_back.
    static std::deque<ComponentType> made;  // the registry holds pointers to them
    const std::string name = Unique("RegistryTestTaken");
    const ComponentType& first = made.emplace_back(ComponentType::Of<First>(name, {}));
    const ComponentType& second = made.emplace_back(ComponentType::Of<Second>(name, {}));
    Logged log;
    EXPECT_TRUE(ComponentRegistry::Add(first));
    EXPECT_TRUE(log.errors.empty());
    EXPECT_FALSE(ComponentRegistry::Add(second));
    EXPECT_EQ(ComponentRegistry::Find(name), &first);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(name), std::string::npos) << log.errors[0];
    // The same type again is no conflict: registering a layer twice does no harm.
    EXPECT_FALSE(ComponentRegistry::Add(first));
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(RegistryTest, ASecondHandlerUnderATakenNameIsRefusedForCanvasAndInputHandlersAlike) {
    Logged log;
    const std::string ui = Unique("Go"), input = Unique("Act");
    EXPECT_TRUE(UiHandlerRegistry::AddOne<First>(ui.c_str(), &First::Go));
    const UiHandler* firstUi = UiHandlerRegistry::Find(First::Type().name(), ui);
    ASSERT_NE(firstUi, nullptr);
    // Even the same method under the same name is refused and logged, unlike a component type
    // added twice, which is refused silently.
    EXPECT_FALSE(UiHandlerRegistry::AddAll<First>({{ui.c_str(), &First::Go}}));
    EXPECT_EQ(UiHandlerRegistry::Find(First::Type().name(), ui), firstUi);

    EXPECT_TRUE(InputHandlerRegistry::AddAll<First>({{input.c_str(), &First::Act}}));
    const InputHandler* firstInput = InputHandlerRegistry::Find(First::Type().name(), input);
    ASSERT_NE(firstInput, nullptr);
    EXPECT_FALSE(InputHandlerRegistry::AddAll<First>({{input.c_str(), &First::Act}}));
    EXPECT_EQ(InputHandlerRegistry::Find(First::Type().name(), input), firstInput);
    // One error for each of the two refused handlers; the accepted ones log nothing.
    EXPECT_EQ(log.errors.size(), 2u);
}

}  // namespace
