// The level list's slots and scrolling, the rating popup's thresholds and the hand shop's
// purchases through a rewarded ad.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/data_controller.h"
#include "data/data_param.h"
#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "menus/loading_panel.h"
#include "menus/menu_controller.h"
#include "menus/rating_pop_up.h"
#include "menus/select_hand.h"
#include "menus/select_level.h"
#include "menus/text_need_translate.h"
#include "menus_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/input_state.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

using namespace game;

namespace {

// Returns a reference into the live save data, so a test's writes are what the game reads next,
// and its reads see what the game has just changed.
SaveData& Record() { return DataController::Get()->saveData; }

class LevelListTest : public MenusTest {
 protected:
  // Level count and progress go in before the scene loads and the list opens, so the rows are
  // built from them. `highest` is zero-based, like the slot indices.
  SelectLevel& OpenList(int levels, int highest) {
    Catalogue(levels);
    Record().hightestLevel = highest;
    Load("Taptoplay");
    auto list = MenuController::instance.Get()->selectLevel.As<SelectLevel>();
    EXPECT_TRUE(list);
    list->OpenMe();
    Step(2);
    return *list;
  }
  /// The live slot showing level `index`, or null when it is not in view.
  static SlotLevel* SlotOf(SelectLevel& list, int index) {
    for (platform::CellView* view : list.scroller->GetActiveCellViews()) {
      auto* row = dynamic_cast<ManagerSlotLevel*>(view);
      for (auto& slot : row->slotLevelView) {
        // A slot past the end of the catalogue has its container switched off, so it is passed
        // over even if its index matches.
        if (slot->container->GetGameObject()->IsActiveSelf() && slot->GetIndexLevel() == index) return slot.Get();
      }
    }
    return nullptr;
  }
};

}  // namespace

// Ten levels at three to a row need four rows, the last one partly filled. With the highest level
// at index 4, indices 0 to 3 are done, 4 is current and 5 to 9 are locked.
TEST_F(LevelListTest, SlotsAreDoneCurrentOrLockedAroundTheHighestLevel) {
  SelectLevel& list = OpenList(10, 4);
  ASSERT_EQ(list.GetNumberOfCells(*list.scroller), 4);
  // Position 1 is the top of the list. The cases below look up indices 0 to 9 without scrolling
  // again, so all four rows have to be live here.
  list.scroller->SetNormalizedPosition(1);
  struct Case {
    int index;
    size_t look;  // into sps: 0 locked, 1 current, 2 done
    bool locked;
  };
  for (const Case c : {Case{0, 2, false}, Case{3, 2, false}, Case{4, 1, false}, Case{5, 0, true}, Case{9, 0, true}}) {
    SCOPED_TRACE(c.index);
    SlotLevel* slot = SlotOf(list, c.index);
    ASSERT_NE(slot, nullptr);
    // Indices are zero-based but labels start at 1, so index 4 reads "5".
    EXPECT_EQ(slot->text->GetText(), std::to_string(c.index + 1));
    EXPECT_EQ(slot->container->sprite, list.sps[c.look]);
    EXPECT_EQ(slot->lockLevel->IsActiveSelf(), c.locked);
  }
  // The last row holds level 10 alone: the two slots beyond the catalogue show nothing.
  platform::CellView* last = list.scroller->GetActiveCellViews().back();
  // Row 3 covers indices 3 * 3 = 9 to 11, while a catalogue of ten ends at index 9. The name gives
  // the row's full span, not the levels that exist.
  EXPECT_EQ(last->GetGameObject()->GetName(), "Cell 9 to 11");
  auto* row = dynamic_cast<ManagerSlotLevel*>(last);
  EXPECT_TRUE(row->slotLevelView[0]->container->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(row->slotLevelView[1]->container->GetGameObject()->IsActiveSelf());
  EXPECT_FALSE(row->slotLevelView[2]->container->GetGameObject()->IsActiveSelf());
}

// Index 5 is the last of six levels, so the current slot has nothing after it to lock.
TEST_F(LevelListTest, TheLastLevelReachedIsCurrentAndNoSlotIsLocked) {
  SelectLevel& list = OpenList(6, 5);
  SlotLevel* last = SlotOf(list, 5);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->container->sprite, list.sps[1]);
  EXPECT_FALSE(last->lockLevel->IsActiveSelf());
}

TEST_F(LevelListTest, ALockedSlotOnlyClicksADoneSlotStartsItsLevelThroughTheLoadingPanel) {
  SelectLevel& list = OpenList(10, 4);
  auto* menu = MenuController::instance.Get();
  // The click is detected by the number of voices growing, so the count has to be taken before the
  // press.
  const size_t clicksBefore = audio().GetVoices().size();
  SlotOf(list, 7)->BtnSelectLevel();
  EXPECT_GT(audio().GetVoices().size(), clicksBefore) << "a locked slot still clicks";
  EXPECT_FALSE(menu->loadingPanel->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(Record().currentLevel, 0);

  SlotOf(list, 2)->BtnSelectLevel();
  EXPECT_EQ(Record().currentLevel, 2);
  // Replaying an earlier level moves only the current level; the progress already made stays at 4.
  EXPECT_EQ(Record().hightestLevel, 4);
  EXPECT_TRUE(menu->loadingPanel->GetGameObject()->IsActiveSelf());
  // The loading panel holds the menu for a while before it changes scene, so the clock has to run
  // past that wait, with two more frames for the new scene to settle.
  StepSeconds(1.2f);
  Step(2);
  EXPECT_EQ(Scene(), "GamePlay");
}

// A plain TEST is enough because the position comes from a static function of two numbers, with no
// engine or scene.
TEST(LevelListScroll, TheProgressIsScrolledIntoViewSnappingNearTheEnds) {
  struct Case {
    int highest;
    float position;
  };
  // Between the ends the position is 1 - highest / 120: 9 gives 1 - 0.075 = 0.925 and 60 gives
  // 0.5. Near the ends it snaps: 8 would give 0.933 but becomes 1, and 115 would give 0.042 but
  // becomes 0.
  for (const Case c : {Case{0, 1}, Case{8, 1}, Case{9, 0.925f}, Case{60, 0.5f}, Case{115, 0}, Case{119, 0}}) {
    SCOPED_TRACE(c.highest);
    EXPECT_NEAR(SelectLevel::ScrollPositionFor(c.highest, 120), c.position, 1e-4f);
  }
}

TEST_F(LevelListTest, AThousandRowsKeepOnlyTheRowsInViewAliveWhileScrolling) {
  SelectLevel& list = OpenList(3000, 1500);
  EXPECT_EQ(list.GetNumberOfCells(*list.scroller), 1000);
  // Opening the list scrolls to the progress: 1500 of 3000 levels is halfway, hence 0.5.
  EXPECT_NEAR(list.scroller->GetNormalizedPosition(), 0.5f, 0.01f);
  ASSERT_NE(SlotOf(list, 1500), nullptr) << "the current level is in view";
  const size_t live = list.scroller->GetActiveCellViews().size();
  EXPECT_LT(live, 12u);
  for (float to : {0.0f, 0.25f, 0.75f, 1.0f}) {
    list.scroller->SetNormalizedPosition(to);
    Step();
    // One extra row is allowed because a scroll offset that cuts through the rows can show part of
    // one more than the opening position did.
    EXPECT_LE(list.scroller->GetActiveCellViews().size(), live + 1);
  }
  // The loop's last stop is 1.0, the top, so index 0 must have been filled into a row again.
  EXPECT_NE(SlotOf(list, 0), nullptr) << "the top row shows level 1 again";
}

TEST_F(LevelListTest, AFingerDragsAThousandRowsAndTheRowsInViewStayFilledInOrder) {
  SelectLevel& list = OpenList(3000, 0);
  ASSERT_EQ(list.scroller->GetNormalizedPosition(), 1.0f);
  const float x = platform::Screen::GetWidth() * 0.5f;
  const float y = platform::Screen::GetHeight() * 0.5f;
  const size_t live = list.scroller->GetActiveCellViews().size();
  // Five quick flicks upward (pointer y grows upward), each let go so the list glides on.
  for (int flick = 0; flick < 5; ++flick) {
    // The finger starts 200 below the middle and makes eight moves of 60, ending at -200 + 480 =
    // 280 above it. The release is queued at that same point, so it adds no jump of its own. A
    // frame runs after each move so the list sees a steady drag.
    engine().QueueInput(platform::InputEvent::PointerDown({x, y - 200}));
    Step();
    for (int i = 1; i <= 8; ++i) {
      engine().QueueInput(platform::InputEvent::PointerMove({x, y - 200 + 60.0f * i}));
      Step();
    }
    engine().QueueInput(platform::InputEvent::PointerUp({x, y + 280}));
    Step(10);
  }
  const float after = list.scroller->GetNormalizedPosition();
  EXPECT_LT(after, 1.0f) << "the list moved with the finger";
  EXPECT_GT(after, 0.0f);
  const auto views = list.scroller->GetActiveCellViews();
  EXPECT_LE(views.size(), live + 1) << "scrolling recycles rows instead of making new ones";
  for (size_t i = 0; i < views.size(); ++i) {
    auto* row = dynamic_cast<ManagerSlotLevel*>(views[i]);
    ASSERT_NE(row, nullptr);
    // A recycled row must be refilled for its new place: row 7 has to start at index 21, not at
    // the index it showed before.
    EXPECT_EQ(row->slotLevelView[0]->GetIndexLevel(), row->dataIndex * 3) << "row " << row->dataIndex;
    if (i > 0) {
      EXPECT_EQ(row->dataIndex, views[i - 1]->dataIndex + 1);
    }
  }
  EXPECT_GT(views.front()->dataIndex, 0) << "the first rows scrolled out of view";
}

// ---- rating ----------------------------------------------------------------------------------

TEST_F(MenusTest, RatingFourOrFiveStarsOpensTheStorePageAndAnyConfirmationRecordsIt) {
  struct Case {
    int stars;  // 0: confirm untouched
    bool opens;
  };
  // Five stars are preset, so confirming untouched counts as five and opens the store. Four is the
  // lowest rating that does; three and one are recorded without opening anything.
  for (const Case c : {Case{0, true}, Case{5, true}, Case{4, true}, Case{3, false}, Case{1, false}}) {
    SCOPED_TRACE(c.stars);
    // All cases share one engine and one browser fake, so the rated flag and the opened pages are
    // cleared before each.
    Record().isRate = false;
    browser().opened.clear();
    Load("Taptoplay");
    auto* menu = MenuController::instance.Get();
    menu->ShowRating();
    auto rating = menu->ratePanel.As<RatingPopUp>();
    ASSERT_TRUE(rating);
    EXPECT_TRUE(DataParam::isShowRating);
    EXPECT_EQ(rating->GetStars(), 5);
    if (c.stars) rating->BtnSlectStar(c.stars);
    for (size_t i = 0; i < rating->lstStar.size(); ++i) {
      // The first n stars are lit: a choice of 3 leaves elements 0, 1 and 2 active and 3 and 4
      // off.
      EXPECT_EQ(rating->lstStar[i]->IsActiveSelf(), static_cast<int>(i) < (c.stars ? c.stars : 5));
    }
    rating->BtnConfirmRate();
    EXPECT_TRUE(Record().isRate);
    EXPECT_EQ(browser().opened.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_NE(browser().opened[0].find("/store/apps/details?id="), std::string::npos);
    }
    EXPECT_FALSE(rating->GetGameObject()->IsActiveSelf());
  }
}

TEST_F(MenusTest, ClosingTheRatingWithoutConfirmingRecordsNothing) {
  Load("Taptoplay");
  auto* menu = MenuController::instance.Get();
  menu->ShowRating();
  menu->ratePanel.As<RatingPopUp>()->BtnClose();
  EXPECT_FALSE(Record().isRate);
  EXPECT_TRUE(browser().opened.empty());
}

// ---- hand shop -------------------------------------------------------------------------------

namespace {

class ShopTest : public MenusTest {
 protected:
  SelectHand& OpenShop() {
    Record().currentLevel = 0;
    Load("GamePlay");
    GameController::Get()->BtnShop();
    Step(2);
    auto shop = GameController::Get()->Shop.As<SelectHand>();
    EXPECT_TRUE(shop);
    return *shop;
  }
  static SlotHand* SlotOf(SelectHand& shop, int index) {
    for (platform::CellView* view : shop.scroller->GetActiveCellViews()) {
      for (auto& slot : dynamic_cast<ManagerSlotHand*>(view)->slotHandView) {
        if (slot->container->GetGameObject()->IsActiveSelf() && slot->GetIndexHand() == index) return slot.Get();
      }
    }
    return nullptr;
  }
  // Reads the sprite from the hand in the level itself, so a test can tell that a choice in the
  // shop reached the game and not just the slot.
  static std::shared_ptr<platform::Sprite> HandSprite() { return HandControl::Get()->handsprite->sprite; }
};

}  // namespace

TEST_F(ShopTest, OwnedHandsGoOnWithOneTapAndTheLabelsFollow) {
  // Ownership is recorded before the shop opens, so the slot for hand 2 is filled as owned from
  // the start.
  Record().listHand[2] = true;
  SelectHand& shop = OpenShop();
  SlotHand* first = SlotOf(shop, 0);
  SlotHand* owned = SlotOf(shop, 2);
  ASSERT_TRUE(first && owned);
  EXPECT_EQ(first->text->GetText(), "Used");
  EXPECT_EQ(owned->text->GetText(), "Use");
  // In `spsUse`, element 2 marks a locked hand, 1 an owned one that is not worn and 0 the one in
  // use, as the checks below show.
  EXPECT_EQ(SlotOf(shop, 1)->lockLevel->sprite, SlotOf(shop, 1)->spsUse[2]);
  owned->BtnSelectLevel();
  EXPECT_EQ(Record().currentHand, 2);
  EXPECT_EQ(owned->text->GetText(), "Used");
  EXPECT_EQ(owned->lockLevel->sprite, owned->spsUse[0]);
  // Putting on one hand must also refresh the slot of the hand it replaces, or two slots would
  // read "Used".
  EXPECT_EQ(first->text->GetText(), "Use");
  EXPECT_EQ(first->lockLevel->sprite, first->spsUse[1]);
  EXPECT_EQ(HandSprite(), shop.sps[2]) << "the hand in play changes at once";
  EXPECT_TRUE(ads().rewards.empty());
}

TEST_F(ShopTest, ALockedHandAsksForTheShopRewardAndUnlocksOnlyWhenItIsGranted) {
  // The refusal runs first on purpose of order: a granted reward leaves hand 3 owned in the save
  // data, which both passes share, and it would no longer be locked.
  for (bool granted : {false, true}) {
    SCOPED_TRACE(granted);
    ads().grantRewards = granted;
    ads().rewards.clear();
    SelectHand& shop = OpenShop();
    const auto before = HandSprite();
    SlotHand* locked = SlotOf(shop, 3);
    ASSERT_NE(locked, nullptr);
    locked->BtnSelectLevel();
    // The recorder runs the reward callback inside the request itself, so the outcome can be
    // checked straight after the press without stepping a frame.
    ASSERT_EQ(ads().rewards.size(), 1u);
    EXPECT_EQ(ads().rewards[0], "ShopHand");
    EXPECT_EQ(Record().listHand[3], granted);
    EXPECT_EQ(Record().currentHand, granted ? 3 : 0);
    EXPECT_EQ(locked->text->GetGameObject()->IsActiveSelf(), granted);
    if (granted) {
      EXPECT_EQ(locked->text->GetText(), "Used");
      EXPECT_EQ(SlotOf(shop, 0)->text->GetText(), "Use");
      EXPECT_EQ(HandSprite(), shop.sps[3]);
    } else {
      EXPECT_EQ(HandSprite(), before);
    }
  }
}

TEST_F(ShopTest, TheBackButtonSlidesTheShopOutAndHidesIt) {
  SelectHand& shop = OpenShop();
  // The shop slides in when opened, so the clock runs until it rests at x = 0 before the way out
  // is tested.
  StepSeconds(0.6f);
  EXPECT_NEAR(shop.rect->GetAnchoredPosition().x, 0, 1);
  shop.BtnBack();
  StepSeconds(0.7f);
  EXPECT_FALSE(shop.GetGameObject()->IsActiveSelf());
  // The closed shop is parked half of `cameraX` to the side; it is only deactivated, so its
  // position can still be read.
  EXPECT_NEAR(shop.rect->GetAnchoredPosition().x, shop.cameraX * 0.5f, 1);
}
