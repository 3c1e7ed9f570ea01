/*
 * Puts scripted fakes in place of the wall clock, mediation, ad network and consent SDKs, and
 * keeps pointers so a test can play their side. StartManager comes before anything that uses the
 * manager. Scene changes, closes and resumes are then fed in by hand.
 */
#include "ads_fixture.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

using namespace platform;
using testing_support::InstallFake;

AdsTest::AdsTest() {
  clock = &InstallFake<testing_support::FakeWallClock>(WallClock::service);
  mediation = &InstallFake<testing_support::FakeMediationSdk>(MediationSdk::service);
  network = &InstallFake<testing_support::FakeAdNetworkSdk>(AdNetworkSdk::service);
  consent = &InstallFake<testing_support::FakeConsentSdk>(ConsentSdk::service);
}

game::AppOpenAdManager& AdsTest::StartManager() {
  ads = GameObject::Create("AppOpenAdManager")->AddComponent<game::AppOpenAdManager>();
  mediation->FinishInit();
  return *ads;
}

void AdsTest::EnterScene(const std::string& name) {
  SceneManager::Register(name, [] {});
  SceneManager::LoadScene(name);
  engine().StepFrames(2);
}

void AdsTest::Close(AdFormat format) { mediation->Deliver(format, AdNotification::Hidden); }

void AdsTest::Resume() {
  // Both events are queued before the step, so one frame covers leaving and returning.
  engine().QueueInput(InputEvent::Pause(true));
  engine().QueueInput(InputEvent::Pause(false));
  engine().StepFrames(1);
}
