#pragma once
// What renderers and interface graphics hand to the render device each frame: textured
// triangles, text runs and clip rectangles, in screen pixels with the origin bottom-left.
// The device turns sprites into textures at the size they are drawn (so SVGs stay sharp) and
// text into glyphs of the bundled font.

#include "platform/core/reflect.h"
#include "platform/math/math.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Sprite;

struct DrawVertex {
  Vector2 position{0, 0};  // screen pixels, origin bottom-left
  Color color = Color::White();
  Vector2 uv{0, 0};  // 0..1 over the sprite, v down from its top
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

/// How a text run is laid out in its rectangle.
struct TextStyle {
  float size = 36;  // pixel height of the font
  Color color = Color::Black();
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool bold = false;
  float lineSpacing = 1;
  /// A dark edge around the glyphs, in pixels (0: none).
  float outline = 0;
  Color outlineColor = Color::Black();
};

struct DrawCommand {
  enum class Kind { Triangles, Text, PushClip, PopClip };
  Kind kind = Kind::Triangles;
  /// Triangles: the texture (null draws flat colour) and the pixel size it is drawn at.
  std::shared_ptr<const Sprite> sprite;
  Vector2 rasterSize{0, 0};
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
  /// Triangles with a sprite: a silhouette of the sprite grown by `spriteOutlineWidth` pixels,
  /// drawn beneath it in `spriteOutlineColor` (0: none). Needs triangles that map the sprite
  /// affinely (a plain quad, rotated or flipped as it likes).
  float spriteOutlineWidth = 0;
  Color spriteOutlineColor = Color::Black();
  /// Text: the run and its box. PushClip: the clip rectangle.
  std::string text;
  TextStyle style;
  Rect rect;
};

class DrawList {
 public:
  /// Indexed triangles; `sprite` may be null for flat colour.
  void AddTriangles(std::shared_ptr<const Sprite> sprite, Vector2 rasterSize, std::vector<DrawVertex> vertices,
                    std::vector<int> indices);
  /// A quad from four corners (bottom-left, bottom-right, top-right, top-left) with the sprite's
  /// uv rectangle `uvMin`..`uvMax` (v down from the top).
  void AddQuad(std::shared_ptr<const Sprite> sprite, const Vector2 corners[4], Color color, Vector2 uvMin = {0, 0},
               Vector2 uvMax = {1, 1});
  /// A flat-coloured convex polygon.
  void AddPolygon(const std::vector<Vector2>& points, Color color);
  void AddText(std::string text, const Rect& box, const TextStyle& style);
  /// Later commands draw only inside `rect` (intersected with any enclosing clip).
  void PushClip(const Rect& rect);
  void PopClip();

  const std::vector<DrawCommand>& Commands() const { return commands_; }
  std::vector<DrawCommand>& Commands() { return commands_; }
  void Clear() { commands_.clear(); }

 private:
  std::vector<DrawCommand> commands_;
};

/// Measures text as the device would draw it; set by the backend, approximate otherwise.
class TextMeasure {
 public:
  using Function = Vector2 (*)(const std::string& text, const TextStyle& style, float wrapWidth);
  /// Size in pixels of `text` laid out with `style` (wrapped at `wrapWidth` if above 0).
  static Vector2 Measure(const std::string& text, const TextStyle& style, float wrapWidth = 0);
  static void SetFunction(Function fn);
};

}  // namespace platform

/// Anchors read by name in prefab data ("MiddleCenter", ...).
template <>
struct platform::EnumNames<platform::TextAnchor> {
  static constexpr std::array names{"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
};
