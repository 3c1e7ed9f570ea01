#pragma once
// The consent SDK: whether the player must be asked for consent, the consent form and the
// stored status. The app installs the in-game consent form; tests a scripted fake; with
// nothing installed the update fails, which the game treats as "go on with ads".

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/statics.h"

namespace platform {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class DebugGeography { Disabled, EEA, NotEEA };

/// The status name for log lines ("UNKNOWN", "NOT_REQUIRED", "REQUIRED", "OBTAINED").
const char* ConsentStatusName(ConsentStatus status);

/// Debug geography applied to the listed test devices only.
struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

/// A loaded consent form.
class ConsentForm {
 public:
  virtual ~ConsentForm() = default;
  /// Shows the form; `dismissed` runs on the main thread with an error text, empty for none.
  virtual void Show(std::function<void(const std::string& error)> dismissed) = 0;
};

class ConsentSdkService {
 public:
  virtual ~ConsentSdkService() = default;
  /// Refreshes what the SDK knows; `done` gets an error text, empty for none.
  virtual void Update(const ConsentRequestParameters& parameters,
                      std::function<void(const std::string& error)> done) = 0;
  virtual bool IsConsentFormAvailable() = 0;
  /// Loads the form; `done` gets the form, or null and an error text.
  virtual void LoadConsentForm(
      std::function<void(std::shared_ptr<ConsentForm> form, const std::string& error)> done) = 0;
  virtual ConsentStatus GetConsentStatus() = 0;
  /// Whether ads may be requested under the stored choice.
  virtual bool CanRequestAds() = 0;
};

/// What answers while nothing is installed: every update fails at once.
class NullConsentSdk : public ConsentSdkService {
 public:
  void Update(const ConsentRequestParameters&, std::function<void(const std::string&)> done) override {
    if (done) done("no consent service");
  }
  bool IsConsentFormAvailable() override { return false; }
  void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, const std::string&)> done) override {
    if (done) done(nullptr, "no consent service");
  }
  ConsentStatus GetConsentStatus() override { return ConsentStatus::Unknown; }
  bool CanRequestAds() override { return false; }
};

/// The consent SDK of this run.
class ConsentSdk {
 public:
  static inline ServiceSlot<ConsentSdkService> service{std::make_shared<NullConsentSdk>()};
};

}  // namespace platform
