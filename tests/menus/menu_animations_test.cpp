// The menus' interface animations, as their scenes and prefabs place them: the main menu's
// logo, level label, play and settings buttons and waving hand, the level list's slots, the
// shop's hand slots and the rating popup's stars each start hidden, come in (in turn, where
// their delays differ) to their shown pose as their screen opens, and snap hidden on
// Hide(true); the rating's Rate button pulses while it is open; a button takes touches only
// while shown, and the menus still work.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_controller.h"
#include "gameplay/game_controller.h"
#include "menus/loading_panel.h"
#include "menus/menu_controller.h"
#include "menus/rating_pop_up.h"
#include "menus/select_hand.h"
#include "menus/select_level.h"
#include "menus_fixture.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "ui_animation/kel_animation_kinds.h"
#include "ui_animation/kel_object.h"
#include "ui_animation/kel_show_on_enable.h"

using namespace game;
using platform::GameObject;

namespace {

// Every animation of the element at its shown pose (`shown`) or its hidden one.
bool AtPose(GameObject* go, bool shown) {
  const float want = shown ? 1.0f : 0.0f;
  bool any = false;
  if (go->GetComponent<KelAnimationFade>()) {
    any = true;
    if (go->GetComponent<platform::CanvasGroup>()->alpha != want) return false;
  }
  if (go->GetComponent<KelAnimationScale>()) {
    any = true;
    if (go->GetTransform()->GetLocalScale() != platform::Vector3(want, want, want)) return false;
  }
  return any;
}

class MenuAnimationsTest : public MenusTest {
 protected:
  /// The elements start hidden, reach their shown pose within `seconds`, and snap back on
  /// Hide(true); one whose object carries a button takes touches only while shown.
  void ExpectPopIn(const std::vector<GameObject*>& items, float seconds = 1.5f) {
    for (GameObject* go : items) {
      SCOPED_TRACE(go->GetName());
      ASSERT_NE(go->GetComponent<KelObject>(), nullptr);
      ASSERT_NE(go->GetComponent<KelShowOnEnable>(), nullptr);
      EXPECT_FALSE(AtPose(go, true));
    }
    StepSeconds(seconds);
    for (GameObject* go : items) {
      SCOPED_TRACE(go->GetName());
      EXPECT_TRUE(AtPose(go, true));
      auto* button = go->GetComponent<platform::Button>();
      if (button && button->targetGraphic) {
        EXPECT_TRUE(button->targetGraphic->raycastTarget);
      }
      go->GetComponent<KelObject>()->Hide(true);
      EXPECT_TRUE(AtPose(go, false));
      if (button && button->targetGraphic) {
        EXPECT_FALSE(button->targetGraphic->raycastTarget);
      }
      go->GetComponent<KelObject>()->Show();
    }
  }
  static float ScaleOf(GameObject* go) { return go->GetTransform()->GetLocalScale().x; }
};

TEST_F(MenuAnimationsTest, TheMainMenuComesInPieceByPiece) {
  Load("Taptoplay", 1);
  std::vector<GameObject*> items;
  for (const char* name : {"Logo", "LevelLabel", "BtnPlay", "WavingHand", "BtnSetting"}) {
    GameObject* go = GameObject::Find(name);
    ASSERT_NE(go, nullptr) << name;
    items.push_back(go);
  }
  ExpectPopIn(items);
  // The play button still starts the game once it has come in.
  StepSeconds(1);
  Click("BtnPlay");
  EXPECT_TRUE(MenuController::instance.Get()->loadingPanel->GetGameObject()->IsActiveSelf());
}

TEST_F(MenuAnimationsTest, TheLevelListsSlotsPopInColumnByColumn) {
  Catalogue(12);
  DataController::Get()->saveData.hightestLevel = 3;
  Load("Taptoplay");
  auto list = MenuController::instance.Get()->selectLevel.As<SelectLevel>();
  ASSERT_TRUE(list);
  list->OpenMe();
  Step(2);
  std::vector<GameObject*> containers;
  for (platform::CellView* view : list->scroller->GetActiveCellViews()) {
    for (auto& slot : dynamic_cast<ManagerSlotLevel*>(view)->slotLevelView) {
      containers.push_back(slot->container->GetGameObject());
    }
  }
  ASSERT_GE(containers.size(), 6u);
  // A moment in, the first column is further along than the last.
  StepSeconds(0.15f);
  EXPECT_GT(ScaleOf(containers[0]), ScaleOf(containers[2]));
  ExpectPopIn(containers);
}

TEST_F(MenuAnimationsTest, TheShopsHandsPopInAsItOpens) {
  DataController::Get()->saveData.currentLevel = 0;
  Load("GamePlay");
  GameController::Get()->BtnShop();
  Step(2);
  auto shop = GameController::Get()->Shop.As<SelectHand>();
  ASSERT_TRUE(shop);
  std::vector<GameObject*> containers;
  for (platform::CellView* view : shop->scroller->GetActiveCellViews()) {
    for (auto& slot : dynamic_cast<ManagerSlotHand*>(view)->slotHandView) {
      containers.push_back(slot->container->GetGameObject());
    }
  }
  ASSERT_GE(containers.size(), 2u);
  ExpectPopIn(containers);
}

TEST_F(MenuAnimationsTest, TheRatingStarsComeInOneAfterAnother) {
  Load("Taptoplay");
  auto* menu = MenuController::instance.Get();
  menu->ShowRating();
  auto rating = menu->ratePanel.As<RatingPopUp>();
  ASSERT_TRUE(rating);
  Step(1);
  std::vector<GameObject*> stars;
  for (int n = 1; n <= 5; ++n) {
    GameObject* star = GameObject::Find("Star" + std::to_string(n));
    ASSERT_NE(star, nullptr) << n;
    stars.push_back(star);
  }
  StepSeconds(0.35f);
  for (int n = 0; n < 4; ++n) EXPECT_GE(ScaleOf(stars[n]), ScaleOf(stars[n + 1])) << n;
  EXPECT_GT(ScaleOf(stars[0]), ScaleOf(stars[4]));
  ExpectPopIn(stars);
  // A star still picks the rating once the stars are in.
  StepSeconds(1);
  Click("Star2");
  EXPECT_EQ(rating->GetStars(), 2);
}

TEST_F(MenuAnimationsTest, TheRateButtonPulsesWhileTheRatingIsOpen) {
  Load("Taptoplay");
  MenuController::instance.Get()->ShowRating();
  Step(2);
  GameObject* rate = GameObject::Find("BtnRate");
  ASSERT_NE(rate, nullptr);
  auto* pulse = rate->GetComponent<KelAnimationPScaleLoop>();
  ASSERT_NE(pulse, nullptr);
  EXPECT_TRUE(pulse->isAnimate);
  EXPECT_TRUE(rate->GetComponent<platform::Button>()->targetGraphic->raycastTarget);
  float largest = 0;
  for (int i = 0; i < 90; ++i) {
    Step();
    largest = std::max(largest, ScaleOf(rate));
  }
  EXPECT_GT(largest, 1.1f);  // one pulse came within the second and a half
  rate->GetComponent<KelObject>()->Hide(true);
  EXPECT_FALSE(pulse->isAnimate);
  EXPECT_FALSE(rate->GetComponent<platform::Button>()->targetGraphic->raycastTarget);
  // Closing the popup stops the pulse; opening it again starts it.
  MenuController::instance.Get()->ratePanel->CloseMe();
  MenuController::instance.Get()->ShowRating();
  Step(2);
  EXPECT_TRUE(pulse->isAnimate);
}

}  // namespace
