// The way back from a level: the gameplay screen's loading panel is the menu's own, with a bar
// that fills and a coil that turns while the menu loads behind it.
#include <gtest/gtest.h>

#include "gameplay/game_controller.h"
#include "menus/loading_panel.h"
#include "menus/menu_controller.h"
#include "menus_fixture.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

using namespace game;

namespace {

TEST_F(MenusTest, TheWayBackShowsAMovingBarAndATurningCoilLikeTheMenu) {
  Load("GamePlay");
  ASSERT_EQ(Scene(), "GamePlay");
  GameController* game = GameController::Get();
  ASSERT_NE(game, nullptr);
  LoadingPanel* panel = game->loadPanel.Get();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->bar) << "the gameplay panel has the progress bar";
  ASSERT_TRUE(panel->spinner) << "and the coil";
  EXPECT_EQ(panel->scenes, "Taptoplay");
  EXPECT_FALSE(panel->GetGameObject()->IsActiveSelf()) << "hidden until the way back";

  game->Back(1);
  EXPECT_TRUE(panel->GetGameObject()->IsActiveSelf());
  StepSeconds(0.3f);
  ASSERT_EQ(Scene(), "GamePlay");
  const float fill = panel->bar->fillAmount;
  const float angle = panel->spinner->GetLocalAngle();
  EXPECT_GT(fill, 0.0f);
  StepSeconds(0.3f);
  ASSERT_EQ(Scene(), "GamePlay") << "still waiting for the hand-over";
  EXPECT_GT(panel->bar->fillAmount, fill) << "the bar moves on";
  EXPECT_LT(panel->bar->fillAmount, 1.0f);
  EXPECT_NE(panel->spinner->GetLocalAngle(), angle) << "the coil turns";

  StepSeconds(1.0f);
  Step(3);
  ASSERT_EQ(Scene(), "Taptoplay");
  // The menu's panel is built from the same parts.
  LoadingPanel* menuPanel = MenuController::instance.Get()->loadingPanel.Get();
  ASSERT_NE(menuPanel, nullptr);
  EXPECT_TRUE(menuPanel->bar);
  EXPECT_TRUE(menuPanel->spinner);
  EXPECT_EQ(menuPanel->scenes, "GamePlay");
  EXPECT_EQ(menuPanel->rect->GetGameObject()->GetName(), "Cover");
}

}  // namespace
