#pragma once
// The consent step of each launch: asks the consent SDK whether the player must be asked,
// shows its form with the game stopped behind it, and then starts the banner and native ads.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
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

  static void Reflect(platform::TypeBuilder<GDPRScript>& t);

 private:
  void OnUpdated(const std::string& error);
  void OnFormLoaded(std::shared_ptr<platform::ConsentForm> form, const std::string& error);
  void OnDismissed(const std::string& error);
  static void StartAds();

  bool started_ = false;
};

}  // namespace game
