/*
 * Turns segments into dot objects and dash lines. DrawDottedLine appends evenly spaced points to
 * positions_, and Render then creates a dot for each point and records a dash for alternate pairs.
 * Points pile up over the calls made between two physics steps, so each call removes the old dots
 * and rebuilds them for all segments so far. FixedUpdate then clears dots and points, but leaves
 * dashes_ and the line objects alone.
 */
#include "platform/render/dotted_line.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace platform {

namespace {
const Color kDotColor{1, 235.0f / 255, 4.0f / 255, 1};
}

DottedLine* DottedLine::Instance() {
  // The search is repeated while the stored reference is empty, so a failed search is not
  // remembered.
  if (!instance_.get()) instance_ = Ref<DottedLine>(GameObject::FindObjectOfType<DottedLine>());
  return instance_.get().Get();
}

void DottedLine::DestroyDots() {
  for (const Ref<GameObject>& d : dots_) {
    if (d) Destroy(d.Get());
  }
  dots_.clear();
}

void DottedLine::DrawDottedLine(Vector2 start, Vector2 end, int /*index*/) {
  DestroyDots();
  // The loop below advances by delta, so with 0 it would never reach the end.
  if (delta <= 0) {
    Log::Error("DottedLine '{}': the dot spacing must be positive", GetGameObject()->GetName());
    return;
  }
  const Vector2 d = Normalized(end - start);
  if (d == Vector2(0)) return;  // points too close together: nothing to draw
  const float length = glm::length(end - start);
  // The end itself gets no dot, as the test is strict: length 1 with delta 0.3 puts dots at 0,
  // 0.3, 0.6 and 0.9.
  for (Vector2 p = start; glm::length(p - start) < length; p += d * delta) positions_.push_back(p);
  Render();
}

void DottedLine::Render() {
  for (size_t k = 0; k < positions_.size(); ++k) {
    GameObject* go = GameObject::Create("Dot", GetTransform());
    go->GetTransform()->SetPosition(Vector3(positions_[k], 0));
    go->GetTransform()->SetLocalScale(Vector3(size));
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = dot;
    renderer->sortingLayerName = "Hint";
    renderer->color = kDotColor;
    dots_.emplace_back(go);
    // Dots 0-1 and 2-3 are joined and 1-2 is left as the gap; a last dot without a partner starts
    // no dash.
    if (k % 2 == 0 && k + 1 < positions_.size()) dashes_.emplace_back(positions_[k], positions_[k + 1]);
  }
  // Every dash so far is drawn again on top of itself, as the drawer always has.
  for (const Pare& dash : dashes_) {
    GameObject* line = Instantiate(dashTemplate, GetTransform());
    // Without an instance of the template there are no lines to set up, but the dots above already
    // exist.
    if (!line) return;
    if (auto* renderer = line->GetComponent<LineRenderer>()) {
      renderer->SetPositionCount(2);
      renderer->SetPosition(0, Vector3(dash.start, 0));
      renderer->SetPosition(1, Vector3(dash.end, 0));
    }
  }
}

void DottedLine::FixedUpdate() {
  if (positions_.empty()) return;
  DestroyDots();
  positions_.clear();
}

void DottedLine::Reflect(TypeBuilder<DottedLine>& t) {
  t.Field("dashTemplate", &DottedLine::dashTemplate)
      .Field("dot", &DottedLine::dot)
      .Field("size", &DottedLine::size)
      .Field("delta", &DottedLine::delta);
}

}  // namespace platform
