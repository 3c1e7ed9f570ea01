#pragma once
// The services bootstrap: checks that the analytics and remote-configuration services can run
// and yields their application object. Its completion may come on a worker thread. The app
// installs LocalServicesBootstrap (reads the services settings file), tests a scripted fake.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/statics.h"
#include "platform/services/remote_config.h"

namespace platform {

/// The result of the bootstrap; only Available lets the services run.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailableOther
};

/// The bootstrap's name of a status ("Available", "UnavailableMissing", ...).
const char* DependencyStatusName(DependencyStatus status);

class ServicesBootstrapService {
 public:
  virtual ~ServicesBootstrapService() = default;
  /// Checks the services; `done` runs with the status on whatever thread the check ends on.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  /// The default application object (empty id before an available check).
  virtual ServicesApp DefaultInstance() const = 0;
};

/// What answers while no service is installed: unavailable, at once.
class NullServicesBootstrap : public ServicesBootstrapService {
 public:
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override {
    done(DependencyStatus::UnavailableOther);
  }
  ServicesApp DefaultInstance() const override { return {}; }
};

/// The services bootstrap of this run.
class ServicesBootstrap {
 public:
  /// The installed service: the app installs the local bootstrap, tests a scripted fake.
  static inline ServiceSlot<ServicesBootstrapService> service{std::make_shared<NullServicesBootstrap>()};
};

}  // namespace platform
