#pragma once
// The mediation SDK that serves interstitial, rewarded and app-open ads: load, readiness and
// show per format, and every notification a showing produces. The app installs the local
// house-ad network; tests install a scripted fake; with nothing installed no ad is ever ready.
// Notifications always arrive on the main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/statics.h"

namespace platform {

enum class AdFormat { Interstitial, Rewarded, AppOpen };

/// What a full-screen ad reports about itself.
enum class AdNotification {
  Loaded,
  LoadFailed,
  Displayed,
  DisplayFailed,
  Clicked,
  Hidden,
  RewardReceived,
  RevenuePaid
};

/// One notification with the unit it is about; `error` is set for the two failures, the reward
/// fields for a reward, `revenueMicros` for paid revenue.
struct AdEvent {
  AdFormat format = AdFormat::Interstitial;
  AdNotification kind = AdNotification::Loaded;
  std::string unitId;
  std::string error;
  std::string rewardLabel;
  int rewardAmount = 0;
  std::int64_t revenueMicros = 0;
};

/// The name of a format and of a notification, for log lines.
const char* AdFormatName(AdFormat format);
const char* AdNotificationName(AdNotification kind);

class MediationSdkService {
 public:
  using Handler = std::function<void(const AdEvent&)>;
  virtual ~MediationSdkService() = default;
  /// Sets the SDK key used by Initialize.
  virtual void SetSdkKey(const std::string& key) = 0;
  /// Starts the SDK; `initialized` runs once on the main thread when it is ready.
  virtual void Initialize(std::function<void()> initialized) = 0;
  /// Adds `handler` for every notification of `format`; handlers live as long as the service.
  virtual void Subscribe(AdFormat format, Handler handler) = 0;
  /// Starts loading one ad of `format` for `unitId` and returns at once.
  virtual void Load(AdFormat format, const std::string& unitId) = 0;
  /// True when an ad of `format` is loaded, unexpired and not yet shown.
  virtual bool IsReady(AdFormat format, const std::string& unitId) = 0;
  /// Shows the loaded ad; the outcome comes as notifications.
  virtual void Show(AdFormat format, const std::string& unitId) = 0;
};

/// What answers while nothing is installed: initialises, never has an ad.
class NullMediationSdk : public MediationSdkService {
 public:
  void SetSdkKey(const std::string&) override {}
  void Initialize(std::function<void()>) override {}
  void Subscribe(AdFormat, Handler) override {}
  void Load(AdFormat, const std::string&) override {}
  bool IsReady(AdFormat, const std::string&) override { return false; }
  void Show(AdFormat, const std::string&) override {}
};

/// The mediation SDK of this run.
class MediationSdk {
 public:
  static inline ServiceSlot<MediationSdkService> service{std::make_shared<NullMediationSdk>()};
};

}  // namespace platform
