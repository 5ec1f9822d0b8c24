/*
 * Checks which page objects PageHandler switches on for a step: the page that holds it and the
 * neighbour nearer to it. Most tests call the handler directly on a scene built by hand and write
 * visibility as a string of digits. The last one loads scenes instead and checks which handler
 * stays registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StepsTestKit.h"

using namespace Inkwell::Folio;

namespace {

// Pages [0-9], [10-19], [20-29].
class Pages : public steps_test::StepsTest {
protected:
    void SetUp() override {
        StepsTest::SetUp();
        pages = scene.CreateObject("Pages")->AddComponent<PageHandler>();
        for (int i = 0; i < 3; ++i) {
            // groups runs parallel to comicPages, so digit i of a pattern belongs to page i.
            groups.push_back(scene.CreateObject("Page " + std::to_string(i)));
            pages->comicPages.push_back({i * 10, i * 10 + 9, groups.back()});
        }
    }
    // "101": page 0 on, page 1 off, page 2 on.
    std::string Shown() const {
        std::string s;
        for (auto* g : groups) s += g->activeSelf() ? '1' : '0';
        return s;
    }
    // The pattern needs at least one character per group, because it is indexed by group.
    void Show(const std::string& pattern) {
        for (size_t i = 0; i < groups.size(); ++i) groups[i]->SetActive(pattern[i] == '1');
    }
    platform::Scene scene{"Chapter"};
    PageHandler* pages = nullptr;
    std::vector<platform::Object*> groups;
};

TEST_F(Pages, StartupShowsThePageOfTheTargetAndItsNearerNeighbour) {
    struct Case {
        int target;
        int current;
        const char* shown;
    };
    // A page of ten steps is split between its fifth and sixth: 14 shows page 0 beside page 1,
    // while 15 shows page 2. Targets 35 and -1 are on no page, so everything goes off and the
    // index returns to 0.
    for (const Case c : {Case{3, 0, "100"}, Case{5, 0, "110"}, Case{14, 1, "110"}, Case{15, 1, "011"},
                         Case{25, 2, "001"}, Case{22, 2, "011"}, Case{35, 0, "000"}, Case{-1, 0, "000"}}) {
        // With every page on at first, a 0 in the result must come from the call itself.
        Show("111");
        pages->currentPageIndex = 2;
        FolioCore::targetStep = c.target;
        pages->InitializePagesOnSceneStartup();
        EXPECT_EQ(pages->currentPageIndex, c.current) << c.target;
        EXPECT_EQ(Shown(), c.shown) << c.target;
    }
}

TEST_F(Pages, StepsMoveTheCurrentPageAndBalanceItsNeighbours) {
    struct Case {
        const char* name;
        int current;
        const char* before;
        bool increment;
        int step;
        int expectedCurrent;
        const char* after;
    };
    // Stepping touches the current page and its direct neighbours, so the pattern before matters.
    // Step 9 from "011" turns page 0 on, keeps page 1 as the nearer neighbour and leaves page 2 as
    // it was: "111". At step 27 page 1 stays on, whereas a startup there would turn it off.
    const Case cases[] = {
        {"second half of the middle page", 1, "110", true, 16, 1, "011"},
        {"first half of the middle page", 1, "011", false, 14, 1, "110"},
        {"onto the next page", 0, "110", true, 10, 1, "110"},
        {"onto the previous page, whose second half keeps the next page", 1, "011", false, 9, 0, "111"},
        {"last page, second half: previous left alone", 2, "111", true, 27, 2, "111"},
        {"first page, first half: next left alone", 0, "111", false, 2, 0, "111"},
        {"no page holds the step", 2, "011", true, 30, 2, "011"},
        {"increment does not scan backward", 2, "011", true, 5, 2, "011"},
        {"decrement does not scan forward", 0, "110", false, 25, 0, "110"},
    };
    for (const Case& c : cases) {
        Show(c.before);
        pages->currentPageIndex = c.current;
        if (c.increment)
            pages->IncrementingTimelineIndex(c.step);
        else
            pages->DecrementingTimelineIndex(c.step);
        EXPECT_EQ(pages->currentPageIndex, c.expectedCurrent) << c.name;
        EXPECT_EQ(Shown(), c.after) << c.name;
    }
}

TEST_F(Pages, PagesFartherAwayAreNotTouched) {
    auto* extra = scene.CreateObject("Page 3");
    pages->comicPages.push_back({30, 39, extra});
    groups.push_back(extra);
    Show("1111");
    pages->currentPageIndex = 1;
    pages->IncrementingTimelineIndex(16);
    // Step 16 swaps page 0 for page 2; page 3 is two pages away and keeps its 1.
    EXPECT_EQ(Shown(), "0111");
}

TEST_F(Pages, MissingPageObjectsAreSkipped) {
    // The new entry takes index 1, which moves "Page 1" to index 2. Step 105 is in the upper half
    // of 100 to 109, so the entry after it goes on: "010".
    pages->comicPages.insert(pages->comicPages.begin() + 1, ComicPage{100, 109, nullptr});
    FolioCore::targetStep = 105;
    pages->InitializePagesOnSceneStartup();
    EXPECT_EQ(pages->currentPageIndex, 1);
    EXPECT_EQ(Shown(), "010") << "the neighbours are still balanced";
}

// Registration runs through the engine.
class PageRegistration : public steps_test::StepsTest {};

TEST_F(PageRegistration, TheSecondHandlerRemovesItsOwnObject) {
    scenes.builders["Chapter"] = [](platform::Scene& s) {
        s.CreateObject("First")->AddComponent<PageHandler>();
        s.CreateObject("Second")->AddComponent<PageHandler>();
    };
    scenes.builders["Next"] = [](platform::Scene& s) { s.CreateObject("Third")->AddComponent<PageHandler>(); };
    Load("Chapter");
    Frames(1);
    ASSERT_NE(platform::SceneManager::Find("First"), nullptr);
    EXPECT_EQ(platform::SceneManager::Find("Second"), nullptr);
    EXPECT_EQ(PageHandler::_handler.get(), platform::SceneManager::Find("First")->GetComponent<PageHandler>());

    // If the registration outlived its scene, the handler on "Third" would count as a second one
    // and remove its object.
    Load("Next");
    Frames(1);
    ASSERT_NE(platform::SceneManager::Find("Third"), nullptr) << "the old handler is gone with its scene";
    EXPECT_EQ(PageHandler::_handler.get(), platform::SceneManager::Find("Third")->GetComponent<PageHandler>());
}

}  // namespace
