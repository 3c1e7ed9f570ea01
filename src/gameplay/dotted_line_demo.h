#pragma once
// The hint: a small hand travels again and again along the level's hint points while a dashed
// line marks the way; the first tap anywhere ends it.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/math/math.h"
#include "platform/tween/tween_path.h"

namespace game {

class GameController;

class DottedLineDemo : public platform::Component {
 public:
  /// The id every hint-hand tween carries.
  static constexpr const char* kTweenId = "handTT";

  /// (Re)starts the hint hand's motion along the points.
  void ShowHandFollowPathHint();

  void OnEnable() override;
  void Start() override;
  void Update() override;
  static void Reflect(platform::TypeBuilder<DottedLineDemo>& t);

  const std::vector<platform::Vector3>& GetPath() const { return pathval; }

 private:
  platform::Ref<GameController> m_gameControl;
  std::vector<platform::Ref<platform::GameObject>> m_arrayHintPoints;
  platform::Ref<platform::Transform> handCreatedFromGameManger;
  std::vector<platform::Vector3> pathval;
  platform::PathType path = platform::PathType::CatmullRom;
};

}  // namespace game
