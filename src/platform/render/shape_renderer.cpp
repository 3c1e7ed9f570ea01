/*
 * Draws boxes, ellipses and polygons by writing them as SVG text, wrapping that text in a sprite
 * and placing the sprite as a quad. Draw asks GetSprite, which calls BuildSvg every time but makes
 * a new sprite only when the text differs from the last one. GetLocalBounds ties the steps
 * together: the SVG canvas, the sprite's size and pivot, and the quad's corners all come from it,
 * so they must keep using the same rectangle.
 */
#include "platform/render/shape_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"

namespace platform {

namespace {

// SVG user units per local unit: the art's scale, so a generated shape rasterises like a
// hand-drawn sprite of the same size.
constexpr float kUnitsPerWorld = 100;

// Clamps each channel and rounds it to a byte, so 0.5 becomes 127.5, then 128, written as 80.
// Alpha is left out because it travels separately through Opacity.
std::string Hex(Color c) {
  auto channel = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.0f)); };
  return fmt::format("#{:02X}{:02X}{:02X}", channel(c.r), channel(c.g), channel(c.b));
}

std::string Opacity(Color c) { return fmt::format("{:.3f}", Clamp01(c.a)); }

struct Look {
  Color outlineColor;
  float outlineWidth;
};

// A material's outline replaces the renderer's own colour and width together, but only when its
// width is above zero. A negative width on the renderer counts as no outline.
Look EffectiveOutline(const ShapeRenderer& r) {
  if (r.material && r.material->outlineWidth > 0) return {r.material->outlineColor, r.material->outlineWidth};
  return {r.outlineColor, std::max(r.outlineWidth, 0.0f)};
}

// The bare shape's box in local space, without outline. Polygons use the smallest box around their
// points, which need not be centred on the origin; other shapes are centred, and a negative size
// acts like a positive one.
Rect ShapeExtent(const ShapeRenderer& r) {
  if (r.shape == ShapeRenderer::Shape::Polygon) {
    if (r.points.empty()) return {};
    Vector2 lo = r.points.front(), hi = r.points.front();
    for (const Vector2& p : r.points) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  const Vector2 s = glm::abs(r.size);
  return {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
}

bool HasArea(const ShapeRenderer& r) {
  if (r.shape == ShapeRenderer::Shape::Polygon && r.points.size() < 3) return false;
  const Rect e = ShapeExtent(r);
  return e.width > 0 || e.height > 0;
}

}  // namespace

// Pads the shape's box on all sides. A 2 by 1 box with an outline of 0.1 gets a margin of 0.05 +
// 0.04 + 0.01 = 0.1, so the bounds are 2.2 by 1.2 starting at (-1.1, -0.6).
Rect ShapeRenderer::GetLocalBounds() const {
  const Rect e = ShapeExtent(*this);
  // Half the outline lies outside the edge; a little more leaves room for the soft edge.
  const float margin = EffectiveOutline(*this).outlineWidth * 0.5f + std::max(e.width, e.height) * 0.02f + 0.01f;
  return {e.x - margin, e.y - margin, e.width + 2 * margin, e.height + 2 * margin};
}

std::string ShapeRenderer::BuildSvg() const {
  if (!HasArea(*this)) return {};
  const Rect b = GetLocalBounds();
  const Rect e = ShapeExtent(*this);
  const Look look = EffectiveOutline(*this);
  // Local (y up) to SVG user units (y down, origin at the bounds' top-left).
  auto X = [&b](float x) { return (x - b.x) * kUnitsPerWorld; };
  // Measuring down from the top flips the axis. With the 2 by 1 box above, yMax is 0.6, so its top
  // edge at 0.5 lands at 10 units.
  auto Y = [&b](float y) { return (b.yMax() - y) * kUnitsPerWorld; };

  std::string svg = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:.2f}\" height=\"{1:.2f}\" viewBox=\"0 0 {0:.2f} {1:.2f}\">",
      b.width * kUnitsPerWorld, b.height * kUnitsPerWorld);
  std::string fill = fmt::format("fill=\"{}\" fill-opacity=\"{}\"", Hex(fillColor), Opacity(fillColor));
  if (gradient) {
    const float a = gradientAngle * kDeg2Rad;
    const Vector2 dir(std::cos(a), std::sin(a));
    const Vector2 c = e.center();
    // Half the box's length as seen along the gradient direction, so the two end colours fall on
    // its outermost corners at any angle. A 2 by 1 box reaches 1 at 0 degrees and 0.5 at 90.
    const float reach = std::abs(e.width * 0.5f * dir.x) + std::abs(e.height * 0.5f * dir.y);
    const Vector2 from = c - dir * reach, to = c + dir * reach;
    svg += fmt::format(
        "<defs><linearGradient id=\"fill\" gradientUnits=\"userSpaceOnUse\" x1=\"{:.2f}\" y1=\"{:.2f}\" x2=\"{:.2f}\" "
        "y2=\"{:.2f}\"><stop offset=\"0\" stop-color=\"{}\" stop-opacity=\"{}\"/><stop offset=\"1\" stop-color=\"{}\" "
        "stop-opacity=\"{}\"/></linearGradient></defs>",
        X(from.x), Y(from.y), X(to.x), Y(to.y), Hex(fillColor), Opacity(fillColor), Hex(gradientColor),
        Opacity(gradientColor));
    fill = "fill=\"url(#fill)\"";
  }
  std::string stroke = "stroke=\"none\"";
  // SVG centres a stroke on the edge, which is why the bounds add only half of this width.
  if (look.outlineWidth > 0) {
    stroke = fmt::format("stroke=\"{}\" stroke-opacity=\"{}\" stroke-width=\"{:.2f}\" stroke-linejoin=\"round\"",
                         Hex(look.outlineColor), Opacity(look.outlineColor), look.outlineWidth * kUnitsPerWorld);
  }

  switch (shape) {
    case Shape::Box:
    case Shape::RoundedBox: {
      // Limited to half the shorter side, where the corner arcs meet: a 2 by 1 box takes at most
      // 0.5.
      const float radius =
          shape == Shape::RoundedBox ? std::clamp(cornerRadius, 0.0f, std::min(e.width, e.height) * 0.5f) : 0.0f;
      // SVG places a rectangle by its top-left corner, hence the box's yMax here. Each case leaves
      // its tag open; the shared paint attributes and the closing come after the switch.
      svg += fmt::format("<rect x=\"{:.2f}\" y=\"{:.2f}\" width=\"{:.2f}\" height=\"{:.2f}\"", X(e.x), Y(e.yMax()),
                         e.width * kUnitsPerWorld, e.height * kUnitsPerWorld);
      if (radius > 0) svg += fmt::format(" rx=\"{0:.2f}\" ry=\"{0:.2f}\"", radius * kUnitsPerWorld);
      break;
    }
    case Shape::Circle:
      svg += fmt::format("<ellipse cx=\"{:.2f}\" cy=\"{:.2f}\" rx=\"{:.2f}\" ry=\"{:.2f}\"", X(e.center().x),
                         Y(e.center().y), e.width * 0.5f * kUnitsPerWorld, e.height * 0.5f * kUnitsPerWorld);
      break;
    case Shape::Polygon: {
      svg += "<polygon points=\"";
      for (const Vector2& p : points) svg += fmt::format("{:.2f},{:.2f} ", X(p.x), Y(p.y));
      // Turns the space after the last point into the closing quote. HasArea has already turned
      // away polygons with fewer than three points, so that space is there.
      svg.back() = '"';
      break;
    }
  }
  svg += " " + fill + " " + stroke + "/></svg>";
  return svg;
}

std::shared_ptr<const Sprite> ShapeRenderer::GetSprite() const {
  std::string svg = BuildSvg();
  if (svg.empty()) return nullptr;
  // The text itself is the cache key, so setting a field needs no dirty flag, and an unchanged
  // shape keeps its sprite and version.
  if (sprite_ && svg == svg_) return sprite_;
  const Rect b = GetLocalBounds();
  // A fresh sprite is made instead of changing the old one, so whoever still holds the old pointer
  // sees it unchanged.
  auto sprite = std::make_shared<Sprite>();
  sprite->format = Sprite::Format::Svg;
  sprite->bytes = svg;
  // One pixel per SVG unit, so a width of 2.2 gives 220 pixels. Tiny shapes still get at least
  // one.
  sprite->width = std::max(1, static_cast<int>(std::lround(b.width * kUnitsPerWorld)));
  sprite->height = std::max(1, static_cast<int>(std::lround(b.height * kUnitsPerWorld)));
  sprite->pixelsPerUnit = kUnitsPerWorld;
  // The local origin as a fraction of the bounds: with x from -1.1 and a width of 2.2 it is 0.5,
  // the middle. An off-centre polygon gets a pivot to match.
  sprite->pivot = {b.width > 0 ? -b.x / b.width : 0.5f, b.height > 0 ? -b.y / b.height : 0.5f};
  // A new version tells the device's cache that the old texture is stale.
  sprite->version = sprite_ ? sprite_->version + 1 : 1;
  sprite_ = std::move(sprite);
  svg_ = std::move(svg);
  return sprite_;
}

void ShapeRenderer::Draw(DrawList& list, const Camera& camera) const {
  std::shared_ptr<const Sprite> sprite = GetSprite();
  if (!sprite) return;
  const Color tint = material ? material->color : Color::White();
  // A fully transparent material hides the shape, so no quad is added.
  if (tint.a <= 0) return;
  const Rect b = GetLocalBounds();
  const Transform* t = GetTransform();
  // The corners run from bottom-left to bottom-right, top-right and top-left. Transforming each
  // one separately carries the object's rotation and scale into the quad.
  const Vector3 world[4] = {t->TransformPoint({b.xMin(), b.yMin(), 0}), t->TransformPoint({b.xMax(), b.yMin(), 0}),
                            t->TransformPoint({b.xMax(), b.yMax(), 0}), t->TransformPoint({b.xMin(), b.yMax(), 0})};
  Vector2 corners[4];
  for (int i = 0; i < 4; ++i) {
    const Vector3 s = camera.WorldToScreenPoint(world[i]);
    corners[i] = {s.x, s.y};
  }
  list.AddQuad(sprite, corners, tint);
}

void ShapeRenderer::Reflect(TypeBuilder<ShapeRenderer>& t) {
  ReflectRendererFields(t);
  t.Field("shape", &ShapeRenderer::shape)
      .Field("size", &ShapeRenderer::size)
      .Field("cornerRadius", &ShapeRenderer::cornerRadius)
      .Field("points", &ShapeRenderer::points)
      .Field("fillColor", &ShapeRenderer::fillColor)
      .Field("outlineColor", &ShapeRenderer::outlineColor)
      .Field("outlineWidth", &ShapeRenderer::outlineWidth)
      .Field("gradient", &ShapeRenderer::gradient)
      .Field("gradientColor", &ShapeRenderer::gradientColor)
      .Field("gradientAngle", &ShapeRenderer::gradientAngle);
}

}  // namespace platform
