#pragma once
// The rating popup offered after a win: a row of stars, all lit at first; four or five stars
// open the game's store page, and any confirmation records that the player has rated.

#include <string>
#include <vector>

#include "bases/popup_properties.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"

namespace game {

class RatingPopUp : public PopupProperties {
 public:
  /// The game's page in the store.
  static inline const std::string kStoreUrl = "https://play.google.com/store/apps/details?id=com.reelhand.ropehand";

  /// The lit-star images, first to last.
  std::vector<platform::Ref<platform::GameObject>> lstStar;

  void Awake() override;
  /// Lights exactly the first `starSlect` stars.
  void DisplayStar();
  /// A star's button, with the count it stands for.
  void BtnSlectStar(int type);
  /// Records the rating, opens the store page for four stars or more, closes.
  void BtnConfirmRate();
  /// Plays the click and closes.
  void BtnClose();
  /// The chosen number of stars.
  int GetStars() const { return starSlect; }

  static void Reflect(platform::TypeBuilder<RatingPopUp>& t);

 private:
  int starSlect = 5;
};

}  // namespace game
