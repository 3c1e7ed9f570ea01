#pragma once
// The house ad network's drawing: full-screen ads with their countdown and close button, the
// collapsible banner at the top with its expanded view, and the consent form, all on one
// canvas above every scene that survives scene loads.

#include <functional>
#include <memory>
#include <string>

#include "ads/house_ad_network.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace game {

class HouseAdOverlay : public platform::Component {
 public:
  // Views, set by the prefab "Ads/HouseAdOverlay".
  platform::Ref<platform::GameObject> fullScreen;
  platform::Ref<platform::Image> art;
  platform::Ref<platform::Text> headline;
  platform::Ref<platform::Text> body;
  platform::Ref<platform::Text> callToAction;
  platform::Ref<platform::Text> countdown;
  platform::Ref<platform::GameObject> closeButton;
  platform::Ref<platform::GameObject> banner;
  platform::Ref<platform::Image> bannerArt;
  platform::Ref<platform::Text> bannerText;
  platform::Ref<platform::GameObject> bannerExpanded;
  platform::Ref<platform::Image> bannerExpandedArt;
  platform::Ref<platform::GameObject> consentPanel;

  /// Builds the overlay from its prefab for `network` (shared), kept across scene loads.
  static HouseAdOverlay* Create(std::shared_ptr<HouseAdNetwork> network);
  /// The live overlay, or null.
  static HouseAdOverlay* Current();

  /// Advances the network's loads and the countdown in real time.
  void Update() override;
  void OnDestroy() override;

  /// Covers the screen with `ad`; the close button appears after `closeAfter` seconds.
  void ShowFullScreen(const HouseAd& ad, float closeAfter, bool rewarded);
  /// Shows the banner with `ad` across the top, `heightPixels` tall (expanded below it first
  /// when `collapsible`).
  void ShowBanner(const HouseAd& ad, bool collapsible, float heightPixels);
  void HideBanner();
  /// Shows the consent form; `chosen` gets true for "consent".
  void ShowConsent(std::function<void(bool consent)> chosen);

  // Buttons of the prefab.
  void BtnClose();
  void BtnAdClick();
  void BtnBannerClick();
  void BtnCollapse();
  void BtnConsent();
  void BtnDoNotConsent();

  /// Seconds of the full-screen showing so far (real time).
  float Shown() const { return shown_; }
  /// True while a full-screen ad covers the game.
  bool IsCovering() const;

  static void Reflect(platform::TypeBuilder<HouseAdOverlay>& t);

 private:
  std::shared_ptr<HouseAdNetwork> network_;
  float shown_ = 0;
  float closeAfter_ = 0;
  bool rewarded_ = false;
  std::string target_;
  std::string bannerTarget_;
  std::function<void(bool)> consentChosen_;
};

}  // namespace game
