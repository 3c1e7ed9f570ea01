#pragma once
// Keeps a screen's own interface clear of the ads at its edges: a container stretched over its
// canvas whose top edge sits below the collapsed banner while one is showing, and whose bottom
// edge sits above the device's unsafe strip; what is anchored inside moves with those edges.

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace game {

class AdRoom : public platform::Component {
 public:
  /// Leave the collapsed banner's height free at the top while a banner shows.
  bool keepBannerRoom = true;
  /// Leave the bottom safe-area inset free.
  bool keepSafeInsetBottom = false;

  /// Takes its room at once, so the first frame is already laid out.
  void OnEnable() override;
  /// Follows the banner appearing or going and the inset, after every other move of the frame.
  void LateUpdate() override;

  /// The top and bottom room this container keeps now, in pixels of the screen.
  float TopPixels() const;
  float BottomPixels() const;

  static void Reflect(platform::TypeBuilder<AdRoom>& t);

 private:
  void Apply();
};

}  // namespace game
