// The collapsible banner's showing and reload interval, its revenue value, the native panel's
// loading, refresh and placing, and every exit of the consent step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/gdpr_script.h"
#include "ads_fixture.h"
#include "analytics/my_firebase.h"
#include "data/data_param.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"

using namespace platform;
using game::AppOpenAdManager;

namespace {

class BannerTest : public AdsTest {
 protected:
  // The fake network holds its init callback until FinishInit runs it, so the order is manager,
  // consent go-ahead, network ready. Every test here therefore begins with one banner created and
  // one load already sent.
  void SetUp() override {
    StartManager();
    ads->InitAdsAfterGDPR();
    network->FinishInit();
  }
};

TEST_F(BannerTest, TheNetworkStartCreatesAndLoadsACollapsibleBanner) {
  EXPECT_EQ(network->bannersCreated, 1);
  EXPECT_EQ(network->bannerUnit, "house-banner");
  ASSERT_EQ(network->bannerLoads.size(), 1u);
  EXPECT_EQ(network->bannerLoads[0].extras.at("collapsible"), "top");
}

TEST_F(BannerTest, ABannerLoadedDuringLoadingStaysHiddenUntilShowBanner) {
  EnterScene("Loading");
  // The ad arrives while the Loading scene is active, so its arrival alone must not bring the
  // banner up. It is kept, and the later ShowBanner shows it without another load callback.
  network->banner.loaded();
  EXPECT_FALSE(network->visible);
  EXPECT_FALSE(ads->bannerOK);
  EnterScene("Taptoplay");
  ads->ShowBanner();
  ads->ShowBanner();
  EXPECT_TRUE(network->visible);
  EXPECT_EQ(network->bannerShows, 1) << "shown, and its event sent, once";
}

// A screen that asks for the banner before any ad reached the view gets nothing shown and no
// shown event; the banner appears once its ad arrives.
TEST_F(BannerTest, ShowBannerBeforeTheFirstAdShowsNothing) {
  EnterScene("Taptoplay");
  ads->ShowBanner();
  EXPECT_FALSE(network->visible);
  EXPECT_FALSE(ads->bannerOK);
  EXPECT_EQ(network->bannerShows, 0);
  // The load callback itself brings the banner up here; the screen does not have to ask a second
  // time.
  network->banner.loaded();
  EXPECT_TRUE(network->visible);
  EXPECT_EQ(network->bannerShows, 1);
}

TEST_F(BannerTest, ReloadWaitsTheIntervalAfterACollapseAndNeverWhileExpanded) {
  network->banner.loaded();
  network->banner.opened();
  clock->Advance(1000);
  ads->AutoShowBannerAdaptive();
  EXPECT_EQ(network->bannerLoads.size(), 1u) << "expanded: no reload however long";
  network->banner.closed();
  // The interval counts from the collapse, not from the load 1000 s earlier. At 59 s the call does
  // nothing, and at 59 + 1 = 60 s it reloads, so the bound is inclusive.
  clock->Advance(59);
  ads->AutoShowBannerAdaptive();
  EXPECT_EQ(network->bannerLoads.size(), 1u);
  clock->Advance(1);
  ads->AutoShowBannerAdaptive();
  ASSERT_EQ(network->bannerLoads.size(), 2u);
  // The extras belong to a single request, so a reload has to ask for the collapsible form again.
  EXPECT_EQ(network->bannerLoads[1].extras.at("collapsible"), "top");
  // The new interval applies to the banner already created. After another collapse 5 s is enough,
  // where the 60 s used above would still refuse.
  game::MyFirebase::timeDelayShowCollapsibleBanner = 5;
  network->banner.closed();
  clock->Advance(5);
  ads->AutoShowBannerAdaptive();
  EXPECT_EQ(network->bannerLoads.size(), 3u) << "the remote interval";
}

TEST(BannerRevenueTest, MicroUnitsBecomeDollarsInSinglePrecision) {
  EXPECT_NEAR(AppOpenAdManager::BannerRevenueValue(1500), 0.0015, 1e-9);
  // Exact equality pins the single-precision product: 1500 micro-units give the float nearest to
  // 0.0015, widened to double afterwards. Doing the sum in double would pass the tolerance check
  // above but fail this one.
  EXPECT_EQ(AppOpenAdManager::BannerRevenueValue(1500), static_cast<double>(1500.0f * 0.000001f));
  EXPECT_EQ(AppOpenAdManager::BannerRevenueValue(0), 0.0);
}

TEST_F(AdsTest, AdsOffNeverStartsTheNetwork) {
  // The flag is raised before the manager exists, so the consent go-ahead already finds ads
  // switched off. The fake's init callback then stays empty because the network was never asked to
  // start.
  GameObject::Create("MyFirebase")->AddComponent<game::MyFirebase>()->anAds = true;
  StartManager();
  ads->InitAdsAfterGDPR();
  EXPECT_FALSE(network->initDone);
}

class NativeTest : public AdsTest {
 protected:
  // The slot is built by hand with just a panel, a headline and a unit id, so the tests can follow
  // one text through loading and refreshing.
  void SetUp() override {
    StartManager();
    panel = GameObject::Create("NativePanel");
    Text* headline = GameObject::Create("Headline", panel->GetTransform())->AddComponent<Text>();
    game::NativeAdsInfo slot;
    slot.panel = Ref<GameObject>(panel);
    slot.adHeadlineText = Ref<Text>(headline);
    slot.nativeId = "house-native";
    // The slot has to be in place before the network starts, because that start sends the first
    // native request and takes the unit id from the slot.
    ads->nativeAds.assign(1, slot);  // in place of the panel the manager built from its prefab
    ads->InitAdsAfterGDPR();
    network->FinishInit();
  }
  // The id tells two deliveries apart, and it is also what the fake network records when an ad is
  // destroyed.
  NativeAdContent Ad(int id, const std::string& headline) {
    NativeAdContent ad;
    ad.id = id;
    ad.headline = headline;
    ad.callToAction = "Play";
    return ad;
  }
  GameObject* panel = nullptr;
};

TEST_F(NativeTest, ASecondDeliveryForTheSameRequestIsIgnored) {
  ASSERT_EQ(network->nativeUnits.size(), 1u);
  EXPECT_EQ(network->nativeUnits[0], "house-native");
  network->LastNative().loaded(Ad(1, "Kids' room"));
  // The request was answered by the first ad, so this one must change neither the text nor the
  // stored ad.
  network->LastNative().loaded(Ad(2, "Kitchen"));
  EXPECT_EQ(ads->nativeAds[0].adHeadlineText->GetText(), "Kids' room");
  EXPECT_EQ(ads->nativeAds[0].nativeAd->id, 1);
  // One delivery registers four views; a larger count would mean the second ad had been bound to
  // the panel too.
  EXPECT_EQ(network->registeredViews.size(), 4u);
}

TEST_F(NativeTest, AnImpressionRefreshesAfterTheDelayInGameTime) {
  network->LastNative().loaded(Ad(1, "Kids' room"));
  network->LastNative().impression();
  engine().StepSeconds(29.5f);
  EXPECT_EQ(network->nativeUnits.size(), 1u) << "not before 30 s";
  // After 29.5 s only half a second of the delay is left. Ten more seconds at time scale zero
  // would set off a real-time delay, but this one waits, and the last second takes it to 30.5.
  Time::SetTimeScale(0);
  engine().StepSeconds(10);
  EXPECT_EQ(network->nativeUnits.size(), 1u) << "stopped game time waits";
  Time::SetTimeScale(1);
  engine().StepSeconds(1);
  ASSERT_EQ(network->nativeUnits.size(), 2u);
  // The refresh destroys ad 1 and clears the loaded flag as it sends the new request, without
  // waiting for the replacement to arrive.
  EXPECT_EQ(network->destroyedNatives, std::vector<int>{1});
  EXPECT_FALSE(ads->nativeAds[0].loaded);
  EXPECT_EQ(ads->nativeAds[0].adHeadlineText->GetText(), "Kids' room") << "old content stays until replaced";
}

TEST_F(NativeTest, ActiveNativeAdsMovesThePanelToTheAnchorAndParksItOnHide) {
  network->LastNative().loaded(Ad(1, "Kids' room"));
  GameObject* anchor = GameObject::Create("Anchor");
  // The doubled anchor and the shifted panel make a missing reset visible. Under the new parent
  // the local scale must be 1 and the local position 0, so the panel sits on the anchor and takes
  // on its scale.
  anchor->GetTransform()->SetLocalScale({2, 2, 1});
  panel->GetTransform()->SetLocalPosition({5, 5, 0});
  ads->ActiveNativeAds(true, 0, anchor->GetTransform());
  EXPECT_TRUE(panel->IsActiveSelf());
  EXPECT_EQ(panel->GetTransform()->GetParent(), anchor->GetTransform());
  EXPECT_EQ(panel->GetTransform()->GetLocalScale(), Vector3(1, 1, 1));
  EXPECT_EQ(panel->GetTransform()->GetLocalPosition(), Vector3(0, 0, 0));
  ads->ActiveNativeAds(false, 0, nullptr);
  EXPECT_FALSE(panel->IsActiveSelf());
  EXPECT_EQ(panel->GetTransform()->GetParent(), ads->NativeParking());
  // The parking place is a transform of its own, so a parked panel does not hang directly under
  // the manager.
  EXPECT_NE(ads->NativeParking(), ads->GetTransform());
}

// A screen that asks for the panel before any ad arrived gets it when the ad does, at the anchor
// it named; an empty frame is never shown, and a hide in between cancels the wait.
TEST_F(NativeTest, AnEmptyPanelWaitsForItsAdAtTheAnchorItWasAskedFor) {
  GameObject* anchor = GameObject::Create("Anchor");
  ads->ActiveNativeAds(true, 0, anchor->GetTransform());
  EXPECT_FALSE(panel->IsActiveSelf()) << "no ad yet";
  // The load callback serves the waiting request, using the anchor remembered from the earlier
  // call.
  network->LastNative().loaded(Ad(1, "Kids' room"));
  EXPECT_TRUE(panel->IsActiveSelf());
  EXPECT_EQ(panel->GetTransform()->GetParent(), anchor->GetTransform());

  // A refresh clears `loaded` but the panel keeps its content and may still be shown.
  ads->ActiveNativeAds(false, 0, nullptr);
  ads->nativeAds[0].loaded = false;
  ads->ActiveNativeAds(true, 0, anchor->GetTransform());
  EXPECT_TRUE(panel->IsActiveSelf());
}

TEST_F(NativeTest, AHideBeforeTheAdArrivesCancelsTheWait) {
  GameObject* anchor = GameObject::Create("Anchor");
  ads->ActiveNativeAds(true, 0, anchor->GetTransform());
  ads->ActiveNativeAds(false, 0, nullptr);
  // The arrival must find no remembered anchor. A stale one would bring the panel up on a screen
  // that has already let it go.
  network->LastNative().loaded(Ad(1, "Kids' room"));
  EXPECT_FALSE(panel->IsActiveSelf());
  EXPECT_EQ(panel->GetTransform()->GetParent(), ads->NativeParking());
}

class ConsentTest : public AdsTest {
 protected:
  void SetUp() override {
    StartManager();
    // Adding the script is enough to send the consent update; the tests find the request without
    // stepping a frame.
    script = GameObject::Create("GDPR")->AddComponent<game::GDPRScript>();
  }
  // The fake keeps the init callback it is given, so a non-empty one means the network was asked
  // to start, not that it has finished.
  bool AdsStarted() const { return static_cast<bool>(network->initDone); }
  game::GDPRScript* script = nullptr;
};

TEST_F(ConsentTest, TheRequestCarriesTheDebugGeographyAndTestDevices) {
  ASSERT_EQ(consent->updates.size(), 1u);
  EXPECT_FALSE(consent->updates[0].tagForUnderAgeOfConsent);
  EXPECT_EQ(consent->updates[0].debugSettings.debugGeography, DebugGeography::EEA);
  EXPECT_EQ(consent->updates[0].debugSettings.testDeviceHashedIds.size(), 3u);
  EXPECT_FALSE(AdsStarted());
}

TEST_F(ConsentTest, EveryShortExitStartsTheAdNetwork) {
  struct Case {
    const char* what;
    std::string updateError;
    bool formAvailable;
    std::string loadError;
    ConsentStatus status;
  };
  // The first three rows keep the status at Required, so it is the error or the absent form that
  // lets the ads start. The last three have a form that loads, and there the status alone decides.
  const std::vector<Case> cases = {
      {"update error", "offline", true, "", ConsentStatus::Required},
      {"no form", "", false, "", ConsentStatus::Required},
      {"form load error", "", true, "broken", ConsentStatus::Required},
      {"already obtained", "", true, "", ConsentStatus::Obtained},
      {"not required", "", true, "", ConsentStatus::NotRequired},
      {"not yet determined", "", true, "", ConsentStatus::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One script serves all the rows, so what the fakes recorded is cleared first. A callback left
    // from an earlier row would make AdsStarted true without any new start, and a fresh form
    // begins with no showings.
    network->initDone = nullptr;
    consent->form = std::make_shared<testing_support::FakeConsentForm>();
    consent->formAvailable = c.formAvailable;
    consent->status = c.status;
    consent->loadDone = nullptr;
    consent->FinishUpdate(c.updateError);
    consent->FinishLoad(c.loadError);
    EXPECT_TRUE(AdsStarted());
    EXPECT_EQ(consent->form->shows, 0) << "no visible step";
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
  }
}

TEST_F(ConsentTest, ARequiredFormStopsGameTimeUntilDismissed) {
  consent->formAvailable = true;
  consent->status = ConsentStatus::Required;
  consent->FinishUpdate();
  consent->FinishLoad();
  EXPECT_EQ(consent->form->shows, 1);
  EXPECT_EQ(Time::GetTimeScale(), 0.0f);
  EXPECT_FALSE(AdsStarted());
  const float gameTime = Time::GetTime();
  const float realTime = Time::GetRealtimeSinceStartup();
  // Two real seconds pass while the form is up. Game time must not move at all, so nothing in the
  // level runs on behind the form.
  engine().StepSeconds(2);
  EXPECT_EQ(Time::GetTime(), gameTime);
  EXPECT_GT(Time::GetRealtimeSinceStartup(), realTime + 1.9f);
  consent->status = ConsentStatus::Obtained;
  // The status is already Obtained when the form closes. The error text passed along holds back
  // neither the time scale nor the start of the network.
  consent->form->Dismiss("closed oddly");
  EXPECT_EQ(Time::GetTimeScale(), 1.0f);
  EXPECT_TRUE(AdsStarted());
  EXPECT_EQ(script->_consentForm, consent->form);
}

}  // namespace

namespace {

TEST_F(ConsentTest, ThePrivacyOptionsEntryShowsTheFormAgainOnlyWhereConsentWasAsked) {
  consent->formAvailable = false;
  consent->status = platform::ConsentStatus::NotRequired;
  consent->FinishUpdate();
  EXPECT_FALSE(game::GDPRScript::PrivacyOptionsRequired());
  bool closed = false;
  game::GDPRScript::ShowPrivacyOptionsForm([&] { closed = true; });
  // The callback runs even when there is no form to show, so a caller waiting for it is not left
  // hanging, and no form load is spent on it.
  EXPECT_TRUE(closed) << "nothing to show";
  EXPECT_EQ(consent->formLoads, 0);

  consent->formAvailable = true;
  // Obtained still counts as a place where consent was asked, unlike NotRequired above, so the
  // player can reopen a choice already made.
  consent->status = platform::ConsentStatus::Obtained;  // chosen at an earlier launch
  ASSERT_TRUE(game::GDPRScript::PrivacyOptionsRequired());
  closed = false;
  game::GDPRScript::ShowPrivacyOptionsForm([&] { closed = true; });
  // This answers the form load that the request started. The form then stops game time, just as at
  // the first asking, until it is dismissed.
  consent->FinishLoad();
  EXPECT_EQ(consent->form->shows, 1);
  EXPECT_EQ(platform::Time::GetTimeScale(), 0.0f);
  consent->form->Dismiss();
  EXPECT_TRUE(closed);
  EXPECT_EQ(platform::Time::GetTimeScale(), 1.0f);
}

}  // namespace
