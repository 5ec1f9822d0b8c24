/*
 * Checks how step announcements reach their listeners. Listeners join and leave through static
 * functions of FolioEventManager, while an announcement is raised on a component, so one shared
 * list serves whichever component speaks. Recorded handlers write tag, old step and new step into
 * `calls`, and comparing that vector checks order and values together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StepsTestKit.h"

using namespace Inkwell::Folio;

namespace {

class EventHub : public steps_test::StepsTest {
protected:
    platform::Object object{"Folio"};
    FolioEventManager* hub = object.AddComponent<FolioEventManager>();
    std::vector<std::string> calls;
    // The handler keeps `this`, so it must be off the list before the fixture dies; the base
    // TearDown clears the list. Tag "a" with steps 3 and 4 gives "a:3>4".
    FolioEventManager::SubscriptionId Record(const std::string& tag) {
        return FolioEventManager::Subscribe(
            [this, tag](int o, int n) { calls.push_back(tag + ":" + std::to_string(o) + ">" + std::to_string(n)); });
    }
};

TEST_F(EventHub, CallsSubscribersInSubscriptionOrder) {
    Record("a");
    const auto b = Record("b");
    Record("c");
    hub->HandleTargetStepChanged(3, 4);
    FolioEventManager::Unsubscribe(b);
    hub->HandleTargetStepChanged(4, 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:3>4", "b:3>4", "c:3>4", "a:4>4", "c:4>4"}));
}

TEST_F(EventHub, AnEmptyEventDoesNothing) {
    hub->HandleTargetStepChanged(1, 2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(FolioEventManager::subscriberCount(), 0u);
}

TEST_F(EventHub, SubscribersMayLeaveOrJoinWhileBeingCalled) {
    FolioEventManager::SubscriptionId self = 0;
    self = FolioEventManager::Subscribe([&](int, int) {
        calls.push_back("once");
        FolioEventManager::Unsubscribe(self);  // the handler's own storage must survive this
        Record("late");                        // hears the next announcement only
    });
    const auto victim = Record("victim");
    // This runs after victim in the first round, so victim is still heard once and is gone in the
    // second.
    FolioEventManager::Subscribe([&](int, int) { FolioEventManager::Unsubscribe(victim); });
    Record("tail");

    hub->HandleTargetStepChanged(0, 1);
    hub->HandleTargetStepChanged(1, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "victim:0>1", "tail:0>1", "tail:1>2", "late:1>2"}));
    // Five handlers joined in total; the self-removing one and victim have left.
    EXPECT_EQ(FolioEventManager::subscriberCount(), 3u);
}

TEST_F(EventHub, SubscriptionsOutliveTheHubObject) {
    Record("a");
    {
        platform::Object other{"Other"};
        other.AddComponent<FolioEventManager>()->HandleTargetStepChanged(7, 8);
    }
    hub->HandleTargetStepChanged(8, 9);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:7>8", "a:8>9"}));
}

}  // namespace
