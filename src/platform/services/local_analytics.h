#pragma once
// The local main and secondary analytics services: each checks an event against the limits
// real services enforce and hands it to its own on-device EventQueue (SQLite, batched upload).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/analytics_service.h"
#include "platform/services/event_queue.h"
#include "platform/services/secondary_analytics.h"

namespace platform {

/// The limits of event names and parameters; a broken one is dropped with an error line.
struct AnalyticsLimits {
  static constexpr size_t kMaxNameLength = 40;
  static constexpr size_t kMaxParameters = 25;
  static constexpr size_t kMaxTextValueLength = 100;
  /// True when `name` has 1-40 letters, digits and underscores, starts with a letter and uses
  /// no reserved prefix ("firebase_", "google_", "ga_"); otherwise `why` says what is wrong.
  static bool ValidName(const std::string& name, std::string* why);
};

class LocalAnalytics : public MainAnalyticsService {
 public:
  explicit LocalAnalytics(EventQueueOptions options);
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
  void Flush() override { queue_->Flush(); }
  /// The queue underneath (tests, tools).
  EventQueue& Queue() { return *queue_; }

 private:
  std::unique_ptr<EventQueue> queue_;
};

class LocalSecondaryAnalytics : public SecondaryAnalyticsService {
 public:
  explicit LocalSecondaryAnalytics(EventQueueOptions options);
  /// Opens the user id kept in the store, creating it on the very first launch; ready at once.
  void Initialize() override;
  bool IsInitialized() const override { return initialized_; }
  std::string GetUserId() const override { return userId_; }
  void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override;
  void AdRecord(SecondaryAdType type, const std::string& location) override;
  void AdRecord(const std::string& placementType, const std::string& location) override;
  void Flush() override { queue_->Flush(); }
  EventQueue& Queue() { return *queue_; }

 private:
  std::unique_ptr<EventQueue> queue_;
  bool initialized_ = false;
  std::string userId_;
};

}  // namespace platform
