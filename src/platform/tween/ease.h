#pragma once
// Easing curves: how a tween's progress through its duration maps to progress through its
// change of value. Readable from data by name ("OutBack").

#include "platform/core/reflect.h"

#include <array>

namespace platform {

/// The shape of a tween's motion; `OutQuad` is the default of every tween.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// How far the Back eases swing past their ends (about 10% for the default).
inline constexpr float kDefaultOvershoot = 1.70158f;

/// The eased progress for time progress `t` (0..1). Every ease maps 0 to 0 and 1 to 1 exactly;
/// Back and Elastic leave 0..1 in between. `overshoot` only shapes the Back eases.
float ApplyEase(Ease ease, float t, float overshoot = kDefaultOvershoot);

template <>
struct EnumNames<Ease> {
  static constexpr std::array names{
      "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
      "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
      "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",   "OutElastic",
      "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
  };
};

}  // namespace platform
