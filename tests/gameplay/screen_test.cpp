// The gameplay screen's buttons: advancing and wrapping past the last level, the way back, the
// level-test input, the offline check and the Space shortcut; the level label.
#include <gtest/gtest.h>

#include "data/data_controller.h"
#include "data/data_param.h"
#include "game_fixture.h"
#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "menus/loading_panel.h"
#include "menus/menu_controller.h"
#include "menus/text_need_translate.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "support/fake_services.h"

using namespace platform;
using game::DataController;

namespace {

class ScreenTest : public GameTest {
 protected:
  game::SaveData& Save() { return DataController::Get()->saveData; }
};

TEST_F(ScreenTest, TheLabelShowsTheLevelNumber) {
  LoadLevel(2);
  EXPECT_EQ(screen().txtCrrLevel->GetText(), "Level 3");
  EXPECT_EQ(screen().GetShownLevel(), 3);
}

// With 50 levels, moving on from the last one records position 50; the next load plays
// position 0 as level 1 and the highest level stays where it was.
TEST_F(ScreenTest, NextAfterTheLastLevelWrapsToTheFirst) {
  DataController::Get()->maxLevel = 50;
  Save().hightestLevel = 49;
  LoadLevel(3);
  Save().currentLevel = 49;
  screen().Next();
  EXPECT_EQ(Save().currentLevel, 50);
  EXPECT_EQ(Save().hightestLevel, 49);
  Step(3);  // the scene reloads
  EXPECT_EQ(Save().currentLevel, 0);
  EXPECT_EQ(screen().GetShownLevel(), 1);
}

TEST_F(ScreenTest, NextRaisesTheHighestLevel) {
  LoadLevel(1);
  screen().Next();
  EXPECT_EQ(Save().currentLevel, 2);
  EXPECT_EQ(Save().hightestLevel, 2);
}

TEST_F(ScreenTest, BackWithTwoAdvancesLikeNextAndOtherIdsDoNot) {
  LoadLevel(1);
  screen().Back(1);
  EXPECT_EQ(Save().currentLevel, 1);
  EXPECT_EQ(game::MenuController::stateUI.get(), 1);
  EXPECT_TRUE(screen().loadPanel->GetGameObject()->IsActiveSelf());
  LoadLevel(1);
  screen().Back(2);
  EXPECT_EQ(Save().currentLevel, 2);
  EXPECT_EQ(Save().hightestLevel, 2);
  // One second later the menu replaces the level.
  StepSeconds(1.2f);
  EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Taptoplay");
}

TEST_F(ScreenTest, TheLevelTestInputPlaysTheTypedPosition) {
  DataController::Get()->maxLevel = 20;
  LoadLevel(0);
  screen().IF->SetText("12");
  screen().BtnOK();
  EXPECT_EQ(Save().currentLevel, 12);
  EXPECT_EQ(Save().hightestLevel, 12);
  screen().IF->SetText("");
  screen().BtnOK();  // nothing typed: ignored
  EXPECT_EQ(Save().currentLevel, 12);
}

TEST_F(ScreenTest, OfflineTheButtonsThatNeedTheNetworkChangeNothing) {
  LoadLevel(1);
  testing_support::InstallFake<testing_support::FakeReachability>(Network::service).reachability =
      NetworkReachability::NotReachable;
  LogCapture log;
  screen().Restart();
  screen().Back(2);
  screen().NextCurrentLevel(false);
  screen().BtnHint();
  EXPECT_EQ(Save().currentLevel, 1);
  EXPECT_EQ(log.Count("no internet"), 4);
  Step(3);
  EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "GamePlay");
  EXPECT_EQ(screen().GetShownLevel(), 2);
}

TEST_F(ScreenTest, SpaceRestartsTheLevel) {
  LoadLevel(0);
  Ref<game::LevelManager> before(&level());
  engine().QueueInput(InputEvent::KeyDown(KeyCode::Space));
  Step(2);
  EXPECT_FALSE(before);
  EXPECT_TRUE(game::LevelManager::Get());
}

TEST_F(ScreenTest, TheButtonsSlideInFromOffScreen) {
  LoadLevel(0, 1);
  const float y = 6.4f;  // the camera's half-height on this screen
  EXPECT_NEAR(screen().btnBack->GetTransform()->GetPosition().y, y * 1.2f, 0.2f);
  StepSeconds(0.6f);
  EXPECT_NEAR(screen().btnBack->GetTransform()->GetPosition().y, y * 0.6f, 0.05f);
  EXPECT_NEAR(screen().btnHint->GetTransform()->GetPosition().y, y * -0.85f, 0.05f);
}

}  // namespace
