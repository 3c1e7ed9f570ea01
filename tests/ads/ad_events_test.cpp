// The ad events as a session sends them: the advertising manager on the house network, its
// overlay shown and closed as a player would, and both analytics services recording. The
// banner's shown event and its revenue, an interstitial shown and closed, a rewarded ad asked
// for, shown and watched (or closed early), and an app-open ad on resume reach each service
// with their exact names and parameters, in the order they happened.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ads/app_open_ad_manager.h"
#include "ads/house_ad_network.h"
#include "ads/house_ad_overlay.h"
#include "analytics/my_firebase.h"
#include "app/game_registration.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services/analytics_service.h"
#include "platform/services/secondary_analytics.h"
#include "platform/services/url_opener.h"
#include "support/fake_ad_services.h"
#include "support/fake_services.h"
#include "support/test_support.h"

using namespace platform;
using game::AppOpenAdManager;
using game::MyFirebase;
using testing_support::FakeMainAnalytics;
using testing_support::FakeSecondaryAnalytics;
using testing_support::InstallFake;

namespace {

using Params = std::map<std::string, std::string>;

class AdEventsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    game::InstallGame(engine());
    clock = &InstallFake<testing_support::FakeWallClock>(WallClock::service);
    InstallFake<testing_support::FakeUrlOpener>(Browser::service);
    main = &InstallFake<FakeMainAnalytics>(MainAnalytics::service);
    secondary = &InstallFake<FakeSecondaryAnalytics>(SecondaryAnalytics::service);
    secondary->Initialize();
    game::HouseAdSettings settings;
    settings.latencySeconds = 1;
    settings.interstitialCountdown = 2;
    settings.rewardedLength = 3;
    settings.bannerRevenueMicros = 1500;
    settings.ApplyMode("fill");
    network = std::make_shared<game::HouseAdNetwork>(settings);
    MediationSdk::service.Install(network);
    AdNetworkSdk::service.Install(network);
    overlay = game::HouseAdOverlay::Create(network);
    ASSERT_NE(overlay, nullptr);
    ads = GameObject::Create("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
    engine().StepSeconds(1.2f);  // the SDK starts, and every format loads
  }

  /// The banner as the consent step's end starts it: loaded, shown, paid.
  void ShowTheBanner() {
    ads->InitAdsAfterGDPR();
    engine().StepSeconds(1.2f);
    ASSERT_TRUE(ads->bannerOK);
  }
  /// Lets the overlay's full-screen ad play `seconds` of real time, then presses its close.
  void WatchAndClose(float seconds) {
    engine().StepFrames(1);  // the "displayed" notification
    ASSERT_TRUE(overlay->IsCovering());
    engine().StepSeconds(seconds);
    overlay->BtnClose();
    engine().StepSeconds(1.2f);  // the game comes back, the guard runs out, the next ad loads
    ASSERT_FALSE(overlay->IsCovering());
  }
  void Resume() {
    engine().QueueInput(InputEvent::Pause(true));
    engine().QueueInput(InputEvent::Pause(false));
    engine().StepFrames(1);
  }
  /// Plays the session every test here reads: banner, interstitial, rewarded, app-open.
  void PlaySession(bool watchTheWholeVideo) {
    ShowTheBanner();
    clock->Advance(60);  // the interstitial interval since start-up
    ads->ShowInter("Next");
    WatchAndClose(2.1f);
    ads->ShowReward([this] { ++rewards; }, "Hint");
    WatchAndClose(watchTheWholeVideo ? 3.1f : 1.0f);
    Resume();
    WatchAndClose(0.1f);
  }

  std::vector<std::string> SecondaryOrder() const { return secondary->order; }

  testing_support::FakeWallClock* clock = nullptr;
  FakeMainAnalytics* main = nullptr;
  FakeSecondaryAnalytics* secondary = nullptr;
  std::shared_ptr<game::HouseAdNetwork> network;
  game::HouseAdOverlay* overlay = nullptr;
  AppOpenAdManager* ads = nullptr;
  int rewards = 0;
};

TEST_F(AdEventsTest, ASessionReportsEveryAdToBothServicesInOrder) {
  MyFirebase::fireBaseInitDone = true;
  PlaySession(true);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(main->Names(),
            (std::vector<std::string>{"banner_show_all_game_sucess", "ad_impression", "inter_show_all_game_Next",
                                      "inter_show_all_game_sucess_Next", "video_click_all_game",
                                      "video_show_all_game_Hint", "video_show_all_game_sucess_Hint", "sum_app_open"}));
  for (const auto& e : main->events) {
    if (e.name != "ad_impression") {
      EXPECT_TRUE(e.parameters.empty()) << e.name;
    }
  }

  EXPECT_EQ(SecondaryOrder(), (std::vector<std::string>{
                                  "event:banner_show_all_game_sucess", "ad:banner", "event:inter_show_all_game",
                                  "event:inter_show_all_game_sucess", "ad:interstitial", "event:video_click_all_game",
                                  "event:video_show_all_game_", "event:video_show_all_game_sucess_", "ad:reward",
                                  "event:sum_app_open", "ad:AOA"}));
  const std::vector<Params> parameters = {{},
                                          {{"intershow", "Next"}},
                                          {{"intersuccess", "Next"}},
                                          {},
                                          {{"video_show_all_game_", "Hint"}},
                                          {{"video_show_all_game_sucess_", "Hint"}},
                                          {}};
  ASSERT_EQ(secondary->events.size(), parameters.size());
  for (size_t i = 0; i < parameters.size(); ++i) {
    EXPECT_EQ(secondary->events[i].parameters, parameters[i]) << secondary->events[i].name;
  }
  ASSERT_EQ(secondary->ads.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> records = {
      {"banner", ""}, {"interstitial", "Next"}, {"reward", "Hint"}, {"AOA", "BackToGame"}};
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(secondary->ads[i].type, records[i].first);
    EXPECT_EQ(secondary->ads[i].location, records[i].second) << records[i].first;
  }
}

TEST_F(AdEventsTest, TheBannerRevenueCarriesItsFourParametersInDollars) {
  MyFirebase::fireBaseInitDone = true;
  ShowTheBanner();
  ASSERT_EQ(main->events.size(), 2u);
  const auto& impression = main->events[1];
  ASSERT_EQ(impression.name, "ad_impression");
  ASSERT_EQ(impression.parameters.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"ad_source", "admob"}, {"ad_format", "collapsible_banner"}, {"currency", "USD"}};
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(impression.parameters[i].name, texts[i].first);
    ASSERT_TRUE(std::holds_alternative<std::string>(impression.parameters[i].value)) << texts[i].first;
    EXPECT_EQ(std::get<std::string>(impression.parameters[i].value), texts[i].second);
  }
  EXPECT_EQ(impression.parameters[3].name, "value");
  ASSERT_TRUE(std::holds_alternative<double>(impression.parameters[3].value)) << "a number, not a text";
  EXPECT_NEAR(std::get<double>(impression.parameters[3].value), 0.0015, 1e-9);
  EXPECT_EQ(std::get<double>(impression.parameters[3].value), static_cast<double>(1500.0f * 0.000001f));
}

TEST_F(AdEventsTest, ARewardedAdClosedEarlyReportsItsShowingButNoSuccess) {
  MyFirebase::fireBaseInitDone = true;
  PlaySession(false);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(main->Names(),
            (std::vector<std::string>{"banner_show_all_game_sucess", "ad_impression", "inter_show_all_game_Next",
                                      "inter_show_all_game_sucess_Next", "video_click_all_game",
                                      "video_show_all_game_Hint", "sum_app_open"}));
  for (const auto& ad : secondary->ads) EXPECT_NE(ad.type, "reward");
}

// Before (or without) the services bootstrap the main service hears only the banner revenue,
// which never waits for it; the secondary service hears everything all the same.
TEST_F(AdEventsTest, WithoutTheBootstrapOnlyTheRevenueReachesTheMainService) {
  MyFirebase::fireBaseInitDone = false;
  PlaySession(true);
  EXPECT_EQ(main->Names(), std::vector<std::string>{"ad_impression"});
  EXPECT_EQ(secondary->events.size(), 7u);
  EXPECT_EQ(secondary->ads.size(), 4u);
}

}  // namespace
