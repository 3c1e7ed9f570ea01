/*
 * Runs the launch consent flow as a chain of callbacks: an information update, then a form load,
 * then the form itself if a choice is still required. While the component lives, every way out of
 * the chain ends in StartAds, errors included, so a failed update or load does not hold the banner
 * and native ads back. The privacy options entry is separate: it loads a form of its own and
 * starts no ads.
 */
#include "ads/gdpr_script.h"

#include <utility>

#include "ads/app_open_ad_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"

namespace game {

using platform::ConsentStatus;
using platform::Log;

namespace {
platform::ConsentSdkService& Consent() { return platform::ConsentSdk::service.Get(); }
}  // namespace

void GDPRScript::StartAds() {
  // Without a manager there is nothing to start, and the call is silently dropped.
  if (AppOpenAdManager* ads = AppOpenAdManager::Get()) ads->InitAdsAfterGDPR();
}

void GDPRScript::OnEnable() {
  // Enabling the component again must not send a second request and start the chain twice.
  if (started_) return;
  started_ = true;
  platform::ConsentRequestParameters request;
  request.tagForUnderAgeOfConsent = false;
  request.debugSettings.debugGeography = platform::DebugGeography::EEA;
  request.debugSettings.testDeviceHashedIds = testDeviceIds;
  // The reply can arrive after the component is gone; the Ref then gives null and the chain ends
  // there.
  platform::Ref<GDPRScript> self(this);
  Consent().Update(request, [self](const std::string& error) {
    if (GDPRScript* script = self.Get()) script->OnUpdated(error);
  });
  Log::Debug("======consent: information requested");
}

void GDPRScript::OnUpdated(const std::string& error) {
  if (!error.empty()) {
    StartAds();
    Log::Debug("consent: update failed: {}", error);
    return;
  }
  if (Consent().IsConsentFormAvailable()) {
    platform::Ref<GDPRScript> self(this);
    Consent().LoadConsentForm([self](std::shared_ptr<platform::ConsentForm> form, const std::string& loadError) {
      if (GDPRScript* script = self.Get()) script->OnFormLoaded(std::move(form), loadError);
    });
    Log::Debug("consent: loading the form");
    return;
  }
  StartAds();
  Log::Debug("consent: no form available");
}

void GDPRScript::OnFormLoaded(std::shared_ptr<platform::ConsentForm> form, const std::string& error) {
  // A null form without an error text counts as a failure too, because the code below calls
  // through the pointer.
  if (!error.empty() || !form) {
    StartAds();
    Log::Debug("consent: form failed to load: {}", error);
    return;
  }
  _consentForm = std::move(form);
  const ConsentStatus status = Consent().GetConsentStatus();
  if (status == ConsentStatus::Required) {
    // Static, so settings keep offering the form for the rest of the run, whatever the player
    // answers.
    askedThisLaunch_ = true;
    platform::Ref<GDPRScript> self(this);
    _consentForm->Show([self](const std::string& dismissError) {
      if (GDPRScript* script = self.Get()) {
        script->OnDismissed(dismissError);
      } else {
        // The game must not stay frozen because the consent object went away.
        platform::Time::SetTimeScale(1);
        StartAds();
      }
    });
    platform::Time::SetTimeScale(0);  // the game stands still behind the form
    Log::Debug("consent: form shown");
    return;
  }
  // Obtained, and also not required or not yet determined: the choice is settled for this
  // launch, so the banner and native ads start like on every other exit.
  StartAds();
  Log::Debug("consent: status {}, no form shown", platform::ConsentStatusName(status));
}

void GDPRScript::OnDismissed(const std::string& error) {
  platform::Time::SetTimeScale(1);
  StartAds();
  Log::Debug("consent: form dismissed, status {}, ads may be requested: {}",
             platform::ConsentStatusName(Consent().GetConsentStatus()), Consent().CanRequestAds());
  if (!error.empty()) Log::Debug("consent: dismissal error: {}", error);
}

bool GDPRScript::PrivacyOptionsRequired() {
  // The second case covers a choice made in an earlier launch: no form was required this time, yet
  // the player must be able to change the answer.
  return askedThisLaunch_ ||
         (Consent().IsConsentFormAvailable() && Consent().GetConsentStatus() == ConsentStatus::Obtained);
}

void GDPRScript::ShowPrivacyOptionsForm(std::function<void()> closed) {
  if (!PrivacyOptionsRequired()) {
    if (closed) closed();
    return;
  }
  Consent().LoadConsentForm([closed](std::shared_ptr<platform::ConsentForm> form, const std::string& error) {
    if (!form) {
      Log::Debug("consent: privacy options form failed to load: {}", error);
      if (closed) closed();
      return;
    }
    // The old scale is restored rather than 1, since settings may be open over a game that already
    // stands still: 0 before gives 0 after.
    const float before = platform::Time::GetTimeScale();
    // Time stops before Show because a form that cannot be displayed may call back from inside
    // Show; the restore then still comes last.
    platform::Time::SetTimeScale(0);
    form->Show([closed, before](const std::string& dismissError) {
      platform::Time::SetTimeScale(before);
      if (!dismissError.empty()) Log::Debug("consent: privacy options dismissal error: {}", dismissError);
      if (closed) closed();
    });
  });
}

void GDPRScript::Reflect(platform::TypeBuilder<GDPRScript>& t) { t.Field("testDeviceIds", &GDPRScript::testDeviceIds); }

}  // namespace game
