// The screen stack: main-screen changes through the two fades, stacked screens over their
// shields, the order of every notification, the back key and the loading screen.
#include "navigation_test_support.h"

#include "platform/core/log.h"
#include "platform/ui/image.h"

using game::Manager;
using game::ManagerObject;
using game::SceneDefaultAnimation;
using nav_test::JournalController;
using nav_test::NavigationTest;
using Strings = std::vector<std::string>;

namespace {

class ManagerTest : public NavigationTest {
 protected:
  ManagerTest() {
    for (const char* name : {"Top", "Popup", "Select", "Game", "Loading"}) AddScreen(name);
    AddScreen("Cover", SceneDefaultAnimation::AnimationType::Fade, true);
    platform::SceneManager::Register("Plain", [] { platform::GameObject::Create("NoController"); });
  }
};

TEST_F(ManagerTest, MainScreenLoadsBehindTheFadesInRealTime) {
  Manager::Load("Top", std::string("hello"));
  ManagerObject* object = Manager::Object();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetGameObject()->GetName(), "ManagerObject");
  EXPECT_EQ(object->GetState(), ManagerObject::State::SHIELD_FADE_OUT);
  // Game time stopped: the fades run on real time all the same.
  platform::Time::SetTimeScale(0);
  Seconds(0.25f);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(Manager::IsActiveShield());
  Seconds(0.1f);
  EXPECT_EQ(journal, (Strings{"Top:OnActive:hello"}));
  EXPECT_EQ(object->GetState(), ManagerObject::State::SHIELD_FADE_IN);
  EXPECT_EQ(Manager::stackCount(), 1);
  EXPECT_EQ(Manager::MainController(), Manager::TopController());
  Seconds(0.9f);
  EXPECT_EQ(journal.size(), 1u);
  Seconds(0.2f);
  EXPECT_EQ(journal, (Strings{"Top:OnActive:hello", "Top:OnShown"}));
  EXPECT_EQ(object->GetState(), ManagerObject::State::SHIELD_OFF);
  EXPECT_FALSE(Manager::IsActiveShield());
  // The main screen is drawn at the bottom and never gets a shield.
  EXPECT_EQ(Manager::MainController()->GetCanvas()->sortingOrder, 0);
  EXPECT_EQ(Manager::MainController()->GetShield(), nullptr);
}

TEST_F(ManagerTest, TwoPopupsOfOneSceneStackInCallOrderEachOverItsShield) {
  StartOn("Top");
  journal.clear();
  Manager::Add("Popup", std::string("Popup1"));
  Manager::Add("Popup", std::string("Popup2"));
  Frames(3);
  ASSERT_EQ(Manager::stackCount(), 3);
  EXPECT_EQ(journal, (Strings{"Popup:OnActive:Popup1", "Popup:OnActive:Popup2"}));
  auto* second = Top();
  EXPECT_EQ(game::PayloadText(second->Data.data), "Popup2");
  EXPECT_EQ(second->GetCanvas()->sortingOrder, 2);
  platform::GameObject* shield = second->GetShield();
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->GetTransform()->GetSiblingIndex(), 0);
  auto* image = shield->GetComponent<platform::Image>();
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  EXPECT_FLOAT_EQ(image->color.r, 0.235f);
  auto* rect = static_cast<platform::RectTransform*>(shield->GetTransform());
  EXPECT_EQ(rect->GetOffsetMax(), platform::Vector2(2, 2));
  EXPECT_EQ(rect->GetOffsetMin(), platform::Vector2(-2, -2));
  // A second shield is never made.
  second->CreateShield();
  EXPECT_EQ(second->GetCanvas()->GetTransform()->GetChildCount(), 2);
  // Both are shown once their runs (four frames, then 0.283 s) end.
  Seconds(0.5f);
  EXPECT_EQ(journal, (Strings{"Popup:OnActive:Popup1", "Popup:OnActive:Popup2", "Popup:OnShown", "Popup:OnShown"}));
}

TEST_F(ManagerTest, BackKeyClosesTheTopAndRefocusesTheOneBelow) {
  StartOn("Top");
  bool hiddenCalled = false;
  Manager::Add("Popup", std::string("Popup1"));
  Manager::Add("Popup", std::string("Popup2"), {}, [&] { hiddenCalled = true; });
  Seconds(0.6f);
  journal.clear();
  Back();
  Seconds(0.5f);
  EXPECT_TRUE(hiddenCalled);
  EXPECT_EQ(journal, (Strings{"Popup:OnHidden", "Popup:OnReFocus"}));
  EXPECT_EQ(Manager::stackCount(), 2);
  EXPECT_EQ(game::PayloadText(Top()->Data.data), "Popup1");
  Back();
  Seconds(0.5f);
  EXPECT_EQ(journal, (Strings{"Popup:OnHidden", "Popup:OnReFocus", "Popup:OnHidden", "Top:OnReFocus"}));
  EXPECT_EQ(Manager::stackCount(), 1);
  // The back key on the main screen hides it too, which is the screen's own default; the
  // stack is then empty and further presses and closes do nothing.
}

TEST_F(ManagerTest, BackKeyIsIgnoredWhileTheShieldIsUp) {
  Manager::Load("Top");
  Back();  // during the fade-out
  Seconds(0.4f);
  Back();  // during the fade-in
  Seconds(1.2f);
  EXPECT_EQ(journal, (Strings{"Top:OnActive:", "Top:OnShown"}));
  Manager::Object()->ShieldOn();
  EXPECT_EQ(Manager::Object()->GetState(), ManagerObject::State::SHIELD_ON);
  Back();
  Seconds(0.5f);
  EXPECT_EQ(Manager::stackCount(), 1);
  EXPECT_EQ(journal.size(), 2u);
  Manager::Object()->ShieldOff();
  EXPECT_FALSE(Manager::IsActiveShield());
}

TEST_F(ManagerTest, ShieldOffDuringAFadeDoesNotStopIt) {
  Manager::Load("Top");
  Frame();
  Manager::Object()->ShieldOff();
  EXPECT_EQ(Manager::Object()->GetState(), ManagerObject::State::SHIELD_FADE_OUT);
  Manager::Object()->ShieldOn();
  EXPECT_EQ(Manager::Object()->GetState(), ManagerObject::State::SHIELD_FADE_OUT);
  Seconds(2);
  EXPECT_EQ(journal, (Strings{"Top:OnActive:", "Top:OnShown"}));
}

TEST_F(ManagerTest, LoadingScreenStaysAsideBlocksTheBackKeyAndSurvivesMainChanges) {
  Manager::SetLoadingSceneName("Loading");
  Frames(2);
  StartOn("Top");
  EXPECT_EQ(Manager::stackCount(), 1);
  EXPECT_TRUE(journal.empty() || journal.front() != "Loading:OnActive:");
  JournalController* loading = JournalController::newest["Loading"].Get();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->GetCanvas()->sortingOrder, 98);
  EXPECT_FALSE(loading->GetGameObject()->IsActiveSelf());
  Manager::Add("Popup", std::string("Popup1"));
  Seconds(0.6f);
  journal.clear();
  Manager::LoadingAnimation(true, std::string("wait"));
  EXPECT_TRUE(loading->GetGameObject()->IsActiveSelf());
  EXPECT_TRUE(Manager::IsActiveShield());
  Back();
  Seconds(0.5f);
  EXPECT_EQ(journal, (Strings{"Loading:OnActive:wait"}));
  EXPECT_EQ(Manager::stackCount(), 2);
  Manager::LoadingAnimation(false);
  Manager::Load("Game");
  Seconds(2);
  // Only the main screen hears of its replacement; the popup goes with the single load.
  EXPECT_EQ(journal, (Strings{"Loading:OnActive:wait", "Top:OnHidden", "Game:OnActive:", "Game:OnShown"}));
  EXPECT_EQ(Manager::stackCount(), 1);
  EXPECT_EQ(JournalController::newest["Loading"].Get(), loading);
  EXPECT_EQ(Manager::LoadingSceneName(), "Loading");
}

TEST_F(ManagerTest, FullScreenCoverSwitchesTheScreenBelowOffUntilClosed) {
  StartOn("Top");
  game::Controller* top = Manager::TopController();
  Manager::Add("Cover");
  Frames(2);
  EXPECT_TRUE(top->GetGameObject()->IsActiveSelf());
  Seconds(0.5f);
  EXPECT_FALSE(top->GetGameObject()->IsActiveSelf());
  Manager::Close();
  EXPECT_TRUE(top->GetGameObject()->IsActiveSelf());  // before the hide run starts
  Seconds(0.5f);
  EXPECT_EQ(Manager::stackCount(), 1);
}

TEST_F(ManagerTest, SceneWithoutControllerAddsAnEmptyEntry) {
  StartOn("Top");
  Manager::Add("Plain");
  Frames(2);
  EXPECT_EQ(Manager::stackCount(), 2);
  EXPECT_EQ(Manager::TopController(), nullptr);
  Back();
  Manager::Close();
  Seconds(0.5f);
  EXPECT_EQ(Manager::stackCount(), 2);
}

TEST_F(ManagerTest, RecordsTravelInOrderAndAnUnmatchedSceneTakesTheWaitingOne) {
  StartOn("Top");
  journal.clear();
  Manager::Add("Popup", std::string("mine"));
  Manager::Add("Select", std::string("select"));
  platform::SceneManager::LoadSceneAsync("Game", platform::LoadSceneMode::Additive);
  Frames(3);
  // A scene loaded with nothing queued is shown with no payload.
  EXPECT_EQ(journal, (Strings{"Popup:OnActive:mine", "Select:OnActive:select", "Game:OnActive:"}));
  EXPECT_EQ(Manager::stackCount(), 4);
  journal.clear();
  // A record for a scene that never loads is taken by the next scene that does.
  {
    platform::LogCapture quiet;
    Manager::Add("Nowhere", std::string("lost"));
    platform::SceneManager::LoadSceneAsync("Popup", platform::LoadSceneMode::Additive);
    Frames(3);
  }
  EXPECT_EQ(journal, (Strings{"Popup:OnActive:lost"}));
}

TEST_F(ManagerTest, ReloadAndCloseDoNothingBeforeAnythingIsKnown) {
  Manager::Reload();
  Manager::Close();
  Manager::LoadingAnimation(true);
  Frames(3);
  EXPECT_EQ(Manager::stackCount(), 0);
  EXPECT_FALSE(Manager::IsActiveShield());
  StartOn("Top");
  journal.clear();
  Manager::Reload();
  Seconds(2);
  EXPECT_EQ(journal, (Strings{"Top:OnHidden", "Top:OnActive:", "Top:OnShown"}));
}

}  // namespace
