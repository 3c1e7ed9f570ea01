#pragma once
// The secondary analytics service: custom events with text parameters and ad records, with a
// user identifier of its own and a readiness it reports itself. The app installs the local
// queue (LocalSecondaryAnalytics), tests a scripted fake; with nothing installed it is never ready.

#include <map>
#include <memory>
#include <string>

#include "platform/core/statics.h"

namespace platform {

/// The ad kinds the secondary service knows by itself; other kinds go as free text.
enum class SecondaryAdType { Interstitial, Reward, Banner };

/// The service's own text of an ad kind ("interstitial", "reward", "banner").
const char* SecondaryAdTypeName(SecondaryAdType type);

class SecondaryAnalyticsService {
 public:
  virtual ~SecondaryAnalyticsService() = default;
  /// Starts the service; readiness may follow later.
  virtual void Initialize() = 0;
  /// True once the service has finished initialising; events before that are the caller's to drop.
  virtual bool IsInitialized() const = 0;
  /// The service's user identifier (empty before initialisation).
  virtual std::string GetUserId() const = 0;
  /// A custom event with text parameters (may be empty).
  virtual void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) = 0;
  /// An ad record of a kind the service knows.
  virtual void AdRecord(SecondaryAdType type, const std::string& location) = 0;
  /// An ad record whose kind is free text ("AOA").
  virtual void AdRecord(const std::string& placementType, const std::string& location) = 0;
  /// The app went to the background or is quitting: send what waits, if the service can.
  virtual void Flush() {}
};

/// What answers while no service is installed: never ready, records nothing.
class NullSecondaryAnalytics : public SecondaryAnalyticsService {
 public:
  void Initialize() override {}
  bool IsInitialized() const override { return false; }
  std::string GetUserId() const override { return {}; }
  void CustomEvent(const std::string&, const std::map<std::string, std::string>&) override {}
  void AdRecord(SecondaryAdType, const std::string&) override {}
  void AdRecord(const std::string&, const std::string&) override {}
};

/// The secondary analytics service of this run.
class SecondaryAnalytics {
 public:
  /// The installed service: the app installs the local queue, tests a scripted fake.
  static inline ServiceSlot<SecondaryAnalyticsService> service{std::make_shared<NullSecondaryAnalytics>()};
};

}  // namespace platform
