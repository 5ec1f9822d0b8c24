/*
 * Checks the device type, its parsing from a name, and the system language as an English name. The
 * type and language can be overridden for the whole process, and the language otherwise follows
 * the locale variables. The fixture therefore resets the overrides and saves the environment
 * before each test, and restores both afterwards.
 */
#include "platform/system/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::SetType(DeviceType::Desktop);
        Device::SetSystemLanguage("");
        // The value is copied into a string because a later setenv may invalidate the pointer that
        // getenv returned.
        if (const char* v = std::getenv("LANGUAGE")) savedLanguage = v;
        if (const char* v = std::getenv("LANG")) savedLang = v;
        if (const char* v = std::getenv("LC_ALL")) savedLcAll = v;
    }
    void TearDown() override {
        Restore("LANGUAGE", savedLanguage);
        Restore("LANG", savedLang);
        Restore("LC_ALL", savedLcAll);
        Device::SetSystemLanguage("");
        Device::SetType(DeviceType::Desktop);
    }
    // A variable that was not set at all is removed again, since an empty value is not the same as
    // an absent one.
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> savedLanguage, savedLang, savedLcAll;
};

TEST_F(DeviceTest, TypeIsDesktopUntilOverridden) {
    EXPECT_EQ(Device::type(), DeviceType::Desktop);
    Device::SetType(DeviceType::Handheld);
    EXPECT_EQ(Device::type(), DeviceType::Handheld);
}

// Letter case is ignored but the whole text must match, so "desktop " with its trailing space is
// refused. A bad name gives nullopt, which keeps it apart from the valid name "unknown".
TEST_F(DeviceTest, TypeNamesAsTheCommandLineTakesThem) {
    EXPECT_EQ(Device::TypeFromName("desktop"), DeviceType::Desktop);
    EXPECT_EQ(Device::TypeFromName("Handheld"), DeviceType::Handheld);
    EXPECT_EQ(Device::TypeFromName("CONSOLE"), DeviceType::Console);
    EXPECT_EQ(Device::TypeFromName("unknown"), DeviceType::Unknown);
    for (const char* bad : {"", "phone", "desktop ", "3"}) EXPECT_EQ(Device::TypeFromName(bad), std::nullopt) << bad;
}

// SDL reads the preferred locales from the environment on Linux.
TEST_F(DeviceTest, SystemLanguageIsNamedInEnglish) {
    struct Case {
        const char* locale;
        const char* name;
    };
    // Only the language part decides, so pt_BR gives Portuguese. The plain C locale and an unknown
    // code such as xx both fall back to English.
    const Case cases[] = {
        {"fr_FR.UTF-8", "French"}, {"de_DE.UTF-8", "German"},  {"es_ES", "Spanish"},  {"it_IT", "Italian"},
        {"ja_JP.UTF-8", "Japanese"}, {"pt_BR", "Portuguese"}, {"en_GB", "English"},  {"C", "English"},
        {"xx_YY", "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // LANGUAGE and LC_ALL take precedence over LANG, so values from the machine running the
        // test would hide the case's locale.
        unsetenv("LANGUAGE");
        unsetenv("LC_ALL");
        setenv("LANG", c.locale, 1);
        Device::SetSystemLanguage("");  // ask the system again
        EXPECT_EQ(Device::systemLanguage(), c.name);
    }
}

// The value set here wins over whatever locale the environment names; TearDown clears it for the
// next test.
TEST_F(DeviceTest, LanguageCanBeSetForTests) {
    Device::SetSystemLanguage("Korean");
    EXPECT_EQ(Device::systemLanguage(), "Korean");
}

}  // namespace
