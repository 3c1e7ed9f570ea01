/*
 * Gives fixed texts for ad formats, ad notifications and consent states. The switches have no
 * default, so a compiler that warns about unhandled enum values can point out a missing case. The
 * results are string literals: they stay valid for the whole run and must not be freed.
 */
#include "platform/services/consent_sdk.h"
#include "platform/services/mediation_sdk.h"

namespace platform {

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app-open";
  }
  // Reached by a value without a case, such as a number cast to the enum.
  return "?";
}

const char* AdNotificationName(AdNotification kind) {
  switch (kind) {
    case AdNotification::Loaded: return "loaded";
    case AdNotification::LoadFailed: return "load failed";
    case AdNotification::Displayed: return "displayed";
    case AdNotification::DisplayFailed: return "display failed";
    case AdNotification::Clicked: return "clicked";
    case AdNotification::Hidden: return "hidden";
    case AdNotification::RewardReceived: return "reward received";
    case AdNotification::RevenuePaid: return "revenue paid";
  }
  return "?";
}

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "UNKNOWN";
    case ConsentStatus::NotRequired: return "NOT_REQUIRED";
    case ConsentStatus::Required: return "REQUIRED";
    case ConsentStatus::Obtained: return "OBTAINED";
  }
  return "?";
}

}  // namespace platform
