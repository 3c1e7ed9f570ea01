#pragma once
// A text placed in the world: drawn with the bundled font at a size in world units, anchored
// at its object's position, so it moves and zooms with the camera. It stays upright (the
// object's rotation is not applied); its scale multiplies the size.

#include "platform/core/reflect.h"
#include "platform/core/text_target.h"
#include "platform/math/math.h"
#include "platform/render/draw_list.h"
#include "platform/render/renderer.h"

#include <string>

namespace platform {

class TextMesh : public Renderer, public TextTarget {
 public:
  /// The text shown; "\n" breaks lines.
  std::string text;
  /// Height of one line in world units.
  float fontSize = 0.5f;
  /// Colour of the glyphs.
  Color color = Color::Black();
  /// Which point of the text's box sits at the object's position.
  TextAnchor anchor = TextAnchor::MiddleCenter;
  /// Draws with the bold face.
  bool bold = false;
  /// Lines wrap at this width in world units (0: no wrapping).
  float wrapWidth = 0;
  /// Multiplies the font's line height.
  float lineSpacing = 1;
  /// A dark edge around the glyphs, in world units (0: none).
  float outlineWidth = 0;
  Color outlineColor = Color::Black();

  /// The text shown, for the localization binding.
  const std::string& GetText() const override { return text; }
  void SetText(const std::string& value) override { text = value; }

  /// The material's colour tints the text.
  void Draw(DrawList& list, const Camera& camera) const override;

  /// Registers the fields prefab data may set.
  static void Reflect(TypeBuilder<TextMesh>& t);
};

}  // namespace platform
