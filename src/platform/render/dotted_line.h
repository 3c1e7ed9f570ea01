#pragma once
// Draws dashed segments: dots at a set spacing along a segment, shown for one physics step, and
// a dash (an instance of a two-point line template) between every other pair of dots, which
// stays. One drawer lives in a scene and is reached through Instance().

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/statics.h"
#include "platform/math/math.h"

namespace platform {

class Prefab;
class Sprite;

/// One dash: from `start` to `end`, world units.
struct Pare {
  Vector2 start{0, 0};
  Vector2 end{0, 0};
  Pare() = default;
  Pare(Vector2 s, Vector2 e) : start(s), end(e) {}
};

class DottedLine : public Component {
 public:
  /// A prefab whose root carries a two-point LineRenderer.
  std::shared_ptr<Prefab> dashTemplate;
  std::shared_ptr<Sprite> dot;
  /// Dot scale on all three axes.
  float size = 0.2f;
  /// World units between dots; must be positive.
  float delta = 0.3f;

  /// The drawer of the loaded scenes, found on first use and kept.
  static DottedLine* Instance();
  /// Dots and dashes from `start` to `end`; `index` is not used.
  void DrawDottedLine(Vector2 start, Vector2 end, int index);

  const std::vector<Vector2>& GetPositions() const { return positions_; }
  const std::vector<Ref<GameObject>>& GetDots() const { return dots_; }
  const std::vector<Pare>& GetDashes() const { return dashes_; }

  void FixedUpdate() override;
  static void Reflect(TypeBuilder<DottedLine>& t);

 private:
  void DestroyDots();
  void Render();

  static inline platform::Instance<DottedLine> instance_{};
  std::vector<Vector2> positions_;
  std::vector<Ref<GameObject>> dots_;
  std::vector<Pare> dashes_;
};

}  // namespace platform
