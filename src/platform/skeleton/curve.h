#pragma once
// How a keyframe's value travels to the next key's value: straight, held until the next key,
// or eased along a cubic bezier from (0, 0) to (1, 1) with two control points.

namespace platform {

class Curve {
 public:
  enum class Type { Linear, Stepped, Bezier };

  /// A straight line: the default between keys.
  constexpr Curve() = default;
  static constexpr Curve Linear() { return Curve(); }
  /// Holds the key's value until the next key.
  static constexpr Curve Stepped() { return Curve(Type::Stepped, 0, 0, 1, 1); }
  /// Eases by the bezier (0,0) (cx1,cy1) (cx2,cy2) (1,1); the x values must lie in 0..1 so the
  /// curve never runs backwards in time (asserted; the loader checks content).
  static Curve Bezier(float cx1, float cy1, float cx2, float cy2);

  Type GetType() const { return type_; }
  /// The eased share, usually 0..1, of the way to the next value after `percent` (0..1) of the
  /// time between the two keys.
  float Apply(float percent) const;

 private:
  constexpr Curve(Type type, float cx1, float cy1, float cx2, float cy2)
      : type_(type), cx1_(cx1), cy1_(cy1), cx2_(cx2), cy2_(cy2) {}

  Type type_ = Type::Linear;
  float cx1_ = 0, cy1_ = 0, cx2_ = 1, cy2_ = 1;
};

}  // namespace platform
