#pragma once
// The consent step of each launch: asks the consent SDK whether the player must be asked,
// shows its form with the game stopped behind it, and then starts the banner and native ads.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"
#include "platform/services/consent_sdk.h"

namespace game {

class GDPRScript : public platform::Component {
 public:
  /// The devices the debug geography applies to (hashed ids; test phones only).
  std::vector<std::string> testDeviceIds{"REELHAND-TEST-DEVICE-1", "REELHAND-TEST-DEVICE-2", "REELHAND-TEST-DEVICE-3"};
  /// The consent form once loaded.
  std::shared_ptr<platform::ConsentForm> _consentForm;

  /// First enable: asks the consent SDK for an update.
  void OnEnable() override;

  /// True when this launch asked the player for consent, so settings must offer a way back to
  /// the form (the privacy options entry).
  static bool PrivacyOptionsRequired();
  /// Shows the consent form again for the settings' privacy options entry, game time stopped
  /// behind it; `closed` runs when the player has chosen (or at once when no form can show).
  static void ShowPrivacyOptionsForm(std::function<void()> closed = {});

  static void Reflect(platform::TypeBuilder<GDPRScript>& t);

 private:
  void OnUpdated(const std::string& error);
  void OnFormLoaded(std::shared_ptr<platform::ConsentForm> form, const std::string& error);
  void OnDismissed(const std::string& error);
  static void StartAds();

  bool started_ = false;
  // Set once this launch's flow found the consent form required.
  static inline platform::Static<bool> askedThisLaunch_{false};
};

}  // namespace game
