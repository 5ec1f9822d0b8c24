/*
 * Checks the object tree itself: weak references, sibling order, reparenting, copying with
 * Instantiate and component lookup. Tests act on objects in an empty scene and read the result at
 * once through pointers, child lists and positions, or through the journal where activation
 * matters. Destroy is the exception: its effect shows only after a frame has run, and until then
 * lookups and references still find the target.
 */
#include "platform/core/Object.h"
#include "platform/reflect/Instantiate.h"

#include <gtest/gtest.h>

#include "CoreTestKit.h"

using namespace platform;
using platform::core_test::CoreTest;
using platform::core_test::Journal;
using platform::core_test::Recorder;

namespace {

class ObjectTest : public CoreTest {};

TEST_F(ObjectTest, RefReadsNoneOnceItsTargetIsGone) {
    Scene& s = LoadEmpty();
    Object* a = s.CreateObject("A");
    Object* b = s.CreateObject("B", a);
    auto* comp = b->AddComponent<Recorder>(&journal, "B");
    Ref<Object> refA(a), refB(b);
    Ref<Recorder> refComp(comp);
    // A reference to the base type made from a derived one follows the same component, so it must
    // read as none at the same moment.
    Ref<Component> asBase(refComp);
    Ref<Object> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(refB->name, "B");
    EXPECT_TRUE(asBase == comp);

    // Only A is queued; B and its recorder go because they sit below it in the tree.
    Destroy(a);
    EXPECT_TRUE(refA && refB && refComp);
    engine.RunFrame();
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refComp);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(refB.get(), nullptr);

    // Unloading the scene clears references too.
    Object* c = s.CreateObject("C");
    Ref<Object> refC(c);
    SceneManager::UnloadAll();
    EXPECT_FALSE(refC);
}

TEST_F(ObjectTest, SiblingOrderAndReparenting) {
    Scene& s = LoadEmpty();
    Object* p = s.CreateObject("P");
    Object* a = s.CreateObject("A", p);
    Object* b = s.CreateObject("B", p);
    Object* c = s.CreateObject("C", p);
    auto names = [&] {
        std::string out;
        for (auto& ch : p->children()) out += ch->name;
        return out;
    };
    EXPECT_EQ(names(), "ABC");
    c->SetSiblingIndex(0);
    EXPECT_EQ(names(), "CAB");
    c->SetAsLastSibling();
    EXPECT_EQ(names(), "ABC");
    EXPECT_EQ(b->siblingIndex(), 1);

    p->transform.localPosition = {10, 0, 0};
    a->transform.localPosition = {1, 2, 3};
    b->SetParent(a);  // keeps its world pose
    EXPECT_EQ(names(), "AC");
    EXPECT_EQ(a->FindChild("B"), b);
    // P sits at x 10 and A at (1, 2, 3) inside it, so A's world position is (11, 2, 3). B was at
    // P's origin, (10, 0, 0), and holding that place under A takes the offset (-1, -2, -3).
    EXPECT_EQ(b->transform.position(), Vector3(10, 0, 0));
    EXPECT_EQ(b->transform.localPosition, Vector3(-1, -2, -3));
    a->SetParent(b);  // a cycle is refused
    EXPECT_EQ(a->parent(), p);
    // False keeps the local values instead of the world pose, so with no parent the old offset
    // (-1, -2, -3) becomes the world position.
    b->SetParent(nullptr, false);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->transform.position(), Vector3(-1, -2, -3));
}

TEST_F(ObjectTest, MovingUnderAnInactiveParentSwitchesOff) {
    Scene& s = LoadEmpty();
    Object* off = s.CreateObject("Off");
    off->SetActive(false);
    Object* a = s.CreateObject("A");
    a->AddComponent<Recorder>(&journal, "A");
    journal.clear();
    a->SetParent(off);
    a->SetParent(nullptr);
    // A's own flag stays on throughout; the callbacks come purely from the state of the parent it
    // is moved under or away from.
    EXPECT_EQ(journal, (Journal{"A.OnDisable", "A.OnEnable"}));
}

TEST_F(ObjectTest, AnObjectOutsideEverySceneAndParentStaysWhereItIsWhenAskedToMove) {
    Scene& s = LoadEmpty();
    Object* home = s.CreateObject("Home");
    // Held by its maker alone: no tree owns it, so none can take it.
    Object loose("Loose");
    loose.transform.localPosition = {1, 2, 3};
    for (Object* target : {home, static_cast<Object*>(nullptr)}) {
        loose.SetParent(target);
        EXPECT_EQ(loose.parent(), nullptr);
        EXPECT_EQ(loose.scene(), nullptr);
        EXPECT_EQ(home->childCount(), 0u);
        EXPECT_EQ(loose.transform.localPosition, Vector3(1, 2, 3));
    }
}

TEST_F(ObjectTest, InstantiateCopiesComponentsChildrenAndActiveFlags) {
    Scene& s = LoadEmpty();
    Object* tmpl = s.CreateObject("Balloon");
    // Switched off before any component is added, so the template's recorders have not woken when
    // it is copied. That keeps their Awake free for the later step, where the template itself is
    // switched on.
    tmpl->SetActive(false);
    tmpl->transform.localPosition = {1, 2, 3};
    tmpl->transform.localScale = {2, 2, 2};
    tmpl->rect = RectTransform{};
    tmpl->rect->sizeDelta = {40, 20};
    auto* r = tmpl->AddComponent<Recorder>(&journal, "T");
    auto* off = tmpl->AddComponent<Recorder>(&journal, "Toff");
    off->SetEnabled(false);
    Object* box = s.CreateObject("Box", tmpl);
    box->AddComponent<Recorder>(&journal, "TBox");
    Object* hidden = s.CreateObject("Hidden", box);
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>(&journal, "THidden");
    (void)r;

    // The template is inactive: its copy is too, and nothing is created yet.
    journal.clear();
    Object* parent = s.CreateObject("Pool");
    Object* copy = Instantiate(*tmpl, parent);
    ASSERT_NE(copy, nullptr);
    // Pool is active, so it is the copied inactive flag on the root that keeps the copy's
    // recorders from waking.
    EXPECT_EQ(journal, Journal{});
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform.localPosition, Vector3(1, 2, 3));
    EXPECT_EQ(copy->transform.localScale, Vector3(2, 2, 2));
    ASSERT_TRUE(copy->rect.has_value());
    EXPECT_EQ(copy->rect->sizeDelta, Vector2(40, 20));
    ASSERT_EQ(copy->components().size(), 2u);
    EXPECT_TRUE(copy->components()[0]->enabled());
    EXPECT_FALSE(copy->components()[1]->enabled());
    Object* copyHidden = copy->FindChild("Box/Hidden");
    ASSERT_NE(copyHidden, nullptr);
    EXPECT_FALSE(copyHidden->activeSelf());
    EXPECT_TRUE(copy->FindChild("Box")->activeSelf());
    EXPECT_NE(copy->FindChild("Box"), box);

    // Rename the copies' tags so the journal tells them apart from the template.
    for (Object* o : {copy, copy->FindChild("Box"), copyHidden})
        for (auto* rec : o->GetComponents<Recorder>()) rec->SetTag("copy." + rec->tag());
    copy->SetActive(true);
    // Toff is disabled and gets Awake without OnEnable, while THidden gets nothing because its
    // object is inactive by its own flag. Box's recorder wakes with the root.
    EXPECT_EQ(journal, (Journal{"copy.T.Awake", "copy.T.OnEnable", "copy.Toff.Awake", "copy.TBox.Awake",
                                "copy.TBox.OnEnable"}));
    EXPECT_FALSE(tmpl->activeSelf());

    // An active source gives a copy that is created at once.
    journal.clear();
    // Switching the template on wakes its own recorders under the same tags as the next copy's, so
    // the journal is cleared again before copying.
    tmpl->SetActive(true);
    journal.clear();
    Object* live = Instantiate(*tmpl);
    EXPECT_EQ(live->parent(), nullptr);
    // With no parent given, the copy becomes a root object in the scene of its source.
    EXPECT_EQ(live->scene(), &s);
    EXPECT_EQ(journal, (Journal{"T.Awake", "T.OnEnable", "Toff.Awake", "TBox.Awake", "TBox.OnEnable"}));
}

TEST_F(ObjectTest, ComponentLookups) {
    Scene& s = LoadEmpty();
    Object* root = s.CreateObject("Root");
    Object* child = s.CreateObject("Child", root);
    auto* deep = s.CreateObject("Deep", child)->AddComponent<Recorder>(&journal, "D");
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), deep);
    // The upward search begins at the object itself, not at its parent.
    EXPECT_EQ(deep->object().GetComponentInParent<Recorder>(), deep);
    EXPECT_EQ(deep->GetComponent<Recorder>(), deep);
    child->SetActive(false);
    // Deep's own flag is still on, but an inactive ancestor hides it from the search. Passing true
    // includes such objects, and the scene-wide lookup follows the same rule.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), deep);
    EXPECT_EQ(SceneManager::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(SceneManager::FindObjectOfType<Recorder>(true), deep);
    Destroy(deep);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), deep);  // until the frame ends
    engine.RunFrame();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), nullptr);
}

}  // namespace
