#pragma once
// The main analytics service: named events with optional text or number parameters, as the
// game's analytics component sends them. The app installs the on-device queue that uploads in
// batches (LocalAnalytics), tests a scripted fake; with nothing installed events go nowhere.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/statics.h"

namespace platform {

/// One name/value pair of an event; the value is text or a double.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double> value;
};

class MainAnalyticsService {
 public:
  virtual ~MainAnalyticsService() = default;
  /// Records the event `name` with `parameters` (may be empty); returns at once, never throws.
  virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
  /// The app went to the background or is quitting: send what waits, if the service can.
  virtual void Flush() {}
};

/// What answers while no service is installed: every event is dropped.
class NullMainAnalytics : public MainAnalyticsService {
 public:
  void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
};

/// The main analytics service of this run.
class MainAnalytics {
 public:
  /// The installed service: the app installs the local queue, tests a scripted fake.
  static inline ServiceSlot<MainAnalyticsService> service{std::make_shared<NullMainAnalytics>()};
  /// Logs an event without parameters.
  static void LogEvent(const std::string& name) { service.Get().LogEvent(name, {}); }
  /// Logs an event with its parameters.
  static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    service.Get().LogEvent(name, parameters);
  }
};

}  // namespace platform
