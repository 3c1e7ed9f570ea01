// The local house-ad network: loads that take time, fill and failures from its settings,
// expiry on the wall clock, the order of a showing's notifications and of the game's pause,
// clicks through the URL opener, and the consent tool's stored choice and TCF keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/app_open_ad_manager.h"
#include "ads/house_ad_network.h"
#include "ads/house_ad_overlay.h"
#include "app/game_registration.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/preferences.h"
#include "platform/services/url_opener.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "support/fake_ad_services.h"
#include "support/fake_services.h"
#include "support/test_support.h"

using namespace platform;
using game::HouseAdNetwork;
using game::HouseAdSettings;

namespace {

// Notes every pause the game receives, in order with the ad notifications.
class PauseRecorder : public Component {
 public:
  // Borrowed, not owned, and dereferenced without a check, so it must be set before the first
  // pause arrives. Start does that in the same statement that adds the component.
  std::vector<std::string>* journal = nullptr;
  // Writes into the same vector as the ad notifications, so one comparison of the whole vector
  // checks how pauses and ad events interleave.
  void OnApplicationPause(bool paused) override { journal->push_back(paused ? "pause" : "resume"); }
};

// Tests take Quick(), change what they need and pass it to Start, which builds the network with
// its overlay. A second Start in one test replaces both but neither clears the journal nor removes
// the earlier "Pauses" object, so the tests that loop over Start do not compare the journal.
class HouseAdNetworkTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The game goes in first and the fakes after it, so the fakes are what the clock and browser
    // slots hold while a test runs.
    game::InstallGame(engine());
    clock = &testing_support::InstallFake<testing_support::FakeWallClock>(WallClock::service);
    opener = &testing_support::InstallFake<testing_support::FakeUrlOpener>(Browser::service);
  }
  void Start(HouseAdSettings settings) {
    network = std::make_shared<HouseAdNetwork>(std::move(settings));
    overlay = game::HouseAdOverlay::Create(network);
    // An ASSERT returns from this helper alone, not from the calling test, and it needs a void
    // function.
    ASSERT_NE(overlay, nullptr);
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
      // Turns each event into one line of format and kind, such as "interstitial loaded", which is
      // the text the tests compare.
      network->Subscribe(f, [this](const AdEvent& e) {
        journal.push_back(std::string(AdFormatName(e.format)) + " " + AdNotificationName(e.kind));
      });
    }
    GameObject::Create("Pauses")->AddComponent<PauseRecorder>()->journal = &journal;
  }
  // Short times keep the stepping small: 1.1 s passes the latency, 2.1 s the interstitial
  // countdown and 3.1 s the rewarded length.
  static HouseAdSettings Quick() {
    HouseAdSettings s;
    s.latencySeconds = 1;
    s.interstitialCountdown = 2;
    s.rewardedLength = 3;
    return s;
  }
  // The 1.1 s step is just past Quick's latency of 1 s; with a longer latency the load would still
  // be running on return. The outcome is not checked here, so tests that expect a failure use it
  // too.
  void LoadNow(AdFormat format) {
    network->Load(format, "unit");
    engine().StepSeconds(1.1f);
  }

  testing_support::FakeWallClock* clock = nullptr;
  testing_support::FakeUrlOpener* opener = nullptr;
  std::shared_ptr<HouseAdNetwork> network;
  game::HouseAdOverlay* overlay = nullptr;
  std::vector<std::string> journal;
};

TEST_F(HouseAdNetworkTest, ALoadTakesItsLatencyThenFillsOrNot) {
  Start(Quick());
  network->Load(AdFormat::Interstitial, "unit");
  // 0.9 s falls short of the 1 s latency and the further 0.2 s brings the total to 1.1 s, so the
  // two checks stand on either side of the moment of arrival.
  engine().StepSeconds(0.9f);
  EXPECT_FALSE(network->IsReady(AdFormat::Interstitial, "unit"));
  engine().StepSeconds(0.2f);
  EXPECT_TRUE(network->IsReady(AdFormat::Interstitial, "unit"));
  // Comparing the whole vector also proves that the load is reported once and with nothing beside
  // it.
  EXPECT_EQ(journal, std::vector<std::string>{"interstitial loaded"});
}

TEST_F(HouseAdNetworkTest, NoFillReportsALoadFailure) {
  HouseAdSettings s = Quick();
  // ApplyMode returns false for a name it does not know; the assertion keeps a misspelt mode from
  // running the test with plain Quick settings.
  ASSERT_TRUE(s.ApplyMode("nofill"));
  Start(s);
  LoadNow(AdFormat::Rewarded);
  EXPECT_FALSE(network->IsReady(AdFormat::Rewarded, "unit"));
  EXPECT_EQ(journal, std::vector<std::string>{"rewarded load failed"});
}

// The banner and the native panels fill on their own rates, so a build can serve full-screen ads
// while its screens keep no room for the others; the test modes set all three alike.
TEST_F(HouseAdNetworkTest, BannerAndNativeFillApartFromTheFullScreenAds) {
  struct Case {
    const char* name;
    const char* mode;  // nullptr keeps the settings below
    float bannerFill, nativeFill;
    // What the listeners should hear. It is kept apart from the rates because a mode overrides
    // them: the "fill" row has rates of 0 and still expects both loads.
    bool bannerLoads, nativeLoads;
  };
  for (const Case& c :
       {Case{"off", nullptr, 0, 0, false, false}, Case{"banner only", nullptr, 1, 0, true, false},
        Case{"--ads fill", "fill", 0, 0, true, true}, Case{"--ads nofill", "nofill", 1, 1, false, false}}) {
    SCOPED_TRACE(c.name);
    HouseAdSettings s = Quick();
    s.bannerFillRate = c.bannerFill;
    s.nativeFillRate = c.nativeFill;
    // The mode must come after the two rates are set, since the last two rows give rates that
    // contradict it and expect the mode to win.
    if (c.mode) {
      ASSERT_TRUE(s.ApplyMode(c.mode));
    }
    Start(s);
    std::vector<std::string> seen;
    BannerListener banner;
    banner.loaded = [&seen] { seen.push_back("banner loaded"); };
    // The network's error text is appended, so finding "banner no fill" later checks the reason as
    // well as the failure. The native listener does the same.
    banner.loadFailed = [&seen](const std::string& e) { seen.push_back("banner " + e); };
    network->CreateBanner("banner", network->AnchoredAdaptiveSize(1080), banner);
    network->LoadBanner(AdRequest{});
    NativeListener native;
    native.loaded = [&seen](const NativeAdContent&) { seen.push_back("native loaded"); };
    native.loadFailed = [&seen](const std::string& e) { seen.push_back("native " + e); };
    network->LoadNative("native", AdRequest{}, native);
    // The banner and native loads were requested just before, so this 1.1 s and the extra second
    // below give them 2.1 s in all, against a latency of 1 s.
    LoadNow(AdFormat::Interstitial);
    engine().StepSeconds(1.0f);
    // With no mode the interstitial is ready even when both other rates are 0, which shows that
    // those rates do not reach the full-screen formats; "nofill" is the one row that stops it.
    EXPECT_EQ(network->IsReady(AdFormat::Interstitial, "unit"), c.mode == nullptr || std::string(c.mode) == "fill");
    // Looks for a line anywhere in the list, because the order in which banner and native finish
    // is not part of this test.
    const auto has = [&seen](const std::string& line) {
      return std::find(seen.begin(), seen.end(), line) != seen.end();
    };
    EXPECT_EQ(has("banner loaded"), c.bannerLoads);
    EXPECT_EQ(has("banner no fill"), !c.bannerLoads);
    EXPECT_EQ(has("native loaded"), c.nativeLoads);
    EXPECT_EQ(has("native no fill"), !c.nativeLoads);
    // Showing the view pays only when an ad is in it.
    int paid = 0;
    banner.paid = [&paid](std::int64_t) { ++paid; };
    // The paid callback was added after the first CreateBanner, so the banner is destroyed and
    // created again with the listener that now carries it. It then needs a load of its own before
    // it is shown.
    network->DestroyBanner();
    network->CreateBanner("banner", network->AnchoredAdaptiveSize(1080), banner);
    network->LoadBanner(AdRequest{});
    engine().StepSeconds(1.1f);
    network->ShowBanner();
    engine().StepFrames(1);  // the revenue follows the impression
    EXPECT_EQ(paid, c.bannerLoads ? 1 : 0);
  }
}

TEST_F(HouseAdNetworkTest, LoadedAdsExpireLikeRealOnes) {
  struct Case {
    AdFormat format;
    double hours;
  };
  for (const Case& c : {Case{AdFormat::AppOpen, 4}, Case{AdFormat::Interstitial, 1}}) {
    SCOPED_TRACE(AdFormatName(c.format));
    Start(Quick());
    LoadNow(c.format);
    // For the app-open ad this is 4 * 3600 - 1 = 14399 s, when it is still ready. One more second
    // makes exactly 14400 s and it has expired, so the limit itself already counts as too old.
    clock->Advance(c.hours * 3600 - 1);
    EXPECT_TRUE(network->IsReady(c.format, "unit"));
    clock->Advance(1);
    EXPECT_FALSE(network->IsReady(c.format, "unit"));
  }
}

TEST_F(HouseAdNetworkTest, ARewardedAdWatchedToTheEndRewardsBeforeHiddenAndPausesTheGameAround) {
  Start(Quick());
  LoadNow(AdFormat::Rewarded);
  // Drops the "rewarded loaded" line, so that the comparison at the end starts with the showing.
  journal.clear();
  network->Show(AdFormat::Rewarded, "unit");
  engine().StepFrames(2);
  EXPECT_TRUE(overlay->IsCovering());
  // 3.1 s is past the rewarded length of 3 s, so the close that follows ends an ad watched in
  // full.
  engine().StepSeconds(3.1f);
  overlay->BtnClose();
  engine().StepFrames(2);
  EXPECT_FALSE(overlay->IsCovering());
  // Displayed and the pause land in the same frame; the resume comes after the hidden
  // notification, which is why the manager's resume guard outlives the close by 0.5 s.
  EXPECT_EQ(journal, (std::vector<std::string>{"rewarded displayed", "pause", "rewarded reward received",
                                               "rewarded hidden", "resume"}));
}

TEST_F(HouseAdNetworkTest, ClosingARewardedAdEarlyGrantsNothing) {
  Start(Quick());
  LoadNow(AdFormat::Rewarded);
  network->Show(AdFormat::Rewarded, "unit");
  // One second of the three: the close below comes before the reward is earned.
  engine().StepSeconds(1);
  journal.clear();
  overlay->BtnClose();
  // No frame is stepped after the close, so the hidden notification comes from within BtnClose
  // itself. The resume needs a later frame and is therefore absent.
  EXPECT_EQ(journal, std::vector<std::string>{"rewarded hidden"});
}

TEST_F(HouseAdNetworkTest, AnInterstitialClosesOnlyAfterItsCountdown) {
  Start(Quick());
  LoadNow(AdFormat::Interstitial);
  network->Show(AdFormat::Interstitial, "unit");
  engine().StepSeconds(1);
  // Calls the handler directly although the button is hidden, which proves that the handler itself
  // refuses while the countdown of 2 s runs and does not rely on the button being out of reach.
  overlay->BtnClose();
  EXPECT_TRUE(overlay->IsCovering()) << "the countdown is still running";
  EXPECT_FALSE(overlay->closeButton->IsActiveSelf());
  // Brings the total to 2.1 s, just past the countdown.
  engine().StepSeconds(1.1f);
  EXPECT_TRUE(overlay->closeButton->IsActiveSelf());
  overlay->BtnClose();
  EXPECT_FALSE(overlay->IsCovering());
}

TEST_F(HouseAdNetworkTest, ADisplayFailureNeverCoversTheGame) {
  HouseAdSettings s = Quick();
  s.ApplyMode("fail-display");
  Start(s);
  LoadNow(AdFormat::Interstitial);
  // The load is not what fails in this mode; clearing here leaves just the outcome of Show to
  // compare.
  journal.clear();
  network->Show(AdFormat::Interstitial, "unit");
  // Two frames are enough for a pause to reach the journal in the rewarded test, so a pause sent
  // by mistake would show up here as well.
  engine().StepFrames(2);
  EXPECT_FALSE(overlay->IsCovering());
  EXPECT_EQ(journal, std::vector<std::string>{"interstitial display failed"});
}

TEST_F(HouseAdNetworkTest, AClickOpensTheTargetThroughTheUrlOpenerOnlyForWebAddresses) {
  HouseAdSettings s = Quick();
  // The fields go in order: art, icon, headline, body, call to action, click target, and whether
  // the ad is personalised.
  s.ads = {{"Ads/house_kitchen", "Ads/house_icon", "h", "b", "Play", "https://example.com/x", false}};
  Start(s);
  LoadNow(AdFormat::AppOpen);
  network->Show(AdFormat::AppOpen, "unit");
  overlay->BtnAdClick();
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.com/x"});
  // These go straight to Click, past the overlay. The count must stay at the 1 left by the web
  // address above.
  network->Click("file:///etc/passwd");
  network->Click("javascript:alert(1)");
  EXPECT_EQ(opener->opened.size(), 1u);
}

TEST(HouseAdSettingsTest, TheFileAndTheModesShapeTheNetwork) {
  HouseAdSettings s;
  // A fill rate of 7 is pulled down to 1 and does not make the parse fail.
  ASSERT_TRUE(s.Parse(R"({"latencySeconds": 3, "fillRate": 7, "ads": [{"art": "Ads/a", "personalised": true}]})"));
  EXPECT_EQ(s.latencySeconds, 3.0f);
  EXPECT_EQ(s.fillRate, 1.0f) << "clamped";
  ASSERT_EQ(s.ads.size(), 1u);
  EXPECT_TRUE(s.ads[0].personalised);
  EXPECT_FALSE(s.Parse("not json"));
  EXPECT_TRUE(s.ApplyMode("slow"));
  // The mode replaces the 3 s read from the file, so a mode applied after Parse has the last word.
  EXPECT_EQ(s.latencySeconds, 8.0f);
  EXPECT_FALSE(s.ApplyMode("sometimes"));
}

TEST_F(HouseAdNetworkTest, TheConsentChoiceIsKeptWithItsTcfKeysAndDecidesPersonalisedAds) {
  HouseAdSettings s = Quick();
  s.ads = {{"Ads/a", "", "generic", "", "", "", false}, {"Ads/b", "", "for you", "", "", "", true}};
  Start(s);
  game::HouseConsent eea(true);
  EXPECT_EQ(eea.GetConsentStatus(), ConsentStatus::Required);
  EXPECT_TRUE(eea.IsConsentFormAvailable());
  game::HouseConsent::StoreChoice(false);
  // The default of -1 tells a key that was never written from one stored as 0.
  EXPECT_EQ(PlayerPrefs::GetInt("IABTCF_gdprApplies", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetString("IABTCF_PurposeConsents"), "0000000000");
  EXPECT_FALSE(PlayerPrefs::GetString("IABTCF_TCString").empty());
  // A new object finds the stored choice, and a refusal counts as Obtained just as consent does:
  // the status says that the user has answered, not what the answer was.
  EXPECT_EQ(game::HouseConsent(true).GetConsentStatus(), ConsentStatus::Obtained) << "kept for the next launch";
  // Four picks are twice the number of ads, so the personalised one would have had its turn if a
  // refusal did not keep it out.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(network->PickAd().headline, "generic");
  game::HouseConsent::StoreChoice(true);
  std::vector<std::string> served;
  // With consent, two picks are enough for "for you" to turn up; which of the two it is does not
  // matter.
  for (int i = 0; i < 2; ++i) served.push_back(network->PickAd().headline);
  EXPECT_NE(std::find(served.begin(), served.end(), "for you"), served.end());
  // Where consent is not needed, the choice stored above makes no difference to the status.
  EXPECT_EQ(game::HouseConsent(false).GetConsentStatus(), ConsentStatus::NotRequired);
}

TEST_F(HouseAdNetworkTest, TheConsentFormShowsOnTheOverlayAndStoresTheChoice) {
  Start(Quick());
  game::HouseConsent consent(true);
  std::shared_ptr<ConsentForm> form;
  consent.LoadConsentForm([&](std::shared_ptr<ConsentForm> f, const std::string&) { form = std::move(f); });
  // The form is handed over by callback, not returned, and has arrived one frame later. The
  // assertion below guards the call through the pointer.
  engine().StepFrames(1);
  ASSERT_TRUE(form);
  bool dismissed = false;
  form->Show([&](const std::string& error) { dismissed = error.empty(); });
  EXPECT_TRUE(overlay->consentPanel->IsActiveSelf());
  // Closes the panel, stores consent for all ten purposes and calls the dismissal callback before
  // returning, so the checks need no further frame.
  overlay->BtnConsent();
  EXPECT_TRUE(dismissed);
  EXPECT_FALSE(overlay->consentPanel->IsActiveSelf());
  EXPECT_EQ(PlayerPrefs::GetString("IABTCF_PurposeConsents"), "1111111111");
  // This object was made before the choice, so it must see the newly stored answer.
  EXPECT_TRUE(consent.CanRequestAds());
}

}  // namespace

namespace {

TEST_F(HouseAdNetworkTest, TheManagersOwnNativePanelShowsTheDeliveredAd) {
  HouseAdSettings s = Quick();
  s.ads = {
      {"Ads/house_kitchen", "Ads/house_icon", "Reelhand: the kitchen", "Bring the cake home.", "Play now", "", false}};
  Start(s);
  // The manager finds its network through this slot, so the network is installed before the
  // manager is created and initialised.
  AdNetworkSdk::service.Install(network);
  auto* ads = GameObject::Create("AppOpenAdManager")->AddComponent<game::AppOpenAdManager>();
  // No scene fills the list here: the manager has made its one slot by the time AddComponent
  // returns.
  ASSERT_EQ(ads->nativeAds.size(), 1u);
  const game::NativeAdsInfo& slot = ads->nativeAds[0];
  ASSERT_TRUE(slot.panel && slot.adIcon && slot.adChoices && slot.adHeadlineText && slot.adBodyText &&
              slot.adCallToActionText);
  EXPECT_EQ(slot.panel->GetTransform()->GetParent(), ads->NativeParking());
  EXPECT_FALSE(slot.panel->IsActiveSelf());
  EXPECT_TRUE(slot.adIcon->texture) << "the fallback icon until an ad comes";
  ads->InitAdsAfterGDPR();
  engine().StepSeconds(1.2f);
  EXPECT_TRUE(slot.loaded);
  EXPECT_EQ(slot.adHeadlineText->GetText(), "Reelhand: the kitchen");
  EXPECT_EQ(slot.adBodyText->GetText(), "Bring the cake home.");
  EXPECT_EQ(slot.adCallToActionText->GetText(), "Play now");
}

// A tap on the native panel's headline, icon or call to action opens the ad's target, as a
// real network's registered views do; the AdChoices mark and a destroyed ad open nothing.
TEST_F(HouseAdNetworkTest, ATapOnANativeAdsViewsOpensItsTargetUntilTheAdIsDestroyed) {
  HouseAdSettings s = Quick();
  s.ads = {{"Ads/house_kitchen", "Ads/house_icon", "h", "b", "Play", "https://example.com/native", false}};
  Start(s);
  AdNetworkSdk::service.Install(network);
  auto* ads = GameObject::Create("AppOpenAdManager")->AddComponent<game::AppOpenAdManager>();
  ads->InitAdsAfterGDPR();
  engine().StepSeconds(1.2f);
  const game::NativeAdsInfo& slot = ads->nativeAds[0];
  ASSERT_TRUE(slot.loaded && slot.nativeAd);
  // Calls each click handler on the view's object and returns how many there were, so 1 means
  // exactly one handler and 0 means that the view does not react to taps.
  const auto tap = [](Component* view) {
    int handlers = 0;
    for (Component* c : view->GetGameObject()->GetAllComponents()) {
      if (auto* handler = dynamic_cast<IPointerClickHandler*>(c)) {
        PointerEventData e;
        handler->OnPointerClick(e);
        ++handlers;
      }
    }
    return handlers;
  };
  EXPECT_EQ(tap(slot.adCallToActionText.Get()), 1);
  EXPECT_EQ(tap(slot.adHeadlineText.Get()), 1);
  EXPECT_EQ(tap(slot.adIcon.Get()), 1);
  EXPECT_EQ(tap(slot.adChoices.Get()), 0) << "AdChoices is not the ad";
  EXPECT_EQ(opener->opened, std::vector<std::string>(3, "https://example.com/native"));
  // The tap helper calls handlers directly and skips the hit test, so whether the text can be hit
  // at all needs this check of its own.
  EXPECT_TRUE(slot.adCallToActionText->raycastTarget) << "the text must catch the tap";
  network->DestroyNative(slot.nativeAd->id);
  // The number of handlers is ignored on purpose: what matters is that the count of opened
  // addresses stays at 3.
  tap(slot.adCallToActionText.Get());
  EXPECT_EQ(opener->opened.size(), 3u);
}

// A banner view already on screen shows the ad of each new load at once, expanded again for a
// collapsible request, and is paid for it; a load into a hidden view shows nothing.
TEST_F(HouseAdNetworkTest, AReloadIntoAShownBannerShowsTheNewAdExpanded) {
  Start(Quick());
  std::vector<std::string> seen;
  BannerListener banner;
  banner.loaded = [&seen] { seen.push_back("loaded"); };
  banner.opened = [&seen] { seen.push_back("opened"); };
  banner.closed = [&seen] { seen.push_back("closed"); };
  banner.paid = [&seen](std::int64_t micros) { seen.push_back("paid " + std::to_string(micros)); };
  network->CreateBanner("banner", network->AnchoredAdaptiveSize(1080), banner);
  AdRequest collapsible;
  collapsible.extras["collapsible"] = "top";
  network->LoadBanner(collapsible);
  engine().StepSeconds(1.1f);
  network->ShowBanner();
  engine().StepFrames(1);
  overlay->BtnCollapse();
  // Nothing was cleared since the first load, so this is the whole order: the load, the expansion
  // on showing, the payment a frame later, and "closed" from the collapse.
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opened", "paid 1500", "closed"}));
  ASSERT_TRUE(overlay->banner->IsActiveSelf());
  ASSERT_FALSE(overlay->bannerExpanded->IsActiveSelf());

  seen.clear();
  network->LoadBanner(collapsible);
  engine().StepSeconds(1.1f);
  // ShowBanner is not called again; the view was still shown, so the load alone opens the new ad
  // and is paid for.
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opened", "paid 1500"}));
  EXPECT_TRUE(overlay->bannerExpanded->IsActiveSelf()) << "the new collapsible ad comes expanded";

  seen.clear();
  network->HideBanner();
  network->LoadBanner(collapsible);
  engine().StepSeconds(1.1f);
  EXPECT_EQ(seen, std::vector<std::string>{"loaded"});
  EXPECT_FALSE(overlay->banner->IsActiveSelf());
}

}  // namespace
