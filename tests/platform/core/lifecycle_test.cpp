// Lifecycle order, activation, destruction and Ref semantics of the object model.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/transform.h"
#include "support/test_support.h"

using namespace platform;
using testing_support::EngineTest;
using testing_support::Recorder;

namespace {

// Runs small scenes through the engine and checks which hooks fire, in what order, and what
// handles and lookups return afterwards. Recorder components write "label:Hook" strings into one
// journal vector owned by the fixture, and the tests compare that journal, whole or by its tail,
// after activating, stepping or destroying objects. Because a recorder gets its journal only after
// it is added, many tests deactivate the object first, add the recorder, then activate it. The
// transform and find tests use no journal and build their own engine.
class LifecycleTest : public EngineTest {
 protected:
  Recorder* Add(GameObject* go, const std::string& label) {
    auto* r = go->AddComponent<Recorder>();
    r->journal = &journal;
    r->label = label;
    return r;
  }
  std::vector<std::string> journal;
};

// Journal entries are recorded from Awake on, so components added with Add() miss their own
// Awake and OnEnable unless the object is inactive or a construction is open.
TEST_F(LifecycleTest, ConstructionDefersAwakeUntilTheWholeBatchExists) {
  World& world = engine().GetWorld();
  // While the construction is open, creating objects and adding components runs no hooks, so both
  // recorders have their journal and label before Awake.
  world.BeginConstruction();
  GameObject* a = GameObject::Create("a");
  Add(a, "a");
  GameObject* b = GameObject::Create("b", a->GetTransform());
  Add(b, "b");
  EXPECT_TRUE(journal.empty());
  world.EndConstruction();
  // The batch wakes object by object: a gets Awake and OnEnable before b gets Awake. The extra
  // parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(journal, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdateThenUpdateAndLateUpdateEveryFrame) {
  GameObject* go = GameObject::Create("go");
  go->SetActive(false);
  Add(go, "r");
  go->SetActive(true);
  engine().Step(1.0f / 60);
  engine().Step(1.0f / 60);
  const std::vector<std::string> expected = {"r:Awake",      "r:OnEnable", "r:Start",     "r:Update",
                                             "r:LateUpdate", "r:Update",   "r:LateUpdate"};
  // Fixed steps interleave at 0.02 s; leave them out of the comparison.
  std::vector<std::string> frame;
  // Two steps of 1/60 s add up to about 0.033 s, which passes the 0.02 s fixed interval, so a
  // FixedUpdate entry can land among the frame hooks.
  for (const auto& e : journal)
    if (e != "r:FixedUpdate") frame.push_back(e);
  EXPECT_EQ(frame, expected);
}

TEST_F(LifecycleTest, ObjectCreatedInactiveWakesOnlyWhenActivated) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", parent->GetTransform());
  Add(child, "c");
  // Whole frames pass without waking the child, so it is activation and not elapsed time that
  // triggers Awake.
  engine().StepFrames(3);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child->IsActiveInHierarchy());
  // The child's own flag stays true under an inactive parent; only the combined state in the
  // hierarchy is false.
  EXPECT_TRUE(child->IsActiveSelf());
  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
  EXPECT_TRUE(child->IsActiveInHierarchy());
}

TEST_F(LifecycleTest, DeactivatingRunsOnDisableAndReactivatingOnEnableWithoutSecondAwakeOrStart) {
  GameObject* go = GameObject::Create("go");
  go->SetActive(false);
  Add(go, "r");
  go->SetActive(true);
  // A step of 0.001 s stays far below the 0.02 s fixed interval, so the exact comparison below
  // needs no filter for FixedUpdate.
  engine().Step(0.001f);
  go->SetActive(false);
  go->SetActive(true);
  engine().Step(0.001f);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate",
                                               "r:OnDisable", "r:OnEnable", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNotStartedUntilEnabled) {
  GameObject* go = GameObject::Create("go");
  go->SetActive(false);
  Recorder* r = Add(go, "r");
  // Disabling happens while the object is still inactive, so no OnDisable is recorded. Activation
  // then gives Awake alone, and OnEnable and Start wait for SetEnabled(true).
  r->SetEnabled(false);
  go->SetActive(true);
  engine().Step(0.001f);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake"}));
  r->SetEnabled(true);
  engine().Step(0.001f);
  EXPECT_EQ(journal, (std::vector<std::string>{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadNull) {
  GameObject* go = GameObject::Create("go");
  GameObject* child = GameObject::Create("child", go->GetTransform());
  // Deactivating the parent is enough to hold back the child's Awake until its recorder has a
  // journal; activating the parent then wakes the child too.
  go->SetActive(false);
  Recorder* r = Add(child, "c");
  go->SetActive(true);
  Ref<GameObject> ref(go);
  Ref<Recorder> childRef(r);
  Destroy(go);
  EXPECT_TRUE(ref);  // still there until the frame ends
  EXPECT_EQ(GameObject::Find("go"), go);
  engine().Step(0.001f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref, nullptr);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(GameObject::Find("go"), nullptr);
  // This must stop the test on a short journal: size() is unsigned, so size() - 2 would wrap
  // around and index far out of range.
  ASSERT_GE(journal.size(), 2u);
  // Only the tail is compared, so the test does not fix which other hooks run in the frame that
  // ends with the destruction.
  EXPECT_EQ(journal[journal.size() - 2], "c:OnDisable");
  EXPECT_EQ(journal.back(), "c:OnDestroy");
}

TEST_F(LifecycleTest, DestroyImmediateRunsHooksAndNullsRefsAtOnce) {
  GameObject* go = GameObject::Create("go");
  go->SetActive(false);
  Add(go, "r");
  go->SetActive(true);
  Ref<GameObject> ref(go);
  // No step follows before the checks, so both the OnDestroy hook and the cleared Ref must come
  // from this call itself.
  DestroyImmediate(go);
  EXPECT_FALSE(ref);
  EXPECT_EQ(journal.back(), "r:OnDestroy");
  engine().Step(0.001f);  // frees the memory; nothing else happens
  EXPECT_EQ(engine().GetWorld().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ComponentDestroyedAloneLeavesItsObject) {
  GameObject* go = GameObject::Create("go");
  Recorder* r = go->AddComponent<Recorder>();
  Ref<Recorder> ref(r);
  Destroy(r);
  engine().Step(0.001f);
  EXPECT_FALSE(ref);
  // Destroying a component must not take its owner along; the object stays alive and merely stops
  // finding the component.
  EXPECT_TRUE(go->IsAlive());
  EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, UpdateSeesComponentsAddedDuringTheFrameOnlyFromTheNextFrame) {
  struct Spawner : Component {
    // A local struct cannot reach the fixture's members, so the journal is handed over as a
    // pointer.
    std::vector<std::string>* journal = nullptr;
    bool spawned = false;
    void Update() override {
      // Update runs again in the second step; without this guard each frame would spawn another
      // object.
      if (spawned) return;
      spawned = true;
      GameObject* go = GameObject::Create("spawned");
      auto* r = go->AddComponent<Recorder>();
      // Awake and OnEnable have already run inside AddComponent by now, which is why the expected
      // journal begins at s:Start.
      r->journal = journal;
      r->label = "s";
    }
  };
  auto* spawner = GameObject::Create("spawner")->AddComponent<Spawner>();
  spawner->journal = &journal;
  engine().Step(0.001f);
  EXPECT_TRUE(journal.empty());  // not started, so no Update or LateUpdate in its first frame
  engine().Step(0.001f);
  EXPECT_EQ(journal, (std::vector<std::string>{"s:Start", "s:Update", "s:LateUpdate"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject* inactive = GameObject::Create("inactive");
  inactive->SetActive(false);
  GameObject* go = GameObject::Create("go");
  go->SetActive(false);
  Add(go, "r");
  go->SetActive(true);
  // Reparenting alone changes the active state: OnDisable is the last entry although no frame is
  // stepped.
  go->GetTransform()->SetParent(inactive->GetTransform());
  EXPECT_FALSE(go->IsActiveInHierarchy());
  EXPECT_EQ(journal.back(), "r:OnDisable");
}

TEST(TransformTest, WorldAndLocalValuesFollowTheHierarchy) {
  // Create is not handed a world, so the engine is built before the first object.
  Engine engine;
  GameObject* parent = GameObject::Create("parent");
  parent->GetTransform()->SetLocalPosition({10, 0, 0});
  parent->GetTransform()->SetLocalAngle(90);
  parent->GetTransform()->SetLocalScale({2, 2, 1});
  GameObject* child = GameObject::Create("child", parent->GetTransform());
  child->GetTransform()->SetLocalPosition({1, 0, 0});
  // Scale applies first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns 90
  // degrees to (0, 2, 0) and shifts to (10, 2, 0).
  const Vector3 world = child->GetTransform()->GetPosition();
  EXPECT_NEAR(world.x, 10, 1e-5);
  EXPECT_NEAR(world.y, 2, 1e-5);
  EXPECT_NEAR(child->GetTransform()->GetAngle(), 90, 1e-4);

  // Keeping the world position while moving to the root.
  child->GetTransform()->SetParent(nullptr);
  // With no parent, local and world values coincide, so the local values must absorb what the
  // parent supplied: y becomes 2 and the scale 2 instead of 1.
  EXPECT_NEAR(child->GetTransform()->GetLocalPosition().y, 2, 1e-5);
  EXPECT_NEAR(child->GetTransform()->GetLocalScale().x, 2, 1e-5);
}

TEST(TransformTest, SiblingOrderAndFindByPath) {
  Engine engine;
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->GetTransform());
  GameObject* b = GameObject::Create("b", root->GetTransform());
  GameObject* c = GameObject::Create("c", b->GetTransform());
  EXPECT_EQ(b->GetTransform()->GetSiblingIndex(), 1);
  // The order changes from a, b to b, a, which moves a from index 0 to 1.
  b->GetTransform()->SetAsFirstSibling();
  EXPECT_EQ(root->GetTransform()->GetChild(0), b->GetTransform());
  EXPECT_EQ(a->GetTransform()->GetSiblingIndex(), 1);
  EXPECT_EQ(root->GetTransform()->Find("b/c"), c->GetTransform());
  // Find looks among direct children for each path segment. Since c sits below b, it is reached as
  // "b/c" but not as "c".
  EXPECT_EQ(root->GetTransform()->Find("c"), nullptr);
  a->GetTransform()->SetAsFirstSibling();
  EXPECT_EQ(root->GetTransform()->GetChild(0), a->GetTransform());
}

TEST(TransformTest, CannotBecomeAChildOfItsOwnDescendant) {
  Engine engine;
  // Console output is a process-wide switch, so it is turned back on at the end for the tests that
  // follow.
  Log::SetConsoleOutput(false);
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->GetTransform());
  // Accepting this would close a loop, a under b under a. The call is refused and a remains a
  // root.
  a->GetTransform()->SetParent(b->GetTransform());
  EXPECT_EQ(a->GetTransform()->GetParent(), nullptr);
  Log::SetConsoleOutput(true);
}

TEST(FindTest, FindByNameTypeAndTagSkipsInactiveUnlessAsked) {
  Engine engine;
  // The tag is registered with the project settings before an object takes it.
  ProjectSettings::Get().AddTag("Enemy");
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Recorder>();
  a->SetTag("Enemy");
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("a"), nullptr);
  EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
  // Passing true includes inactive objects, so the same search that just returned null now finds
  // the recorder.
  EXPECT_NE(GameObject::FindObjectOfType<Recorder>(true), nullptr);
  a->SetActive(true);
  EXPECT_EQ(GameObject::Find("a"), a);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
}

}  // namespace
