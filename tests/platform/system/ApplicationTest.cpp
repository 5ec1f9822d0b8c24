/*
 * Checks which addresses Application passes on to be opened, how a quit request reaches the
 * engine, and what runs when the process dies. The fixture swaps the opener and the log observer
 * for lambdas that append to vectors, so a test can compare what was opened with what was logged.
 * Both hooks outlive a single test, so they are set before it and cleared after it.
 */
#include "platform/system/Application.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/base/Time.h"
#include "platform/base/Log.h"

using namespace platform;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::SetURLOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Log::SetObserver([this](Log::Level, const std::string& line) { logged.push_back(line); });
    }
    // Both lambdas hold this fixture's address, and each test gets a new fixture, so they must go
    // before this one is destroyed.
    void TearDown() override {
        Application::SetURLOpener(nullptr);
        Log::SetObserver(nullptr);
    }
    std::vector<std::string> opened;
    std::vector<std::string> logged;
};

struct UrlCase {
    const char* url;
    bool allowed;
};

TEST_F(ApplicationTest, OnlyWebAddressesAreOpened) {
    const UrlCase cases[] = {
        {"https://example.com/game", true},
        {"http://example.com", true},
        {"HTTP://x", true},
        {"HtTpS://example.com/?q=a&b=c#top", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"mailto:someone@example.com", false},
        {"FirstScene-Test", false},
        {"", false},
        {"http:", false},
        {"http://", false},
        {"https:///etc/passwd", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"https://example.com/\x7f", false},
        {"httpx://example.com", false},
        {"http:/example.com", false},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        logged.clear();
        EXPECT_EQ(Application::IsAllowedURL(c.url), c.allowed);
        EXPECT_EQ(Application::OpenURL(c.url), c.allowed);
        EXPECT_EQ(opened, c.allowed ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_EQ(logged.size(), c.allowed ? 0u : 1u);
        // The refused address with a newline in it must not split its log line.
        for (const auto& line : logged) EXPECT_EQ(line.find('\n'), std::string::npos);
    }
}

TEST_F(ApplicationTest, OpenerFailureIsReported) {
    Application::SetURLOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
}

TEST_F(ApplicationTest, QuitAsksTheEngineToStop) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_TRUE(Engine::quitRequested());
    Time::Reset();
    // The engine is built after the quit, yet Run must still see the request and count no frame.
    Engine engine(0.1);
    engine.Run(1000);
    EXPECT_EQ(Time::frameCount, 0);
}

}  // namespace

TEST(ApplicationDeathTest, DyingRunsTheLastChancesNewestFirstAndNotTheRemovedOnes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A removed handler that still ran would print "second;removed;first;", which the pattern does
    // not match.
    EXPECT_EXIT(
        {
            platform::Application::AddLastChance([] { std::fputs("first;", stderr); });
            const int gone = platform::Application::AddLastChance([] { std::fputs("removed;", stderr); });
            platform::Application::AddLastChance([] { std::fputs("second;", stderr); });
            platform::Application::RemoveLastChance(gone);
            platform::Application::DieNow(3);
        },
        ::testing::ExitedWithCode(3), "second;first;");
}
