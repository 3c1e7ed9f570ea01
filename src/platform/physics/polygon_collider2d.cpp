/*
 * Keeps the outline and its convex pieces in step: whenever the points are set the outline is
 * split again, and the two Build methods only offset and scale what is stored. The split has to
 * come before ShapeChanged, so that a rebuild it leads to finds pieces that match the new points.
 */
#include "platform/physics/polygon_collider2d.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/geometry2d.h"

namespace platform {

namespace {
constexpr int kMaxPieceVertices = 8;  // the most a convex physics shape takes
}

PolygonCollider2D::PolygonCollider2D() : points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}} {
  Decompose();
}

void PolygonCollider2D::SetPoints(const std::vector<Vector2>& points) {
  points_ = points;
  Decompose();
  if (pieces_.empty()) {
    Log::Error("PolygonCollider2D on '{}': the {} points do not make a simple polygon with an area; it has no shape",
               GetGameObject() ? GetGameObject()->GetName() : std::string("(unattached)"), points_.size());
  }
  ShapeChanged();
}

void PolygonCollider2D::Decompose() { pieces_ = geometry2d::DecomposeConvex(points_, kMaxPieceVertices); }

void PolygonCollider2D::BuildShapes(const Vector2& scale, std::vector<ColliderShape>& out) const {
  for (const auto& piece : pieces_) {
    ColliderShape shape;
    shape.points.reserve(piece.size());
    // The offset is added before scaling, so it scales too: corner 0.5, offset 1 and scale 2 give
    // 3.
    for (const Vector2& p : piece) shape.points.push_back((GetOffset() + p) * scale);
    out.push_back(std::move(shape));
  }
}

void PolygonCollider2D::BuildOutline(const Vector2& scale, std::vector<Vector2>& out) const {
  // A polygon with no pieces gets no outline either, so both views of the collider agree.
  if (pieces_.empty()) return;
  for (const Vector2& p : points_) out.push_back((GetOffset() + p) * scale);
}

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& t) {
  ReflectCollider(t);
  t.Setter("points", &PolygonCollider2D::SetPoints);
}

}  // namespace platform
