// The road a player takes: the logo counts the launch and hands over through its loading panel
// to the menu, play goes through the menu's panel into a level, and the way back reopens the
// level list; every wait runs on the scaled game clock.
#include <gtest/gtest.h>

#include "data/data_controller.h"
#include "data/data_param.h"
#include "gameplay/game_controller.h"
#include "menus/loading_panel.h"
#include "menus/logo_controller.h"
#include "menus/menu_controller.h"
#include "menus/select_level.h"
#include "menus/text_need_translate.h"
#include "menus_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

using namespace game;
using platform::Time;

namespace {

// Plays the screens frame by frame and reads what happened from the current scene name, from
// static state in DataParam and MenuController, and from the requests recorded behind ads().
// Record() returns the save record by reference, so a test can plant values in it and later read
// what the scenes made of them. Planted values and the catalogue go in before Load, because the
// logo and the menu act on them as they run. The MenuController instance is looked up again after
// a scene change, as each menu scene brings its own.
game::SaveData& Record() { return DataController::Get()->saveData; }

}  // namespace

TEST_F(MenusTest, TheLogoHandsOverToTheMenuAfterItsPauseAndThreeSecondsOfGameTime) {
  Load("Loading");
  EXPECT_EQ(Scene(), "Loading");
  // Half speed: 3.5 s of game time takes 7 s of frames.
  Time::SetTimeScale(0.5f);
  // 6.5 s of frames are only 3.25 s of game time, short of the 3.5 s needed. The further 1 s
  // brings it to 3.75 s, so the hand-over falls between the two checks.
  StepSeconds(6.5f);
  EXPECT_EQ(Scene(), "Loading") << "the hand-over must wait in game time, not in frames";
  auto* panel = platform::GameObject::FindObjectOfType<LoadingPanel>();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->bar);
  const float partway = panel->bar->fillAmount;
  EXPECT_GT(partway, 0.3f) << "the loading bar moves while the panel waits";
  EXPECT_LT(partway, 1.0f);
  StepSeconds(1.0f);
  Time::SetTimeScale(1);
  Step(3);
  EXPECT_EQ(Scene(), "Taptoplay");
  EXPECT_TRUE(DataParam::showOpenAds);
  EXPECT_FALSE(DataParam::loadDoneLevel) << "the menu clears the hand-over flag when it starts";
}

TEST_F(MenusTest, TheFirstLaunchCountsOneAndAsksForNoAppOpenAdTheSecondAsksForLoading) {
  struct Case {
    int storedSession;
    int counted;
    size_t appOpens;
  };
  for (const Case c : {Case{0, 1, 0}, Case{1, 2, 1}}) {
    SCOPED_TRACE(c.storedSession);
    Record().session = c.storedSession;
    // checkSession is static and outlives the scene. Without this reset the second round would
    // count as the same run and its session would stay at 1 instead of going to 2.
    LogoController::checkSession = false;
    ads().appOpens.clear();
    Load("Loading");
    StepSeconds(4);
    Step(3);
    ASSERT_EQ(Scene(), "Taptoplay");
    EXPECT_EQ(Record().session, c.counted);
    ASSERT_EQ(ads().appOpens.size(), c.appOpens);
    // The first launch expects an empty list, so the first entry is read only when one is
    // expected.
    if (c.appOpens) {
      EXPECT_EQ(ads().appOpens[0], "Loading");
    }
  }
}

TEST_F(MenusTest, ALogoSeenAgainInOneRunCountsNothingButAsksForTheAppOpenAdAgain) {
  Record().session = 4;
  Load("Loading");
  StepSeconds(4);
  // checkSession is left alone here, so both logos belong to one run: the session goes from 4 to 5
  // once, while each logo adds its own ad request.
  Load("Loading");
  StepSeconds(4);
  Step(2);
  EXPECT_EQ(Record().session, 5);
  EXPECT_EQ(ads().appOpens.size(), 2u);
}

TEST_F(MenusTest, TheLogoReadsTheShippedCatalogueAtItsHandOver) {
  // Emptied first, so that any level found at the end was read during this test and not left by
  // the setup.
  DataParam::createLevel = CreateLevel{};
  Load("Loading");
  StepSeconds(4);
  Step(2);
  EXPECT_FALSE(DataParam::createLevel.get().info.empty());
}

TEST_F(MenusTest, TheMenuLabelShowsTheLevelReachedOfAllAndClampsARecordBeyondTheEnd) {
  struct Case {
    int stored, levels, kept;
    const char* label;
  };
  // The stored level counts from 0 and the label from 1, so 4 reads as 5. With 120 levels the last
  // index is 119: a stored 130 is cut to 119 in the record itself, not just in the label.
  for (const Case c :
       {Case{4, 20, 4, "Level 5/20"}, Case{130, 120, 119, "Level 120/120"}, Case{0, 4, 0, "Level 1/4"}}) {
    SCOPED_TRACE(c.label);
    Catalogue(c.levels);
    Record().hightestLevel = c.stored;
    Load("Taptoplay");
    EXPECT_EQ(Record().hightestLevel, c.kept);
    auto* menu = MenuController::instance.Get();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->textlv->GetText(), c.label);
  }
}

TEST_F(MenusTest, AnEmptyCatalogueIsReadOnceMoreByTheFirstMenuOfTheRunOnly) {
  DataParam::createLevel = CreateLevel{};
  Load("Taptoplay");
  EXPECT_FALSE(DataParam::createLevel.get().info.empty());
  EXPECT_TRUE(MenuController::loadLevelAgain);
  // Emptied again while loadLevelAgain is still set: the flag is static, so the next menu sees
  // that the one extra read is spent.
  DataParam::createLevel = CreateLevel{};
  Load("Taptoplay");
  EXPECT_TRUE(DataParam::createLevel.get().info.empty()) << "a later menu does not read it again";
}

TEST_F(MenusTest, PlayGoesToTheLevelAfterOneSecondAndTheWayBackReopensTheList) {
  Record().hightestLevel = 2;
  Record().currentLevel = 2;
  Load("Taptoplay");
  auto* menu = MenuController::instance.Get();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->selectLevel) << "the menu prepares its level list";
  EXPECT_FALSE(menu->selectLevel->GetGameObject()->IsActiveSelf());
  EXPECT_TRUE(ads().inters.empty());

  Click("BtnPlay");
  EXPECT_TRUE(menu->loadingPanel->GetGameObject()->IsActiveSelf());
  // At 0.5 s the one-second wait is half done and the menu must still be there; 0.7 s more makes
  // 1.2 s, and two frames remain for the scene change.
  StepSeconds(0.5f);
  EXPECT_EQ(Scene(), "Taptoplay");
  StepSeconds(0.7f);
  Step(2);
  ASSERT_EQ(Scene(), "GamePlay");

  GameController::Get()->Back(1);
  // stateUI is static, which is how the request to reopen the list gets across the scene change to
  // the next menu.
  EXPECT_EQ(MenuController::stateUI, 1);
  StepSeconds(1.2f);
  Step(3);
  ASSERT_EQ(Scene(), "Taptoplay");
  // The earlier pointer belonged to the menu scene that was left, so it must not be used past this
  // point.
  menu = MenuController::instance.Get();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->selectLevel);
  EXPECT_TRUE(menu->selectLevel->GetGameObject()->IsActiveSelf()) << "back from a level, the list is open";
  ASSERT_FALSE(ads().inters.empty());
  EXPECT_EQ(ads().inters.back(), "SelectLevel");
}

TEST_F(MenusTest, OfflineThePlayButtonShowsTheWarningAndLoadsNothing) {
  Load("Taptoplay");
  // The connection drops after the menu has started, so a state read only at start-up would miss
  // it.
  network().reachability = platform::NetworkReachability::NotReachable;
  Click("BtnPlay");
  auto* menu = MenuController::instance.Get();
  ASSERT_TRUE(menu->warningInternetPanel);
  EXPECT_TRUE(menu->warningInternetPanel->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(menu->loadingPanel->GetGameObject()->IsActiveSelf());
  StepSeconds(0.3f);
  EXPECT_NEAR(menu->warningInternetPanel->rect->GetLocalScale().x, 1.0f, 1e-3f) << "the warning grows to full size";
  // Two seconds is longer than the one-second wait of the loading panel, so a load started by
  // mistake would show by now.
  StepSeconds(2);
  EXPECT_EQ(Scene(), "Taptoplay");
  // OK hides it at once and collapses it for the next opening.
  Click("BtnOk");
  EXPECT_FALSE(menu->warningInternetPanel->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(menu->warningInternetPanel->rect->GetLocalScale().x, 0.0f);
}

TEST_F(MenusTest, OpeningAPopupHidesTheNativeAdAndClosingItShowsItAgainAtTheMenusAnchor) {
  Load("Taptoplay");
  auto* menu = MenuController::instance.Get();
  // Loading the menu may record native ad calls of its own; cleared, the last entry can only come
  // from the popup. Each entry pairs the shown flag with the anchor.
  ads().natives.clear();
  menu->ShowSetting();
  ASSERT_FALSE(ads().natives.empty());
  EXPECT_FALSE(ads().natives.back().first) << "the settings cover the native ad";
  menu->settingPanel->CloseMe();
  StepSeconds(0.4f);
  ASSERT_TRUE(ads().natives.back().first) << "closed, the menu shows its native ad again";
  EXPECT_EQ(ads().natives.back().second, menu->pointNative.Get());
}

TEST_F(MenusTest, TheLevelListSlidesOutFadedAndComesBackInPlaceWhenOpenedAgain) {
  Load("Taptoplay");
  auto list = MenuController::instance.Get()->selectLevel.As<SelectLevel>();
  list->OpenMe();
  Step(2);
  list->BtnBack();
  StepSeconds(0.6f);
  EXPECT_FALSE(list->GetGameObject()->IsActiveSelf());
  EXPECT_NEAR(list->rect->GetAnchoredPosition().x, list->cameraX * 0.5f, 1);
  EXPECT_NEAR(list->canvas->alpha, 0, 1e-3f);
  list->OpenMe();
  EXPECT_TRUE(list->GetGameObject()->IsActiveSelf());
  // Compared exactly and without stepping a frame: OpenMe must undo the offset and the fade
  // itself, or the list would come back invisible and half a screen aside.
  EXPECT_EQ(list->rect->GetAnchoredPosition().x, 0);
  EXPECT_EQ(list->canvas->alpha, 1);
}
