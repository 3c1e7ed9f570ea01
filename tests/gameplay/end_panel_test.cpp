// The end of a level on the gameplay screen: the outcome settled once with its header, line,
// event and buttons; two seconds later the panel with its sound and the rating offer; the
// items popping in a quarter second apart; the "next" item's final scale at any frame rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ads/app_open_ad_manager.h"
#include "analytics/my_firebase.h"
#include "audio/music_controller.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "game_fixture.h"
#include "gameplay/char_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "menus/rating_pop_up.h"
#include "menus/text_need_translate.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/localization/localize.h"
#include "platform/ui/button.h"
#include "platform/ui/tween_animation.h"

using namespace platform;
using game::DataController;
using game::GameController;
using game::MusicController;

namespace {

class EndPanelTest : public GameTest {
 protected:
  /// Ends the level the way the hand and the character do, and runs until the screen settles
  /// it (the frame after the character has reacted).
  void Finish(bool isWin, bool isLose, int count) {
    hand().isWin = isWin;
    hand().isLose = isLose;
    hand().count = count;
    hand().isDone = true;
    Step();
    ASSERT_TRUE(level().charController->donePlayAnim);
    for (int frame = 0; frame < 3 && !screen().IsPanelSettled(); ++frame) Step();
  }
  GameObject* Header(int child) { return screen().panelEnd->GetTransform()->GetChild(child)->GetGameObject(); }
  std::string Term() { return screen().textPanel->localize->GetTerm(); }
  int Audible(const std::shared_ptr<AudioClip>& clip) {
    int n = 0;
    for (const auto* voice : audio().GetAudible()) n += voice->clip == clip ? 1 : 0;
    return n;
  }
  MusicController& music() { return *MusicController::Get(); }
  float BackY() { return screen().btnBack->GetTransform()->GetPosition().y; }
};

std::set<std::string> Terms(const char* prefix, int last) {
  std::set<std::string> terms;
  for (int i = 1; i <= last; ++i) terms.insert(prefix + std::to_string(i));
  return terms;
}

// Every line of both lists can be drawn, and nothing outside them.
TEST(EndPanelTermTest, WinDrawsFromOneToFourteenAndLoseFromOneToTen) {
  Engine engine;
  Random::Seed(7);
  for (const bool won : {true, false}) {
    std::set<std::string> drawn;
    for (int i = 0; i < 2000; ++i) drawn.insert(GameController::PanelTerm(won));
    EXPECT_EQ(drawn, won ? Terms("win", 14) : Terms("lose", 10));
  }
}

// What settling shows for each way a level can end; a win that brought the wrong reward home
// (count 1) is settled as a loss.
TEST_F(EndPanelTest, TheOutcomeChoosesHeaderLineEventAndPanelSound) {
  struct Case {
    const char* name;
    bool isWin, isLose;
    int count;
    bool won;
  };
  const Case cases[] = {
      {"won", true, false, -1, true},
      {"hazard", false, true, 0, false},
      {"wrong reward", true, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadLevel(1);
    game::MyFirebase::fireBaseInitDone = true;  // the main service's trace is what is read here
    StepSeconds(0.6f);                          // the buttons have slid in
    LogCapture log;
    const float shownY = BackY();
    Finish(c.isWin, c.isLose, c.count);
    EXPECT_TRUE(screen().IsPanelSettled());
    EXPECT_EQ(Header(2)->IsActiveSelf(), c.won);
    EXPECT_EQ(Header(3)->IsActiveSelf(), !c.won);
    EXPECT_EQ((c.won ? Terms("win", 14) : Terms("lose", 10)).count(Term()), 1u) << Term();
    EXPECT_NE(screen().textPanel->GetText(), Term());  // a translated line, not the bare term
    EXPECT_EQ(log.Count(c.won ? "win_level_002" : "lose_level_002"), 1);
    EXPECT_EQ(log.Count(c.won ? "lose_level_" : "win_level_"), 0);
    EXPECT_FALSE(screen().panelEnd->IsActiveSelf());  // the header waits inside the hidden panel

    // The buttons slide back off the screen while the panel waits.
    StepSeconds(0.6f);
    EXPECT_GT(BackY(), shownY + 1);
    StepSeconds(1.3f);  // 1.9 s after settling
    EXPECT_FALSE(screen().panelEnd->IsActiveSelf());
    EXPECT_EQ(Audible(music().soundPanelWin) + Audible(music().soundPanelLose), 0);
    StepSeconds(0.15f);
    EXPECT_TRUE(screen().panelEnd->IsActiveSelf());
    EXPECT_EQ(Audible(music().soundPanelWin), c.won ? 1 : 0);
    EXPECT_EQ(Audible(music().soundPanelLose), c.won ? 0 : 1);

    // Settled once: more frames send no second event and leave the header alone.
    StepSeconds(1);
    EXPECT_EQ(log.Count("win_level_") + log.Count("lose_level_"), 1);
  }
}

// The outcome waits for the character's reaction, however long it takes.
TEST_F(EndPanelTest, NothingIsSettledBeforeTheCharacterHasReacted) {
  LoadLevel(0);
  game::CharController* character = level().charController.Get();
  character->SetEnabled(false);  // a character still busy elsewhere
  hand().isWin = true;
  hand().count = -1;
  hand().isDone = true;
  StepSeconds(3);
  EXPECT_FALSE(screen().IsPanelSettled());
  EXPECT_FALSE(Header(2)->IsActiveSelf());
  EXPECT_FALSE(screen().panelEnd->IsActiveSelf());
  character->SetEnabled(true);
  Step(3);
  EXPECT_TRUE(screen().IsPanelSettled());
  EXPECT_TRUE(Header(2)->IsActiveSelf());
}

// The rating popup is offered with the panel of a won level past the fourth, once per run and
// never after the player has rated.
TEST_F(EndPanelTest, TheRatingIsOfferedOnlyAfterAWinPastLevelFourUnrated) {
  PlayTemplates(1, 6);
  struct Case {
    const char* name;
    int position;
    bool won, isRate, alreadyShown, offered;
  };
  const Case cases[] = {
      {"won at position 4", 4, true, false, false, true},
      {"won at position 3", 3, true, false, false, false},
      {"already rated", 4, true, true, false, false},
      {"already offered this run", 5, true, false, true, false},
      {"lost", 4, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataController::Get()->saveData.isRate = c.isRate;
    game::DataParam::isShowRating = c.alreadyShown;
    LoadLevel(c.position);
    GameObject* popup = GameObject::Create("Rate", screen().parentPopup.Get());
    popup->SetActive(false);
    screen().ratePanel = Ref<game::RatingPopUp>(popup->AddComponent<game::RatingPopUp>());
    Finish(c.won, !c.won, c.won ? -1 : 0);
    StepSeconds(1.9f);
    EXPECT_FALSE(popup->IsActiveSelf());
    StepSeconds(0.2f);
    EXPECT_EQ(popup->IsActiveSelf(), c.offered);
    EXPECT_EQ(game::DataParam::isShowRating.get(), c.offered || c.alreadyShown);
  }
}

// Once the panel shows, the first item starts growing at once, item k 0.25 s × k after it, and
// each reaches its half scale 0.5 s after its own start.
TEST_F(EndPanelTest, TheItemsPopInAQuarterSecondApartEachTakingHalfASecond) {
  LoadLevel(0);
  const GameController::Objects items = screen().itemsWin;
  ASSERT_EQ(items.size(), 3u);
  screen().dtAnimWin = nullptr;  // nothing moves the items but their own pop-in
  Finish(true, false, -1);
  const float dt = 1.0f / 60;
  while (!screen().panelEnd->IsActiveSelf()) Step();
  const double shown = Time::GetTime() - dt;  // the panel went up in the routine of that frame
  std::vector<double> started(items.size(), -1), arrived(items.size(), -1);
  for (int frame = 0; frame < 120; ++frame) {
    const double at = Time::GetTime() - shown;
    for (size_t k = 0; k < items.size(); ++k) {
      const Vector3 s = items[k]->GetTransform()->GetLocalScale();
      if (started[k] < 0 && s.x > 0) started[k] = at;
      if (arrived[k] < 0 && s.x == 0.5f && s.y == 0.5f) arrived[k] = at;
      EXPECT_LE(s.x, 0.5f + 1e-6f) << "item " << k;  // an out-bounce never passes its end
    }
    Step();
  }
  EXPECT_LE(started[0], 2.5 * dt);  // its first step shows in the next frame
  for (size_t k = 0; k < items.size(); ++k) {
    SCOPED_TRACE("item " + std::to_string(k));
    EXPECT_NEAR(started[k] - started[0], 0.25 * static_cast<double>(k), dt * 1.5);
    EXPECT_NEAR(arrived[k] - started[k], 0.5, dt * 1.5);
  }
  EXPECT_EQ(screen().itemNext.Get(), items[1].Get());
}

// The scene's win items are home, next, restart: the "next" item's pop-in ends in the very
// frame the last wait ends and the final touch runs. Whatever the frame length, the item must
// end at (0.5, 0.5, 0), and the punch of the prepared tween plays about that scale.
TEST_F(EndPanelTest, TheNextItemEndsFlatAtAnyFrameLength) {
  struct Case {
    float frame;
    bool punch;
    std::vector<int> order;  // the scene's items by index; 1 is "next"
  };
  const Case cases[] = {
      {1.0f / 60, false, {0, 1, 2}}, {0.125f, false, {0, 1, 2}},   {0.25f, false, {0, 1, 2}},
      {0.05f, false, {0, 1, 2}},     {0.125f, false, {0, 2, 1}},   {0.125f, false, {1, 0, 2}},
      {0.125f, true, {0, 1, 2}},     {1.0f / 60, true, {0, 1, 2}}, {0.25f, true, {0, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("frame " + std::to_string(c.frame) + (c.punch ? " with the punch" : "") + ", next at " +
                 std::to_string(std::find(c.order.begin(), c.order.end(), 1) - c.order.begin()));
    LoadLevel(0);
    GameController::Objects items;
    for (int k : c.order) items.push_back(screen().itemsWin[static_cast<size_t>(k)]);
    screen().itemsWin = items;
    if (!c.punch) screen().dtAnimWin = nullptr;
    GameObject* next = items[static_cast<size_t>(std::find(c.order.begin(), c.order.end(), 1) - c.order.begin())].Get();
    ASSERT_EQ(next->GetName(), "next");
    Finish(true, false, -1);
    while (!screen().panelEnd->IsActiveSelf()) engine().Step(c.frame);
    float lowest = 1, highest = 0, deepest = 0;
    for (double end = Time::GetTime() + 3; Time::GetTime() < end;) {
      engine().Step(c.frame);
      const Vector3 s = next->GetTransform()->GetLocalScale();
      if (Time::GetTime() > end - 2) {  // well after the final touch
        deepest = std::max(deepest, std::fabs(s.z));
        lowest = std::min({lowest, s.x, s.y});
        highest = std::max({highest, s.x, s.y});
      }
    }
    EXPECT_EQ(screen().itemNext.Get(), next);
    EXPECT_EQ(deepest, 0.0f);  // z stays flat in every frame, not only at the end
    const Vector3 s = next->GetTransform()->GetLocalScale();
    if (c.punch) {
      // The punch swings 0.06 about the half scale, never from a scale the pop-in left behind.
      EXPECT_GE(lowest, 0.5f - 0.06f - 1e-4f);
      EXPECT_LE(highest, 0.5f + 0.06f + 1e-4f);
      EXPECT_GT(highest, 0.5f + 0.01f);
    } else {
      EXPECT_EQ(s, Vector3(0.5f, 0.5f, 0));
    }
  }
}

// The panel's own component asks for the banner to be refreshed when the panel first shows,
// not while it waits hidden, and not again when it is shown a second time.
TEST_F(EndPanelTest, TheFirstShowingOfThePanelRefreshesTheBannerOnce) {
  LoadLevel(0);
  // The run's advertising manager has lived through the level loads.
  ASSERT_TRUE(game::AppOpenAdManager::Get());
  game::MyFirebase::timeDelayShowCollapsibleBanner = 0;  // every refresh passes its interval
  LogCapture log;
  Finish(false, true, 0);
  StepSeconds(1.9f);
  EXPECT_EQ(log.Count("banner"), 0);
  StepSeconds(0.2f);
  ASSERT_TRUE(screen().panelEnd->IsActiveSelf());
  EXPECT_EQ(log.Count("the banner cannot be reloaded"), 1);
  screen().panelEnd->SetActive(false);
  Step();
  screen().panelEnd->SetActive(true);
  Step(3);
  EXPECT_EQ(log.Count("the banner cannot be reloaded"), 1);
}

// A panel without an item named "next" still plays its prepared tweens.
TEST_F(EndPanelTest, WithoutANextItemThePreparedTweensStillPlay) {
  LoadLevel(0);
  screen().itemsWin.erase(screen().itemsWin.begin() + 1);
  Finish(true, false, -1);
  StepSeconds(3);
  EXPECT_FALSE(screen().itemNext);
  for (const auto& item : screen().itemsWin) EXPECT_EQ(item->GetTransform()->GetLocalScale(), Vector3(0.5f));
  EXPECT_TRUE(screen().dtAnimWin->IsPlaying());
}

}  // namespace
