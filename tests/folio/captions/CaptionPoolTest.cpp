/*
 * Checks how a pool lends balloon objects, grows when none is idle and takes them back, and how
 * its settings are read from a file. The fixture loads a small template from a temporary folder,
 * and its Lend helper plays the caption's half of a loan. A lent element counts as taken until
 * DeactivateElement puts its object back under the pool's root. The template path and
 * quantityToPool must be set before InitPoolForScene, which does the first fill.
 */
#include "folio/captions/CaptionPool.h"

#include <gtest/gtest.h>

#include "FolioRun.h"
#include "platform/content/Templates.h"
#include "platform/core/Scene.h"

using namespace Inkwell::Folio;
using platform::Object;

namespace {

class CaptionPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        support_test::WriteFile(dir / "templates/balloon.yaml",
                               "objects:\n  - name: Balloon\n    children:\n      - name: Box\n");
        // The pooler names its template by a path relative to the folder given here, so both must
        // agree on templates/balloon.yaml.
        platform::Templates::LoadFile(dir / "templates/balloon.yaml", dir.path());
        pooler.prefabToPool.path = "templates/balloon.yaml";
        mask = scene.CreateObject("Mask");
    }
    // Loaded templates are held statically, outside the fixture, and would otherwise still be
    // there for the next test.
    void TearDown() override { platform::Templates::Clear(); }

    // What a caption does with a fetched balloon: switch it on under the mask.
    PoolElement* Lend() {
        PoolElement* e = pooler.FetchFromPool();
        // A null element is passed on to the test, which can then assert on it.
        if (e && e->_elementObject()) {
            e->_elementObject()->SetActive(true);
            e->_elementObject()->SetParent(mask, false);
        }
        return e;
    }

    support_test::TempDir dir;
    platform::Scene scene{"Test"};
    Object* mask = nullptr;
    // Declared after the scene, so it is destroyed first, while the scene still exists.
    CaptionPooler pooler;
};

TEST_F(CaptionPoolTest, AnEmptyPoolMakesItsFirstBalloonOnDemand) {
    pooler.quantityToPool = 0;
    pooler.InitPoolForScene(scene);
    EXPECT_TRUE(pooler.pool->poolElements.empty());
    ASSERT_NE(scene.FindNamed(CaptionPooler::kRootName), nullptr);
    PoolElement* e = Lend();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(pooler.pool->poolElements.size(), 1u);
}

TEST_F(CaptionPoolTest, GrowsByOnePerExtraVisibleCaptionThenReusesInListOrder) {
    pooler.quantityToPool = 2;
    pooler.InitPoolForScene(scene);
    std::vector<PoolElement*> lent;
    // The first two loans use the elements made up front; the third and fourth find none idle and
    // append one each, 2 + 2 = 4.
    for (int i = 0; i < 4; ++i) lent.push_back(Lend());
    EXPECT_EQ(pooler.pool->poolElements.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(lent[i], pooler.pool->poolElements[i].get()) << i;
    // Handed back out of order; all idle again, fetched again from the front of the list.
    for (int i : {2, 0, 3, 1}) lent[i]->DeactivateElement();
    for (auto& e : pooler.pool->poolElements) EXPECT_TRUE(e->IsElementAvailable());
    // The order of return (2, 0, 3, 1) has no effect: the search starts at index 0, and index 1
    // comes next only because 0 is taken again.
    EXPECT_EQ(Lend(), lent[0]);
    EXPECT_EQ(Lend(), lent[1]);
    EXPECT_EQ(pooler.pool->poolElements.size(), 4u);
}

TEST_F(CaptionPoolTest, AReturnedBalloonRestsUnderTheRootAtTheOriginSwitchedOffAndRenamed) {
    pooler.quantityToPool = 1;
    pooler.InitPoolForScene(scene);
    PoolElement* e = Lend();
    Object* o = e->_elementObject();
    // Name, position and tilt are changed so that the return has something to undo.
    o->name = "Panel 1Caption";
    o->transform.localPosition = {40, 50, 0};
    o->transform.SetLocalEulerAngles({0, 0, 30});
    EXPECT_FALSE(e->IsElementAvailable());
    e->DeactivateElement();
    EXPECT_EQ(o->name, PoolElement::kIdleName);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->parent(), scene.FindNamed(CaptionPooler::kRootName));
    EXPECT_EQ(o->transform.position(), platform::Vector3(0, 0, 0));
    const platform::Quaternion r = o->transform.rotation();
    // A rotation's w is the cosine of half its angle, so 1 means that no tilt is left.
    EXPECT_NEAR(r.w, 1, 1e-6f);
    EXPECT_TRUE(e->IsElementAvailable());
}

TEST_F(CaptionPoolTest, ElementsDestroyedOrDetachedFromOutsideAreSkipped) {
    pooler.quantityToPool = 3;
    pooler.InitPoolForScene(scene);
    auto& elements = pooler.pool->poolElements;
    // Element 0 loses its object, while element 1 keeps its object but no longer hangs under the
    // root. Neither may be lent.
    platform::DestroyImmediate(elements[0]->_elementObject());
    elements[1]->_elementObject()->SetParent(nullptr);
    EXPECT_FALSE(elements[0]->IsElementAvailable());
    EXPECT_FALSE(elements[1]->IsElementAvailable());
    EXPECT_EQ(Lend(), elements[2].get());
    // Landing at index 3 shows that the two unusable entries stay in the list and growth appends
    // behind them.
    PoolElement* grown = Lend();
    EXPECT_EQ(grown, elements[3].get());
    // Handing back an element whose object is gone does nothing.
    elements[0]->DeactivateElement();
    EXPECT_EQ(elements[0]->_elementObject(), nullptr);
}

TEST_F(CaptionPoolTest, UnloadDestroysLentAndIdleBalloonsAndTheNextLoadStartsAfresh) {
    pooler.quantityToPool = 2;
    pooler.InitPoolForScene(scene);
    PoolElement* lent = Lend();
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle. Both are
    // taken before the unload empties the list.
    platform::Ref<Object> lentObject(lent->_elementObject());
    platform::Ref<Object> idleObject(pooler.pool->poolElements[1]->_elementObject());
    pooler.UnloadPool();
    EXPECT_FALSE(lentObject);
    EXPECT_FALSE(idleObject);
    EXPECT_TRUE(pooler.pool->poolElements.empty());
    // The lent balloon hangs under the mask, so destroying only what lies under the root would
    // miss it.
    EXPECT_EQ(mask->childCount(), 0u);
    pooler.InitPoolForScene(scene);
    EXPECT_EQ(pooler.pool->poolElements.size(), 2u);
    // One root, found again.
    int roots = 0;
    scene.ForEachObject([&](Object& o) { roots += o.name == CaptionPooler::kRootName; });
    EXPECT_EQ(roots, 1);
}

TEST_F(CaptionPoolTest, AMissingTemplateLendsNothingAndNeverGrows) {
    pooler.prefabToPool.path = "templates/nothing.yaml";
    pooler.quantityToPool = 3;
    pooler.InitPoolForScene(scene);
    // A failed creation must not leave an empty element behind, or the list would gain one with
    // every fetch.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pooler.FetchFromPool(), nullptr);
    EXPECT_TRUE(pooler.pool->poolElements.empty());
}

// A bad setting still yields a usable pooler: the field keeps its default, 8 for the quantity, and
// one error is added to the list.
TEST(CaptionPoolerFile, ReadsItsSettingsAndNamesFileLineAndFieldOfBadOnes) {
    struct Case {
        const char* name;
        const char* yaml;
        int quantity;
        const char* error;  // part of the one error expected, or "" for none
    };
    // In the ten thousand case, 1:17 is line and column: "quantityToPool: " takes 16 characters,
    // so the value starts at column 17.
    const Case cases[] = {
        {"plain", "quantityToPool: 5\nprefabToPool: templates/balloon.yaml\n", 5, ""},
        {"none pooled", "quantityToPool: 0\n", 0, ""},
        {"ten thousand", "quantityToPool: 10000\n", 8, ":1:17: CaptionPooler.quantityToPool: expected a whole number from 0 to 1000"},
        {"negative", "quantityToPool: -1\n", 8, "expected a whole number from 0 to 1000, got -1"},
        {"missing template", "prefabToPool: templates/none.yaml\n", 8, "CaptionPooler.prefabToPool: expected a template file of the comic, but \"templates/none.yaml\" is missing"},
        {"not a mapping", "- 1\n", 8, "expected a mapping of pooler settings"},
    };
    for (const Case& c : cases) {
        support_test::TempDir dir;
        support_test::WriteFile(dir / "templates/balloon.yaml", "objects: []\n");
        support_test::WriteFile(dir / "poolers/p.yaml", c.yaml);
        // Shared remembers poolers by file, so they are dropped here to make this case read its
        // own.
        CaptionPooler::ClearShared();
        std::vector<platform::ContentError> errors;
        auto pooler = CaptionPooler::Shared(dir / "poolers/p.yaml", dir.path(), errors);
        ASSERT_NE(pooler, nullptr) << c.name;
        EXPECT_EQ(pooler->quantityToPool, c.quantity) << c.name;
        if (*c.error) {
            ASSERT_EQ(errors.size(), 1u) << c.name;
            EXPECT_NE(errors[0].ToString().find("poolers/p.yaml"), std::string::npos) << errors[0].ToString();
            EXPECT_NE(errors[0].ToString().find(c.error), std::string::npos) << errors[0].ToString();
        } else {
            // The message after << is evaluated only on failure, which is exactly when errors[0]
            // exists.
            EXPECT_TRUE(errors.empty()) << c.name << ": " << errors[0].ToString();
        }
        // Shared: the same file gives the same pooler, and its errors again.
        std::vector<platform::ContentError> again;
        EXPECT_EQ(CaptionPooler::Shared(dir / "poolers/p.yaml", dir.path(), again), pooler) << c.name;
        EXPECT_EQ(again.size(), errors.size()) << c.name;
    }
    CaptionPooler::ClearShared();
}

}  // namespace
