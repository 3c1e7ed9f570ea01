// The single-instance base: finding, creating, keeping, and refusing once torn down.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "bases/singleton1.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "support/test_support.h"

using platform::GameObject;

namespace {

// Needs no members, because finding, creating and refusing all come from the base. The class name
// shows up in the name of the created object and in the log messages.
class Notifier : public game::Singleton1<Notifier> {};

// Asks for its own instance while it wakes, as a notifier that registers itself would.
class SelfRegistering : public game::Singleton1<SelfRegistering> {
 public:
  SelfRegistering* seenInAwake = nullptr;
  // When the outer Instance() call creates the object, this runs before that call has returned.
  // The base must hand out the instance that is just waking and neither block nor create a second
  // one.
  void Awake() override { seenInAwake = Instance(); }
};

using Singleton1Test = testing_support::EngineTest;

TEST_F(Singleton1Test, WithNoneInTheScenesOneIsCreatedKeptAndReused) {
  platform::LogCapture log;
  Notifier* created = Notifier::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetGameObject()->GetName(), "(singleton) Notifier");
  EXPECT_TRUE(log.Contains("'(singleton) Notifier' was created"));
  EXPECT_EQ(Notifier::Instance(), created);
  EXPECT_EQ(GameObject::FindObjectsOfType<Notifier>().size(), 1u);

  platform::SceneManager::Register("Next", [] { GameObject::Create("Other"); });
  // Loading in Single mode replaces the open scene, so getting the same pointer afterwards shows
  // that the created object outlives its scene.
  engine().GetSceneLoader().LoadNow("Next", platform::LoadSceneMode::Single);
  EXPECT_EQ(Notifier::Instance(), created);
}

TEST_F(Singleton1Test, OneAlreadyInTheScenesIsFoundAndNotCopied) {
  Notifier* placed = GameObject::Create("Placed")->AddComponent<Notifier>();
  EXPECT_EQ(Notifier::Instance(), placed);
  // A created instance would carry this name, so its absence shows that the placed one was used as
  // it is.
  EXPECT_EQ(GameObject::Find("(singleton) Notifier"), nullptr);
}

TEST_F(Singleton1Test, MoreThanOneInTheScenesIsAnErrorAndTheFirstIsUsed) {
  Notifier* first = GameObject::Create("A")->AddComponent<Notifier>();
  GameObject::Create("B")->AddComponent<Notifier>();
  platform::LogCapture log;
  EXPECT_EQ(Notifier::Instance(), first);
  EXPECT_TRUE(log.Contains("2 instances of 'Notifier'"));
}

TEST_F(Singleton1Test, OnceAnyInstanceIsDestroyedTheAccessorReturnsNoneForTheRun) {
  Notifier* kept = GameObject::Create("Kept")->AddComponent<Notifier>();
  Notifier* extra = GameObject::Create("Extra")->AddComponent<Notifier>();
  EXPECT_EQ(Notifier::Instance(), kept);
  // Destroys only the spare one. The instance returned so far stays in the scene, yet the accessor
  // must refuse from here on.
  platform::Destroy(extra->GetGameObject());
  engine().Step(1.0f / 60.0f);

  platform::LogCapture log;
  EXPECT_EQ(Notifier::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("already destroyed"));
  EXPECT_EQ(GameObject::Find("(singleton) Notifier"), nullptr);
  // Lets another frame pass to show that the refusal is lasting and not tied to the frame of the
  // destruction.
  engine().Step(1.0f / 60.0f);
  EXPECT_EQ(Notifier::Instance(), nullptr);

  TearDown();
  platform::Engine next;
  EXPECT_NE(Notifier::Instance(), nullptr);  // a new run starts over
}

TEST_F(Singleton1Test, AnInstanceThatAsksForItselfWhileWakingGetsItself) {
  SelfRegistering* created = SelfRegistering::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->seenInAwake, created);
  EXPECT_EQ(GameObject::FindObjectsOfType<SelfRegistering>().size(), 1u);
}

TEST_F(Singleton1Test, ConcurrentCallersAllGetTheSameSingleInstance) {
  // Sized before the threads start, so each one writes its own element without the vector moving
  // and no lock is needed.
  std::vector<Notifier*> seen(8, nullptr);
  std::vector<std::thread> callers;
  for (size_t i = 0; i < seen.size(); ++i) {
    callers.emplace_back([&seen, i] { seen[i] = Notifier::Instance(); });
  }
  // All threads must have finished before their results are read.
  for (std::thread& t : callers) t.join();
  // Without this check, eight null pointers would also count as all the same.
  ASSERT_NE(seen[0], nullptr);
  for (Notifier* n : seen) EXPECT_EQ(n, seen[0]);
  EXPECT_EQ(GameObject::FindObjectsOfType<Notifier>().size(), 1u);
}

}  // namespace
