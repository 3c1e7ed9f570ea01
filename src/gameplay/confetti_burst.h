#pragma once
// A burst of confetti drawn on the interface canvas: paper bits shoot out of the element's
// pivot when it is shown, tumble, fall and fade. The bits are the same on every run.

#include <vector>

#include "platform/core/reflect.h"
#include "platform/math/math.h"
#include "platform/ui/graphic.h"

namespace game {

class ConfettiBurst : public platform::Graphic {
 public:
  /// How many bits fly.
  int count = 90;
  /// Seconds from the burst until the last bit has faded.
  float duration = 2.8f;
  /// Launch speed range, canvas units per second.
  float minSpeed = 900;
  float maxSpeed = 1900;
  /// Downward pull, canvas units per second squared.
  float gravity = 2200;
  /// Size of one bit, canvas units.
  platform::Vector2 bitSize{26, 14};
  /// Colours the bits are cut from, used in turn.
  std::vector<platform::Color> colors{{0.96f, 0.42f, 0.42f, 1},
                                      {1.0f, 0.78f, 0.25f, 1},
                                      {0.33f, 0.75f, 0.6f, 1},
                                      {0.38f, 0.6f, 0.95f, 1},
                                      {0.86f, 0.5f, 0.9f, 1}};

  /// Starts a new burst.
  void OnEnable() override;
  /// Draws every bit still in the air.
  void Draw(platform::DrawList& list, const platform::Canvas& canvas, float groupAlpha) const override;
  /// The bits fly well outside the element's own rectangle.
  platform::Rect GetLocalDrawBounds() const override;
  /// Seconds since the burst started.
  float GetAge() const;
  /// Centre of bit `index` `age` seconds into the burst, in the element's local units.
  platform::Vector2 BitPosition(int index, float age) const;

  static void Reflect(platform::TypeBuilder<ConfettiBurst>& t);

 private:
  struct Bit {
    platform::Vector2 velocity;
    float spin;   // turns per second of the tumble
    float phase;  // starting angle, radians
    float drift;  // sideways sway, canvas units
  };
  std::vector<Bit> bits_;
  float startTime_ = 0;
};

}  // namespace game
