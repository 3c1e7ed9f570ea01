// Scene loading: single and additive, asynchronous with held activation, unloading, the
// loaded notification, and objects kept across loads.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Runs scene loads and unloads on a live engine and checks which objects, scenes and notifications
// each one leaves behind. The fixture registers three small scenes and a listener that turns a
// loaded notification into a "name:mode" string in `loaded`, so tests can check order and mode
// together. LoadNow has finished when it returns and serves as setup. Requests made through
// SceneManager need a step of the engine, so tests look at the state both before and after
// stepping.
class SceneTest : public testing_support::EngineTest {
 protected:
  SceneTest() {
    for (const char* name : {"Menu", "Game", "Popup"}) {
      // The builder runs long after the loop, so it copies the `name` pointer, which stays good
      // because it points at a string literal.
      SceneManager::Register(name, [name] {
        GameObject::Create(std::string(name) + "Root");
        GameObject::Create(std::string(name) + "Second");
      });
    }
    SceneManager::SceneLoaded().Add([this](Scene s, LoadSceneMode mode) {
      loaded.push_back(s.GetName() + (mode == LoadSceneMode::Single ? ":single" : ":additive"));
    });
  }
  std::vector<std::string> loaded;
};

TEST_F(SceneTest, SingleLoadReplacesEverythingExceptKeptObjects) {
  engine().GetSceneLoader().LoadNow("Menu", LoadSceneMode::Single);
  GameObject* kept = GameObject::Create("Kept");
  DontDestroyOnLoad(kept);
  // A Ref turns false once its object is destroyed, so it can still be tested after the load, when
  // a raw pointer would dangle.
  Ref<GameObject> menuRoot(GameObject::Find("MenuRoot"));
  SceneManager::LoadScene("Game");
  EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Menu");  // applied at the end of the frame
  engine().Step(1.0f / 60);
  EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Game");
  EXPECT_FALSE(menuRoot);
  EXPECT_TRUE(kept->IsAlive());
  EXPECT_EQ(loaded, (std::vector<std::string>{"Menu:single", "Game:single"}));
  EXPECT_EQ(SceneManager::GetSceneCount(), 1);
}

TEST_F(SceneTest, RootObjectsComeInOrderAndAdditiveScenesStack) {
  Scene menu = engine().GetSceneLoader().LoadNow("Menu", LoadSceneMode::Single);
  Scene popup = engine().GetSceneLoader().LoadNow("Popup", LoadSceneMode::Additive);
  EXPECT_EQ(SceneManager::GetSceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene(), menu);
  auto roots = popup.GetRootGameObjects();
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0]->GetName(), "PopupRoot");
  EXPECT_EQ(roots[1]->GetName(), "PopupSecond");
  // Sibling order covers objects without a parent too. The list is fetched again below because
  // `roots` was taken before the move.
  roots[1]->GetTransform()->SetAsFirstSibling();
  EXPECT_EQ(popup.GetRootGameObjects()[0]->GetName(), "PopupSecond");
  EXPECT_EQ(loaded.back(), "Popup:additive");
}

TEST_F(SceneTest, AsyncLoadWaitsForActivationAndNeverCompletesInTheFrameItStarted) {
  engine().GetSceneLoader().LoadNow("Menu", LoadSceneMode::Single);
  auto op = SceneManager::LoadSceneAsync("Game");
  // While this is false the load waits at 0.9 and Menu stays active, however many of the five
  // frames pass.
  op->allowSceneActivation = false;
  engine().StepFrames(5);
  EXPECT_FALSE(op->IsDone());
  EXPECT_FLOAT_EQ(op->GetProgress(), 0.9f);
  EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Menu");
  op->allowSceneActivation = true;
  engine().Step(1.0f / 60);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Game");

  auto immediate = SceneManager::LoadSceneAsync("Menu");
  EXPECT_FALSE(immediate->IsDone());
  engine().Step(1.0f / 60);
  EXPECT_TRUE(immediate->IsDone());
}

TEST_F(SceneTest, UnloadAsyncDestroysTheSceneObjectsInALaterFrame) {
  engine().GetSceneLoader().LoadNow("Menu", LoadSceneMode::Single);
  Scene popup = engine().GetSceneLoader().LoadNow("Popup", LoadSceneMode::Additive);
  Ref<GameObject> root(GameObject::Find("PopupRoot"));
  // The objects live on until the next step. After it the `popup` handle itself is invalid and the
  // scene count falls from 2 to 1.
  auto op = SceneManager::UnloadSceneAsync(popup);
  EXPECT_TRUE(root);
  engine().Step(1.0f / 60);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(root);
  EXPECT_FALSE(popup.IsValid());
  EXPECT_EQ(SceneManager::GetSceneCount(), 1);
}

TEST_F(SceneTest, UnknownSceneNamesAreReportedAndIgnored) {
  LogCapture capture;
  SceneManager::LoadScene("Nowhere");
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  engine().Step(1.0f / 60);
  // One line from each call, and none added by the step. LoadScene returns nothing, so the log is
  // its only sign of failure.
  EXPECT_EQ(capture.Count("Nowhere"), 2);
}

}  // namespace
