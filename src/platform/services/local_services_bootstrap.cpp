/*
 * Runs the settings check on a worker thread and turns its outcome into a dependency status. The
 * app id is stored under the mutex before the continuation runs, so a continuation given Available
 * can already ask for the default instance.
 */
#include "platform/services/local_services_bootstrap.h"

#include <filesystem>

#include "platform/core/log.h"

namespace platform {

LocalServicesBootstrap::LocalServicesBootstrap(std::string settingsPath) : path_(std::move(settingsPath)) {}

LocalServicesBootstrap::~LocalServicesBootstrap() {
  if (worker_.joinable()) worker_.join();
}

void LocalServicesBootstrap::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  // Assigning over a joinable thread would terminate the process, so a second call first blocks
  // until the earlier check and its continuation have ended.
  if (worker_.joinable()) worker_.join();
  worker_ = std::thread([this, done = std::move(done)] {
    ServicesSettings settings;
    std::string error;
    DependencyStatus status = DependencyStatus::Available;
    if (!LoadServicesSettings(path_, settings, &error)) {
      // The error_code overload reports a failed lookup as false instead of throwing on the
      // worker.
      std::error_code ec;
      status = std::filesystem::exists(path_, ec) ? DependencyStatus::UnavailableInvalid
                                                  : DependencyStatus::UnavailableMissing;
      Log::Debug("services settings: {}", error);
    } else {
      std::lock_guard lock(mutex_);
      app_.appId = settings.appId;
    }
    done(status);
  });
}

ServicesApp LocalServicesBootstrap::DefaultInstance() const {
  std::lock_guard lock(mutex_);
  return app_;
}

}  // namespace platform
