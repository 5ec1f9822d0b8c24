// The table of the ways the shell opens scenes by name must name what the shell registers: a handler
// renamed in its registration and not here would make validate check (and the map draw) a way no button
// can take, and miss the one it can.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/scenes/ShellRoad.h"
#include "platform/input/actions/InputHandlers.h"
#include "platform/reflect/Registry.h"
#include "platform/ui/events/UiEvent.h"

namespace {

TEST(ShellRoadTest, EveryWayNamesARegisteredComponentAndHandlersThatExist) {
    ASSERT_FALSE(ShellRoad::Ways().empty());
    for (const ShellRoad::Way& way : ShellRoad::Ways()) {
        SCOPED_TRACE(way.what);
        EXPECT_NE(platform::ComponentRegistry::Find(way.component), nullptr) << way.component;
        for (const char* handler : way.handlers) {
            if (!handler) continue;
            const std::string h = handler;
            const size_t dot = h.find('.');
            ASSERT_NE(dot, std::string::npos) << h;
            const bool known = platform::UiHandlerRegistry::Known(h) ||
                               platform::InputHandlerRegistry::Find(h.substr(0, dot), h.substr(dot + 1));
            EXPECT_TRUE(known) << h << " is registered neither as a button's nor as an input handler";
        }
        // A way leads to exactly one of: a scene, a comic.yaml address, the saved chapter.
        EXPECT_LE((way.scene ? 1 : 0) + (way.url ? 1 : 0), 1);
        EXPECT_TRUE(way.label && *way.label);
    }
}

TEST(ShellRoadTest, TheNamedScenesAreTheOnesTheEngineKnowsForTheEndAndTheMainMenu) {
    EXPECT_STREQ(ShellRoad::kEnd, Inkwell::Folio::FolioScene::kEndScene);
    EXPECT_STREQ(ShellRoad::kMainMenu, Inkwell::Folio::FolioScene::kMainMenuScene);
    std::set<std::string> opened;
    for (const ShellRoad::Way& way : ShellRoad::Ways())
        if (way.scene) opened.insert(way.scene);
    EXPECT_EQ(opened, (std::set<std::string>{ShellRoad::kMainMenu, ShellRoad::kIntro, ShellRoad::kFirstChapter,
                                             ShellRoad::kCredits}));
}

}  // namespace
