/*
 * Checks how a PanelBorderController copies one border colour and size into the frame states of
 * the panels it has collected. The controller sits on the second of two panels, and each world
 * step gives it a chance to act on its flags. Both flags are requests: the test raises one, and
 * the controller lowers it once served.
 */
#include "folio/render/PanelBorderController.h"

#include <gtest/gtest.h>

#include "../panels/PanelWorld.h"

using namespace Inkwell::Folio;
using platform::Color;

namespace {

class PanelBorderControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Display::Reset(1000, 500);
    }
};

void TwoStates(Panel& p) {
    p.frameStates = {folio_test::Box("a", 0, 0, 10, 10), folio_test::Box("b", 0, 0, 10, 10)};
    p.frameStateScript = {"a", "b"};
}

TEST_F(PanelBorderControllerTest, TriggerRewritesEveryFrameStateOnceAndFindAllCollectsAgain) {
    folio_test::PanelWorld world({TwoStates, [](Panel& p) {
                                      TwoStates(p);
                                      p.object().AddComponent<PanelBorderController>();
                                  }});
    world.Step(0, 0);
    auto* tool = world.panel(1).object().GetComponent<PanelBorderController>();
    // The first step collects both panels without triggerFindAll being raised by the test. The
    // assertion guards the checks that follow.
    ASSERT_EQ(tool->panels.size(), 2u);

    tool->_BorderColor = {0, 1, 0, 1};
    tool->_BorderSize = 7;
    world.Step(0, 0);
    EXPECT_EQ(world.panel(0).frameStates[1].borderSize, 0);  // not raised yet

    tool->trigger = true;
    world.Step(0, 0);
    EXPECT_FALSE(tool->trigger);
    for (size_t i = 0; i < 2; ++i)
        for (const FrameState& f : world.panel(i).frameStates) {
            EXPECT_EQ(f.borderColor, Color(0, 1, 0, 1));
            EXPECT_EQ(f.borderSize, 7);
        }

    // A panel switched off drops out of the next collection.
    world.panel(0).object().SetActive(false);
    tool->triggerFindAll = true;
    world.Step(0, 0);
    EXPECT_FALSE(tool->triggerFindAll);
    EXPECT_EQ(tool->panels.size(), 1u);
}

}  // namespace
