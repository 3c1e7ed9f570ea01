// Interstitial pacing, rewarded ads and their reward, app-open ads and the resume guard, all
// against the scripted mediation SDK and a wall clock the test moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_fixture.h"
#include "analytics/my_firebase.h"
#include "data/data_param.h"
#include "platform/core/game_object.h"

using namespace platform;
using game::AppOpenAdManager;

namespace {

TEST_F(AdsTest, StartUpSetsTheKeyAndLoadsEveryFormatOnce) {
  StartManager();
  EXPECT_EQ(mediation->sdkKey, "local-house-ads");
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
    EXPECT_EQ(mediation->loads[f], 1) << AdFormatName(f);
    // A second subscriber would handle every close and reward twice, so the count matters as much
    // as the single load.
    EXPECT_EQ(mediation->Subscribers(f), 1) << AdFormatName(f);
  }
  EXPECT_EQ(ads->idInter, "house-inter");
  // The first interval runs from start-up, so the first interstitial has to wait for it as well.
  EXPECT_EQ(game::DataParam::beginShowInter.get(), clock->now);
}

// Describes one ShowInter call: elapsed is the wall-clock seconds since the interval began, and
// extraLoads is how many load requests the call itself adds.
struct PacingCase {
  const char* what;
  bool ready;
  float interval;
  double elapsed;
  bool shows;
  int extraLoads;
};

TEST_F(AdsTest, InterstitialsArePacedOnlyByTheWallClockInterval) {
  // The bound is inclusive: with 60 s required, 59.9 is refused and 60.0 shows. Without a ready ad
  // the call sends a load whatever the time, after 1 s as after 120 s, while an early call with a
  // ready ad sends none.
  const std::vector<PacingCase> cases = {
      {"inside the first interval", true, 60, 59.9, false, 0},
      {"exactly the interval", true, 60, 60.0, true, 0},
      {"well after", true, 60, 3600, true, 0},
      {"not ready loads, even when early", false, 60, 1, false, 1},
      {"not ready loads", false, 60, 120, false, 1},
      {"a remote interval", true, 10, 10, true, 0},
  };
  StartManager();
  for (const PacingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case counts from a fresh start-up moment.
    game::DataParam::beginShowInter = clock->now;
    // A showing raises this flag and no close is delivered in this loop to lower it, so it is
    // cleared by hand; otherwise a refused case would still see it set.
    AppOpenAdManager::ResumeFromAds = false;
    mediation->shows.clear();
    game::MyFirebase::timeDelayShowAds = c.interval;
    mediation->ready[AdFormat::Interstitial] = c.ready;
    clock->Advance(c.elapsed);
    // Loads add up over the cases and include the one from start-up, so only the difference
    // belongs to this call.
    const int loads = mediation->loads[AdFormat::Interstitial];
    ads->ShowInter("Next");
    EXPECT_EQ(mediation->shows[AdFormat::Interstitial], c.shows ? 1 : 0);
    EXPECT_EQ(mediation->loads[AdFormat::Interstitial] - loads, c.extraLoads);
    EXPECT_EQ(AppOpenAdManager::ResumeFromAds.get(), c.shows);
    if (c.shows) {
      EXPECT_EQ(ads->nameInter, "Next");
    }
  }
}

TEST_F(AdsTest, ClosingAnInterstitialRestartsTheInterval) {
  StartManager();
  clock->Advance(60);
  mediation->ready[AdFormat::Interstitial] = true;
  ads->ShowInter("Restart");
  ASSERT_EQ(mediation->shows[AdFormat::Interstitial], 1);
  mediation->Deliver(AdFormat::Interstitial, AdNotification::Displayed);
  Close(AdFormat::Interstitial);
  EXPECT_EQ(mediation->loads[AdFormat::Interstitial], 2) << "a close loads the next one";
  // Made ready again so that only the interval can refuse the next call. The close came 60 s after
  // start-up, so the next ad is due at 120 s: the call at 119 is refused and the one at 120 shows.
  mediation->ready[AdFormat::Interstitial] = true;
  clock->Advance(59);
  ads->ShowInter("Restart");
  EXPECT_EQ(mediation->shows[AdFormat::Interstitial], 1);
  clock->Advance(1);
  ads->ShowInter("SelectLevel");
  EXPECT_EQ(mediation->shows[AdFormat::Interstitial], 2);
  EXPECT_EQ(ads->nameInter, "SelectLevel");
}

TEST_F(AdsTest, AdsOffStopsInterstitialsAndAppOpenButNotRewarded) {
  GameObject::Create("MyFirebase")->AddComponent<game::MyFirebase>()->anAds = true;
  StartManager();
  // Every format is ready and the interval is long past, so only the ads-off flag can hold a
  // showing back.
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) mediation->ready[f] = true;
  clock->Advance(1000);
  ads->ShowInter("Next");
  ads->ShowAdIfAvaiable("Loading");
  int ran = 0;
  ads->ShowReward([&] { ++ran; }, "Hint");
  EXPECT_EQ(mediation->shows[AdFormat::Interstitial], 0);
  EXPECT_EQ(mediation->shows[AdFormat::AppOpen], 0);
  EXPECT_EQ(mediation->shows[AdFormat::Rewarded], 1);
}

class RewardedTest : public AdsTest {
 protected:
  void SetUp() override {
    StartManager();
    mediation->ready[AdFormat::Rewarded] = true;
  }
  // The action keeps the pointer and runs from a later delivery, so the counter must outlive the
  // closing of the ad.
  void Show(const std::string& name, int* counter) {
    mediation->ready[AdFormat::Rewarded] = true;
    ads->ShowReward([counter] { ++*counter; }, name);
  }
};

TEST_F(RewardedTest, TheRewardRunsOnceAtTheCloseWhicheverOrderTheSdkReports) {
  struct Order {
    const char* what;
    std::vector<AdNotification> steps;
  };
  // The action needs both the reward and the close, and whichever comes last sets it off. In the
  // third order the close already runs it, so the second reward finds nothing left and the count
  // stays at 1.
  const std::vector<Order> orders = {
      {"reward before hidden", {AdNotification::RewardReceived, AdNotification::Hidden}},
      {"reward after hidden", {AdNotification::Hidden, AdNotification::RewardReceived}},
      {"reward twice around hidden",
       {AdNotification::RewardReceived, AdNotification::Hidden, AdNotification::RewardReceived}},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.what);
    int ran = 0;
    Show("Hint", &ran);
    mediation->Deliver(AdFormat::Rewarded, AdNotification::Displayed);
    bool closed = false;
    for (AdNotification step : order.steps) {
      closed = closed || step == AdNotification::Hidden;
      if (!closed) {
        EXPECT_EQ(ran, 0) << "never before the close";
      }
      mediation->Deliver(AdFormat::Rewarded, step);
    }
    EXPECT_EQ(ran, 1);
  }
}

TEST_F(RewardedTest, ClosedEarlyGrantsNothingButReloadsAndGuards) {
  int ran = 0;
  Show("ShopHand", &ran);
  const int loads = mediation->loads[AdFormat::Rewarded];
  Close(AdFormat::Rewarded);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(mediation->loads[AdFormat::Rewarded], loads + 1);
  EXPECT_TRUE(AppOpenAdManager::ResumeFromAds.get());
  // The suppression outlasts the close by half a second, so the return to the game that goes with
  // a closing ad does not bring up an app-open ad. Stepping 0.6 s goes just past that.
  engine().StepSeconds(0.6f);
  EXPECT_FALSE(AppOpenAdManager::ResumeFromAds.get());
  // A later showing does not pay out the early-closed one.
  int second = 0;
  Show("Hint", &second);
  mediation->Deliver(AdFormat::Rewarded, AdNotification::RewardReceived);
  Close(AdFormat::Rewarded);
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(RewardedTest, TwoRequestsBeforeTheCloseKeepOnlyTheSecondAction) {
  int first = 0, second = 0;
  Show("Hint", &first);
  // The second request replaces the stored action while the first ad is still open, so the single
  // reward and close that follow pay out only this one.
  Show("ShopHand", &second);
  mediation->Deliver(AdFormat::Rewarded, AdNotification::RewardReceived);
  Close(AdFormat::Rewarded);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(ads->nameVideo, "ShopHand");
}

TEST_F(RewardedTest, NoReadyAdDropsTheActionAndLoads) {
  mediation->ready[AdFormat::Rewarded] = false;
  int ran = 0;
  const int loads = mediation->loads[AdFormat::Rewarded];
  ads->ShowReward([&] { ++ran; }, "NextLose");
  // Both events are delivered although nothing was shown. They prove that the action was dropped
  // with the refused request and not kept for a later reward.
  mediation->Deliver(AdFormat::Rewarded, AdNotification::RewardReceived);
  mediation->Deliver(AdFormat::Rewarded, AdNotification::Hidden);
  EXPECT_EQ(mediation->shows[AdFormat::Rewarded], 0);
  EXPECT_EQ(mediation->loads[AdFormat::Rewarded], loads + 2);  // the request's and the close's
  EXPECT_EQ(ran, 0);
  EXPECT_FALSE(AppOpenAdManager::ResumeFromAds.get());
}

TEST_F(RewardedTest, ADisplayFailureLeavesTheResumeSuppressionSet) {
  int ran = 0;
  Show("Hint", &ran);
  mediation->Deliver(AdFormat::Rewarded, AdNotification::DisplayFailed, "no fill");
  engine().StepSeconds(5);
  EXPECT_TRUE(AppOpenAdManager::ResumeFromAds.get());
  EXPECT_EQ(ran, 0);
  mediation->ready[AdFormat::AppOpen] = true;
  Resume();
  EXPECT_EQ(mediation->shows[AdFormat::AppOpen], 0);
}

TEST_F(AdsTest, ResumeShowsBackToGameExceptDuringLoadingOrRightAfterAClose) {
  StartManager();
  mediation->ready[AdFormat::AppOpen] = true;
  EnterScene("Loading");
  Resume();
  EXPECT_EQ(mediation->shows[AdFormat::AppOpen], 0) << "never while loading";
  // The single load is the one from start-up, so the resume did nothing at all.
  EXPECT_EQ(mediation->loads[AdFormat::AppOpen], 1) << "not even a load";

  EnterScene("Taptoplay");
  // Lets the first interval run out, since the interstitial would otherwise be refused and leave
  // nothing to close.
  clock->Advance(60);
  mediation->ready[AdFormat::Interstitial] = true;
  ads->ShowInter("SelectLevel");
  Close(AdFormat::Interstitial);
  // The two waits straddle the half second after the close: a resume at about 0.3 s is still
  // suppressed, and one at about 0.6 s shows the ad.
  engine().StepSeconds(0.3f);
  Resume();
  EXPECT_EQ(mediation->shows[AdFormat::AppOpen], 0) << "within 0.5 s of the close";
  engine().StepSeconds(0.3f);
  Resume();
  EXPECT_EQ(mediation->shows[AdFormat::AppOpen], 1);
  EXPECT_EQ(ads->nameAOA, "BackToGame");
}

TEST_F(AdsTest, TheResumeGuardRunsInRealTimeWhileGameTimeIsStopped) {
  StartManager();
  EnterScene("GamePlay");
  mediation->ready[AdFormat::Rewarded] = true;
  ads->ShowReward([] {}, "Hint");
  // A release counted in game time would never come at scale zero. The flag must still clear after
  // 0.6 real seconds.
  Time::SetTimeScale(0);
  Close(AdFormat::Rewarded);
  engine().StepSeconds(0.6f);
  EXPECT_FALSE(AppOpenAdManager::ResumeFromAds.get());
  Time::SetTimeScale(1);
}

TEST_F(AdsTest, ClosingAnAppOpenAdClearsTheSuppressionAtOnce) {
  StartManager();
  EnterScene("Taptoplay");
  mediation->ready[AdFormat::AppOpen] = true;
  ads->ShowAdIfAvaiable("Loading");
  EXPECT_TRUE(AppOpenAdManager::ResumeFromAds.get());
  Close(AdFormat::AppOpen);
  // No frame is stepped after the close, so the flag is lowered inside the callback itself,
  // without the half-second wait that follows the other two formats.
  EXPECT_FALSE(AppOpenAdManager::ResumeFromAds.get());
  const int loads = mediation->loads[AdFormat::AppOpen];
  // With the flag down the resume gets as far as asking for an ad, which shows as one more load
  // and no second showing.
  Resume();
  EXPECT_EQ(mediation->shows[AdFormat::AppOpen], 1) << "none ready: the resume only loads";
  EXPECT_EQ(mediation->loads[AdFormat::AppOpen], loads + 1);
}

TEST_F(AdsTest, WithoutConsentSettledFullScreenAdsStillWork) {
  // The services bootstrap failed, so the consent step never ran: no banner, no native ads.
  StartManager();
  clock->Advance(60);
  mediation->ready[AdFormat::Interstitial] = true;
  ads->ShowInter("Next");
  EXPECT_EQ(mediation->shows[AdFormat::Interstitial], 1);
  // The banner and native ads depend on the network start, which InitAdsAfterGDPR triggers and
  // this test never calls. The interstitial needs only the mediation SDK, which StartManager has
  // finished initialising.
  EXPECT_FALSE(network->initDone);
  EXPECT_EQ(network->bannersCreated, 0);
  EXPECT_TRUE(network->nativeUnits.empty());
}

}  // namespace
