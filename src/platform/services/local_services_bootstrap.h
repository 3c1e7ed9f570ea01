#pragma once
// The local services bootstrap: reads the services settings file on a worker thread and
// reports Available when it holds a valid app id, UnavailableMissing or UnavailableInvalid otherwise.

#include <mutex>
#include <string>
#include <thread>

#include "platform/services/services_bootstrap.h"
#include "platform/services/services_settings.h"

namespace platform {

class LocalServicesBootstrap : public ServicesBootstrapService {
 public:
  /// `settingsPath` is the services settings file (assets/Services/services.json or --services).
  explicit LocalServicesBootstrap(std::string settingsPath);
  /// Joins the check's worker thread.
  ~LocalServicesBootstrap() override;
  /// Reads the file on a worker thread; `done` runs there.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  ServicesApp DefaultInstance() const override;

 private:
  std::string path_;
  mutable std::mutex mutex_;
  ServicesApp app_;
  std::thread worker_;
};

}  // namespace platform
