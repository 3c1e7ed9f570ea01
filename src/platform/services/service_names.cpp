/*
 * Gives the service enums their fixed texts and lets the null remote configuration finish its
 * asynchronous calls. Those continuations are posted to the main thread queue rather than run
 * inside the call, so a caller sees the same order of events as with a real service.
 */
#include "platform/services/remote_config.h"
#include "platform/services/secondary_analytics.h"
#include "platform/services/services_bootstrap.h"

#include "platform/core/main_thread_queue.h"

namespace platform {

const char* SecondaryAdTypeName(SecondaryAdType type) {
  switch (type) {
    case SecondaryAdType::Interstitial: return "interstitial";
    case SecondaryAdType::Reward: return "reward";
    case SecondaryAdType::Banner: return "banner";
  }
  // Reached only by a value outside the enumerators, such as a cast integer. The switch has no
  // default, which lets the compiler warn when a new enumerator lacks a case.
  return "unknown";
}

const char* LastFetchStatusName(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::NoFetchYet: return "NoFetchYet";
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: return "Pending";
    case LastFetchStatus::Throttled: return "Throttled";
  }
  return "Unknown";
}

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "Unknown";
}

// The null service has no values, but a caller waiting for a continuation still gets it, on
// the main thread like every other continuation.
void NullRemoteConfig::SetDefaultsAsync(const std::map<std::string, std::string>&, std::function<void()> done) {
  MainThreadQueue::Main().Post(std::move(done));
}

void NullRemoteConfig::FetchAsync(std::chrono::seconds, std::function<void(FetchTask)> done) {
  // The task reads as completed although nothing was fetched; the Failure status from GetInfo is
  // what tells the caller so. The lambda binds the argument, as the queue is handed a callable
  // without parameters.
  MainThreadQueue::Main().Post([done = std::move(done)] { done(FetchTask{true}); });
}

void NullRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
  // False because there is no fetched layer that could change the active values.
  MainThreadQueue::Main().Post([done = std::move(done)] { done(false); });
}

}  // namespace platform
