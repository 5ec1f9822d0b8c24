// Locale files and text style sets are read by the shared YAML reader: a file too large, nested without
// end or built of aliases that multiply is a clear error with the file's name, never an unbounded read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../platform/system/TempDir.h"
#include "folio/captions/LocaleFile.h"
#include "platform/reflect/LoadContext.h"
#include "platform/ui/text/TextStyleSet.h"

namespace {

std::string AliasBomb() {
    std::string t = "a0: &a0 [x, x, x, x, x, x, x, x, x, x]\n";
    for (int i = 1; i < 12; ++i) {
        t += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [";
        for (int k = 0; k < 10; ++k) t += std::string(k ? ", " : "") + "*a" + std::to_string(i - 1);
        t += "]\n";
    }
    return t;
}

}  // namespace

TEST(HostileTextFilesTest, LocaleFilesAndStyleSetsRefuseWhatCannotBeReadSafely) {
    platform::system_test::TempDir dir;
    struct Case {
        const char* name;
        std::string text;             // written as the file
        std::uintmax_t padTo = 0;     // then extended with zeros to this size (sparse)
    };
    const Case cases[] = {
        {"nested a hundred thousand deep", std::string(100000, '[') + std::string(100000, ']')},
        {"aliases that multiply to 10^12 nodes", AliasBomb()},
        {"larger than any text file of the comic", "greeting: hello\n", (std::uintmax_t{64} << 20) + 1},
    };
    for (const Case& c : cases) {
        const std::string file = dir / "hostile.yaml";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        if (c.padTo) std::filesystem::resize_file(file, c.padTo);

        Inkwell::Folio::LocaleTexts texts;
        std::vector<platform::ContentError> localeErrors;
        Inkwell::Folio::ReadLocaleFile(file, dir.path(), texts, localeErrors);
        ASSERT_FALSE(localeErrors.empty()) << c.name;
        EXPECT_TRUE(localeErrors[0].file.ends_with("hostile.yaml")) << c.name << ": " << localeErrors[0].file;
        EXPECT_TRUE(texts.empty()) << c.name;

        platform::TextStyleSet::ClearCache();
        std::vector<platform::ContentError> styleErrors;
        platform::TextStyleSet::Load(file, dir.path(), styleErrors);
        ASSERT_FALSE(styleErrors.empty()) << c.name;
        EXPECT_TRUE(styleErrors[0].file.ends_with("hostile.yaml")) << c.name << ": " << styleErrors[0].file;
    }
    platform::TextStyleSet::ClearCache();
}
