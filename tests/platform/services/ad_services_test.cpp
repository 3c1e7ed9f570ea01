// What the ad, consent and clock slots answer while nothing is installed, and that the fakes
// deliver notifications to every subscriber in the order a test chooses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/ad_network_sdk.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/mediation_sdk.h"
#include "platform/services/wall_clock.h"
#include "support/fake_ad_services.h"
#include "support/fake_services.h"
#include "support/test_support.h"

using namespace platform;

namespace {

class AdServicesTest : public testing_support::EngineTest {};

TEST_F(AdServicesTest, NullServicesServeNothingAndTheConsentUpdateFails) {
  EXPECT_FALSE(MediationSdk::service.Get().IsReady(AdFormat::Rewarded, "x"));
  EXPECT_FALSE(AdNetworkSdk::service.Get().HasBanner());
  std::string error;
  // The callback writes to a local, and the check follows at once with no waiting or draining, so
  // the null service has to answer inside the Update call itself.
  ConsentSdk::service.Get().Update({}, [&](const std::string& e) { error = e; });
  EXPECT_FALSE(error.empty()) << "the game goes on with ads after a failed update";
  // Starts out non-null so that the null check below proves the callback ran and handed over a
  // null form. A form that began as null would pass even if nothing was called.
  std::shared_ptr<ConsentForm> form = std::make_shared<testing_support::FakeConsentForm>();
  ConsentSdk::service.Get().LoadConsentForm([&](std::shared_ptr<ConsentForm> f, const std::string&) { form = f; });
  EXPECT_EQ(form, nullptr);
}

TEST_F(AdServicesTest, TheWallClockCountsSecondsAndTheEarliestMomentIsLongAgo) {
  auto& clock = testing_support::InstallFake<testing_support::FakeWallClock>(WallClock::service);
  const auto start = WallClock::Now();
  clock.Advance(4 * 3600);
  // An exact comparison, 14400 s, leaves no room for real time slipping in between the two
  // readings.
  EXPECT_DOUBLE_EQ(WallClock::SecondsSince(start), 4 * 3600.0);
  // 1e9 s is about 31.7 years. A difference that wrapped round to a negative number would fail
  // here.
  EXPECT_GT(WallClock::SecondsSince(WallClockService::TimePoint::min()), 1e9);
}

TEST_F(AdServicesTest, TheFakeMediationDeliversInTheOrderTheTestChooses) {
  auto& sdk = testing_support::InstallFake<testing_support::FakeMediationSdk>(MediationSdk::service);
  std::vector<std::string> seen;
  MediationSdk::service.Get().Subscribe(AdFormat::Rewarded,
                                        [&](const AdEvent& e) { seen.push_back(AdNotificationName(e.kind)); });
  sdk.Deliver(AdFormat::Rewarded, AdNotification::Hidden);
  sdk.Deliver(AdFormat::Rewarded, AdNotification::RewardReceived);
  // Same kind as the first delivery but another format: the subscription is for Rewarded only, so
  // this must not add a third entry.
  sdk.Deliver(AdFormat::Interstitial, AdNotification::Hidden);
  EXPECT_EQ(seen, (std::vector<std::string>{"hidden", "reward received"}));
}

TEST(AdNamesTest, StatusAndFormatNamesForLogLines) {
  EXPECT_STREQ(ConsentStatusName(ConsentStatus::Obtained), "OBTAINED");
  EXPECT_STREQ(ConsentStatusName(ConsentStatus::NotRequired), "NOT_REQUIRED");
  EXPECT_STREQ(AdFormatName(AdFormat::AppOpen), "app-open");
}

}  // namespace
