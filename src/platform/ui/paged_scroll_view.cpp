/*
 * Moves a row of equal-width pages, where page i rests at x = -i times the page width. Drag
 * handlers place the row directly, while a release or GoToScreen only sets target_ and settling_.
 * LateUpdate then eases the row there, updates current_ and raises onPageChangeEnded. dragging_
 * and settling_ are never both set, and handlers that find dragging_ cleared do nothing. All
 * timing is unscaled, so paging does not depend on the game's time scale.
 */
#include "platform/ui/paged_scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

namespace {
// A release is judged by how the row moved over this much real time before it.
constexpr double kFlickWindow = 0.1;

double Now() { return Engine::Current().GetTimeState().unscaledTime; }

// Past the first or last page the row follows the finger less and less.
float Rubber(float over, float pageWidth) {
  if (pageWidth <= 0) return 0;
  // The result approaches one page width but does not pass it: with pages 1000 wide, a pull of 100
  // shows as about 52 and a pull of 1000 as about 355.
  const float pulled = (1 - 1 / (std::fabs(over) * 0.55f / pageWidth + 1)) * pageWidth;
  return over < 0 ? -pulled : pulled;
}

// Layout runs every frame, so setters are called only for values that differ.
void SetIfChanged(RectTransform& r, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size) {
  if (r.GetAnchorMin() != anchorMin) r.SetAnchorMin(anchorMin);
  if (r.GetAnchorMax() != anchorMax) r.SetAnchorMax(anchorMax);
  if (r.GetPivot() != pivot) r.SetPivot(pivot);
  if (r.GetSizeDelta() != size) r.SetSizeDelta(size);
}
}  // namespace

int PagedScrollView::GetPageCount() const {
  const RectTransform* c = content.Get();
  if (!c) return 0;
  int n = 0;
  for (int i = 0; i < c->GetChildCount(); ++i) {
    // Tests the child's own active flag, so pages still count while a parent is inactive.
    if (c->GetChild(i)->GetGameObject()->IsActiveSelf()) ++n;
  }
  return n;
}

float PagedScrollView::GetPageWidth() const {
  const auto* view = dynamic_cast<const RectTransform*>(GetTransform());
  return view ? view->GetSize().x : 0;
}

int PagedScrollView::GetCurrentPage() const {
  // While settling, the target counts as current, so calling NextScreen twice in quick succession
  // advances two pages.
  if (!dragging_) return settling_ ? target_ : current_;
  const float w = GetPageWidth();
  const int n = GetPageCount();
  if (w <= 0 || n == 0) return current_;
  // With pages 1000 wide, x = -1300 rounds to page 1. The clamp covers a row pulled past either
  // end.
  return std::clamp(static_cast<int>(std::lround(-ContentX() / w)), 0, n - 1);
}

float PagedScrollView::ContentX() const {
  const RectTransform* c = content.Get();
  return c ? c->GetAnchoredPosition().x : 0;
}

void PagedScrollView::SetContentX(float x) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vector2 p = c->GetAnchoredPosition();
  if (p.x != x) c->SetAnchoredPosition({x, p.y});
}

void PagedScrollView::Layout() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float w = GetPageWidth();
  const int n = GetPageCount();
  // Anchored to the left edge and stretched vertically: the zero height in the size means the
  // parent's full height. The row's x is left alone, since dragging and settling own it.
  SetIfChanged(*c, {0, 0}, {0, 1}, {0, 0.5f}, {w * static_cast<float>(n), 0});
  if (c->GetAnchoredPosition().y != 0) c->SetAnchoredPosition({c->GetAnchoredPosition().x, 0});
  int page = 0;
  for (int i = 0; i < c->GetChildCount(); ++i) {
    GameObject* go = c->GetChild(i)->GetGameObject();
    auto* r = dynamic_cast<RectTransform*>(go->GetTransform());
    if (!go->IsActiveSelf() || !r) continue;
    SetIfChanged(*r, {0, 0}, {0, 1}, {0, 0.5f}, {w, 0});
    // `page` advances only for children that are laid out, so an inactive child leaves no gap.
    const Vector2 at(w * static_cast<float>(page), 0);
    if (r->GetAnchoredPosition() != at) r->SetAnchoredPosition(at);
    ++page;
  }
}

void PagedScrollView::GoToScreen(int index) {
  const int n = GetPageCount();
  if (n == 0) {
    Log::Warning("PagedScrollView on '{}': GoToScreen({}) with no pages; nothing to show", GetGameObject()->GetName(),
                 index);
    return;
  }
  if (index < 0 || index >= n) {
    Log::Warning("PagedScrollView on '{}': GoToScreen({}) is outside pages 0..{}; going to the nearest",
                 GetGameObject()->GetName(), index, n - 1);
    index = std::clamp(index, 0, n - 1);
  }
  // Takes over from a drag in progress, whose remaining events are then ignored. The row itself
  // moves in LateUpdate, and onPageChangeEnded is raised even if `index` is already the current
  // page.
  dragging_ = false;
  target_ = index;
  settling_ = true;
}

// Limited beforehand so that stepping past the last page does not log GoToScreen's range warning.
void PagedScrollView::NextScreen() { GoToScreen(std::min(GetCurrentPage() + 1, std::max(GetPageCount() - 1, 0))); }

void PagedScrollView::PreviousScreen() { GoToScreen(std::max(GetCurrentPage() - 1, 0)); }

// Measures in the view's space, not the row's, because the row moves with the finger. Returns
// false, leaving `x` untouched, when the point cannot be converted.
bool PagedScrollView::PointerX(Vector2 screen, float& x) const {
  const auto* view = dynamic_cast<const RectTransform*>(GetTransform());
  Vector2 local;
  if (!view || !ScreenPointToLocalPoint(*view, screen, local)) return false;
  x = local.x;
  return true;
}

void PagedScrollView::OnInitializePotentialDrag(PointerEventData& /*e*/) { samples_.clear(); }

float PagedScrollView::ReleaseVelocity() const {
  const double now = Now();
  for (const Sample& s : samples_) {
    // Samples run from oldest to newest, so this averages over as much of the window as it can. A
    // row that went from -200 to -360 in 0.08 seconds gives -2000; negative means towards later
    // pages. Samples taken at this same instant are skipped to avoid dividing by zero.
    if (s.time >= now - kFlickWindow && now > s.time) return static_cast<float>((ContentX() - s.x) / (now - s.time));
  }
  return 0;
}

void PagedScrollView::OnBeginDrag(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !content || !PointerX(e.position, pointerStartX_)) return;
  // Read before dragging_ is set, because GetCurrentPage answers differently during a drag. A row
  // caught while settling thus starts from the page it was heading to.
  dragStartPage_ = GetCurrentPage();
  dragging_ = true;
  settling_ = false;
  contentStartX_ = ContentX();
  samples_.assign(1, {Now(), contentStartX_});
}

void PagedScrollView::OnDrag(PointerEventData& e) {
  float x = 0;
  if (!dragging_ || !PointerX(e.position, x)) return;
  const float w = GetPageWidth();
  const float minX = -w * static_cast<float>(std::max(GetPageCount() - 1, 0));
  // Computed from the drag's start rather than added per event, so the resistance past the ends is
  // not applied on top of itself.
  float to = contentStartX_ + (x - pointerStartX_);
  if (to > 0) to = Rubber(to, w);
  if (to < minX) to = minX + Rubber(to - minX, w);
  SetContentX(to);
}

void PagedScrollView::OnEndDrag(PointerEventData& /*e*/) {
  if (!dragging_) return;
  dragging_ = false;
  const float w = GetPageWidth();
  const int n = GetPageCount();
  if (n == 0 || w <= 0) return;
  int page = std::clamp(static_cast<int>(std::lround(-ContentX() / w)), 0, n - 1);
  // A quick flick turns the page even when it did not get half way.
  const float velocity = ReleaseVelocity();
  // The flick counts only if rounding has not already changed the page, so a long fast drag does
  // not gain an extra one. From page 1 of three, 1000 wide, a release at x = -1200 with velocity
  // -2000 goes to page 2.
  if (page == dragStartPage_ && std::fabs(velocity) > fastSwipeVelocity) {
    page = std::clamp(page + (velocity < 0 ? 1 : -1), 0, n - 1);
  }
  samples_.clear();
  target_ = page;
  settling_ = true;
}

void PagedScrollView::Start() {
  Layout();
  const int n = GetPageCount();
  current_ = target_ = n > 0 ? std::clamp(startingScreen, 0, n - 1) : 0;
  // Jumps straight to the page without settling, so onPageChangeEnded is not raised at start.
  SetContentX(-GetPageWidth() * static_cast<float>(current_));
}

void PagedScrollView::LateUpdate() {
  Layout();
  const float dt = Time::GetUnscaledDeltaTime();
  const float x = ContentX();
  if (dragging_) {
    const double now = Now();
    // Recorded even when the finger is still, so holding before release brings the velocity down
    // to zero. The trimming keeps at most one sample older than the window.
    samples_.push_back({now, x});
    while (samples_.size() > 2 && samples_[1].time < now - kFlickWindow) samples_.erase(samples_.begin());
    return;
  }
  if (!settling_) return;
  const float targetX = -GetPageWidth() * static_cast<float>(target_);
  // Exponential easing makes the pace independent of frame rate. At snapSpeed 12 and 1/60 second,
  // a distance of 1000 shrinks to about 819.
  float next = targetX + (x - targetX) * std::exp(-snapSpeed * dt);
  // Easing alone only creeps closer, so the last half unit is closed at once; the equality test
  // below relies on this.
  if (std::fabs(next - targetX) < 0.5f) next = targetX;
  SetContentX(next);
  if (next == targetX) {
    // State is final before the event, so a listener may call GoToScreen and its new move is not
    // overwritten.
    settling_ = false;
    current_ = target_;
    onPageChangeEnded.Invoke(current_);
  }
}

void PagedScrollView::Reflect(TypeBuilder<PagedScrollView>& t) {
  t.Field("content", &PagedScrollView::content)
      .Field("startingScreen", &PagedScrollView::startingScreen)
      .Field("snapSpeed", &PagedScrollView::snapSpeed)
      .Field("fastSwipeVelocity", &PagedScrollView::fastSwipeVelocity)
      .Field("onPageChangeEnded", &PagedScrollView::onPageChangeEnded)
      .Method("GoToScreen", &PagedScrollView::GoToScreen)
      .Method("NextScreen", &PagedScrollView::NextScreen)
      .Method("PreviousScreen", &PagedScrollView::PreviousScreen);
}

}  // namespace platform
