#pragma once
// The root component of every level template: where the result camera goes when the level ends,
// the outline materials of wrappable obstacles, the level's character, its hint points, and the
// live list of the rope's piece objects.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"

namespace platform {
class Material;
}

namespace game {

class CharController;
class GameController;

class LevelManager : public platform::Component {
 public:
  /// Change of the camera's view size (half-height, world units) for a lost level; negative shrinks.
  float maxZoomLose = 10;
  /// The same for a won level.
  float maxZoomWin = 10;
  /// Rate factor of the view-size change.
  float speedZoom = 10;
  /// Fraction (clamped to 0..1) of the way to its target the camera closes each fixed step.
  float speedMoveCam = 1;
  platform::Ref<platform::Transform> pointWin;
  platform::Ref<platform::Transform> pointLose;
  /// Outline materials of wrappable obstacles: [0] normal, [1] wrapped.
  std::vector<std::shared_ptr<platform::Material>> mats;
  platform::Ref<CharController> charController;
  platform::Ref<GameController> _gameController;

  /// The level in play.
  static inline platform::Instance<LevelManager> instance{};
  static LevelManager* Get() { return instance.get().Get(); }

  /// The rope's live piece objects.
  std::vector<platform::Ref<platform::GameObject>> lstPiece;
  /// Ordered hint points, read by the hint path.
  std::vector<platform::Ref<platform::GameObject>> ArrayHintPoints;

  /// The number of entries in `lstPiece`.
  int GetLstPiece() const { return static_cast<int>(lstPiece.size()); }
  /// Drops destroyed entries, then appends `obj` when it is not null.
  void SetLstPiece(platform::GameObject* obj);
  /// Refills `ArrayHintPoints` from the children of `hintAll`, in order (an authoring step).
  void Load();
  /// True once the result camera has been armed for this level.
  bool IsZoomArmed() const { return setZoomDone; }

  void Awake() override;
  void Update() override;
  static void Reflect(platform::TypeBuilder<LevelManager>& t);

 private:
  bool setZoomDone = false;
  platform::Ref<platform::GameObject> hintAll;
};

}  // namespace game
