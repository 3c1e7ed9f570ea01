#pragma once
// A fresh engine with the scripted ad SDKs, consent SDK and wall clock installed, and one
// advertising manager started on them.

#include "ads/app_open_ad_manager.h"
#include "support/fake_ad_services.h"
#include "support/fake_services.h"
#include "support/test_support.h"

class AdsTest : public testing_support::EngineTest {
 protected:
  AdsTest();
  /// Makes the manager and reports the mediation SDK initialised.
  game::AppOpenAdManager& StartManager();
  /// Loads a registered empty scene named `name` and lets it become active.
  void EnterScene(const std::string& name);
  /// Delivers "hidden" of `format`, then steps `seconds` of real time.
  void Close(platform::AdFormat format);
  void Resume();

  testing_support::FakeWallClock* clock = nullptr;
  testing_support::FakeMediationSdk* mediation = nullptr;
  testing_support::FakeAdNetworkSdk* network = nullptr;
  testing_support::FakeConsentSdk* consent = nullptr;
  game::AppOpenAdManager* ads = nullptr;
};
