/*
 * Shows a long vertical list with few row objects by moving them between active_ and pool_.
 * ReloadData asks the source for the count and sizes, turns them into running start offsets and
 * sizes the content. Refill then finds the rows inside the view, pools the others and asks the
 * source for the missing ones, which normally calls back into GetCellView. Refill runs after a
 * reload or jump, on scroll reports and in LateUpdate. The offsets stay as they were until the
 * next ReloadData, so changed data needs that call.
 */
#include "platform/ui/recycling_scroll_list.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

ScrollRect* RecyclingScrollList::GetScrollRect() const {
  if (ScrollRect* s = scrollRect.Get()) return s;
  return GetComponent<ScrollRect>();
}

// The cast finds out whether the source is also a component. If so, sourceOwner_ tracks its
// lifetime; any other source must be replaced or cleared through this method before it is
// destroyed.
void RecyclingScrollList::SetDataSource(ScrollListDataSource* source) {
  source_ = source;
  auto* owner = dynamic_cast<Component*>(source);
  sourceOwner_ = owner;
  sourceIsComponent_ = owner != nullptr;
}

ScrollListDataSource* RecyclingScrollList::GetDataSource() const {
  // source_ is a plain pointer and would still look valid after its component was destroyed, so
  // the tracked reference decides.
  if (sourceIsComponent_ && !sourceOwner_) return nullptr;
  return source_;
}

// The last start already holds the top padding and all gaps. With padding 10 at both ends, spacing
// 5 and rows of 30 and 50, the starts are 10 and 45 and the size is 45 + 50 + 10 = 105.
float RecyclingScrollList::GetScrollSize() const {
  if (sizes_.empty()) return paddingTop + paddingBottom;
  return starts_.back() + sizes_.back() + paddingBottom;
}

float RecyclingScrollList::GetCellViewOffset(int dataIndex) const {
  if (dataIndex < 0 || dataIndex >= GetNumberOfCells()) return 0;
  return starts_[static_cast<size_t>(dataIndex)];
}

std::vector<CellView*> RecyclingScrollList::GetActiveCellViews() const {
  std::vector<CellView*> out;
  for (const Ref<CellView>& ref : active_) {
    if (CellView* v = ref.Get()) out.push_back(v);
  }
  return out;
}

int RecyclingScrollList::GetPooledCellViewCount() const {
  // Destroyed views stay in pool_ as null references until GetCellView comes across them, so the
  // plain vector size could be too high.
  return static_cast<int>(
      std::count_if(pool_.begin(), pool_.end(), [](const Ref<CellView>& r) { return r.Get() != nullptr; }));
}

void RecyclingScrollList::ReloadData() {
  // Refill calls the source while it walks the offsets; a reload from inside that call would clear
  // them under the loop.
  if (refilling_) {
    Log::Error("RecyclingScrollList on '{}': ReloadData was called while rows were being filled; ignored",
               GetGameObject()->GetName());
    return;
  }
  ScrollRect* scroll = GetScrollRect();
  RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  if (!content) {
    Log::Error("RecyclingScrollList on '{}' needs a ScrollRect with a content to hold its rows",
               GetGameObject()->GetName());
    return;
  }
  // Views go to the pool before the source is asked for rows again, so the Refill at the end can
  // reuse them.
  for (const Ref<CellView>& ref : active_) {
    if (CellView* v = ref.Get()) Recycle(v);
  }
  active_.clear();
  sizes_.clear();
  starts_.clear();
  ScrollListDataSource* source = GetDataSource();
  if (!source) {
    Log::Error("RecyclingScrollList on '{}' has no data source; call SetDataSource before ReloadData",
               GetGameObject()->GetName());
  } else {
    const int count = std::max(0, source->GetNumberOfCells(*this));
    float at = paddingTop;
    for (int i = 0; i < count; ++i) {
      // With spacing of zero or more, sizes clamped at zero keep row starts and ends in ascending
      // order, which the binary searches in Refill depend on.
      const float size = std::max(0.0f, source->GetCellViewSize(*this, i));
      starts_.push_back(at);
      sizes_.push_back(size);
      at += size + (i + 1 < count ? spacing : 0.0f);
    }
  }
  // The list owns the content's height and keeps its top on the view's top.
  content->SetAnchorMin({content->GetAnchorMin().x, 1});
  content->SetAnchorMax({content->GetAnchorMax().x, 1});
  content->SetPivot({content->GetPivot().x, 1});
  content->SetSizeDelta({content->GetSizeDelta().x, GetScrollSize()});
  scroll->StopMovement();
  scroll->SetVerticalNormalizedPosition(1);
  Refill();
}

// The returned view is in neither pool_ nor active_; Refill adds it to active_ after the source
// hands it back.
CellView* RecyclingScrollList::GetCellView(const std::shared_ptr<Prefab>& cellTemplate) {
  if (!cellTemplate) {
    Log::Error("RecyclingScrollList on '{}': GetCellView needs a row template", GetGameObject()->GetName());
    return nullptr;
  }
  for (auto it = pool_.begin(); it != pool_.end();) {
    CellView* v = it->Get();
    if (!v) {
      it = pool_.erase(it);
      continue;
    }
    // Views are matched by the identity of the template object, so rows of different templates can
    // share one pool without being mixed up.
    if (v->template_.get() == cellTemplate.get()) {
      pool_.erase(it);
      v->GetGameObject()->SetActive(true);
      return v;
    }
    ++it;
  }
  ScrollRect* scroll = GetScrollRect();
  RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  GameObject* go = Instantiate(cellTemplate, content ? static_cast<Transform*>(content) : GetTransform());
  if (!go) return nullptr;
  CellView* view = go->GetComponent<CellView>();
  if (!view) {
    Log::Error("RecyclingScrollList on '{}': the row template '{}' has no CellView on its root",
               GetGameObject()->GetName(), cellTemplate->GetPath());
    Destroy(go);
    return nullptr;
  }
  // Remembered so that the view can be matched to its template once it has been recycled.
  view->template_ = cellTemplate;
  return view;
}

// Does not take the view out of active_; both callers rebuild or clear that vector themselves.
void RecyclingScrollList::Recycle(CellView* view) {
  view->dataIndex = -1;
  view->cellIndex = -1;
  view->GetGameObject()->SetActive(false);
  pool_.emplace_back(view);
}

// dataIndex must lie within the sizes of the last reload, which the window in Refill ensures.
void RecyclingScrollList::Place(CellView& view, int dataIndex) {
  const size_t i = static_cast<size_t>(dataIndex);
  view.dataIndex = dataIndex;
  view.cellIndex = dataIndex;
  if (!view.GetGameObject()->IsActiveSelf()) view.GetGameObject()->SetActive(true);
  auto* rect = dynamic_cast<RectTransform*>(view.GetTransform());
  ScrollRect* scroll = GetScrollRect();
  RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  if (!rect || !content) return;
  if (rect->GetParent() != content) rect->SetParent(content, false);
  // Rows keep their template's horizontal layout; the list sets their height and place.
  rect->SetAnchorMin({rect->GetAnchorMin().x, 1});
  rect->SetAnchorMax({rect->GetAnchorMax().x, 1});
  rect->SetPivot({rect->GetPivot().x, 1});
  rect->SetSizeDelta({rect->GetSizeDelta().x, sizes_[i]});
  // With anchors and pivot at the top, y is the distance from the content's top edge, negative
  // because y points up: a row starting at 45 gets -45.
  rect->SetAnchoredPosition({rect->GetAnchoredPosition().x, -starts_[i]});
}

void RecyclingScrollList::Refill() {
  // Also stops a source that scrolls the list while supplying a row from starting a nested fill;
  // the next LateUpdate picks up the new position.
  if (refilling_) return;
  Follow();
  ScrollRect* scroll = GetScrollRect();
  RectTransform* content = scroll ? scroll->content.Get() : nullptr;
  RectTransform* viewport = scroll ? scroll->GetViewport() : nullptr;
  // Must return before refilling_ is set, or the flag would stay on and block later fills.
  if (!content || !viewport) return;
  refilling_ = true;

  // The window of rows to keep, measured down from the content's top.
  const Rect c = content->GetRect();
  const Rect view = RectInSpace(*viewport, *content);
  // With the content's top at 0, a view from -300 to -100 and a look-ahead of 40, the window runs
  // from 60 to 340. Rows of 50 without gaps then give first = 1 (50 to 100) and last = 6 (300 to
  // 350).
  const float top = c.yMax() - view.yMax() - lookAhead;
  const float bottom = c.yMax() - view.yMin() + lookAhead;
  const int count = GetNumberOfCells();
  int first = 0, last = -1;
  if (count > 0 && view.height > 0) {
    // Row i is in the window when it ends below `top` and starts above `bottom`.
    first = 0;
    {
      int lo = 0, hi = count;
      while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (starts_[static_cast<size_t>(mid)] + sizes_[static_cast<size_t>(mid)] > top)
          hi = mid;
        else
          lo = mid + 1;
      }
      first = lo;
    }
    {
      int lo = 0, hi = count;
      while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (starts_[static_cast<size_t>(mid)] < bottom)
          lo = mid + 1;
        else
          hi = mid;
      }
      last = lo - 1;
    }
  }

  // Rows leaving the window are pooled before new ones are requested, so the same pass can reuse
  // them. An empty window, with last below first, pools them all.
  std::vector<Ref<CellView>> kept;
  for (const Ref<CellView>& ref : active_) {
    CellView* v = ref.Get();
    if (!v) continue;
    if (v->dataIndex < first || v->dataIndex > last)
      Recycle(v);
    else
      kept.push_back(ref);
  }
  active_ = std::move(kept);

  ScrollListDataSource* source = GetDataSource();
  if (source) {
    for (int i = first; i <= last; ++i) {
      const bool live = std::any_of(active_.begin(), active_.end(),
                                    [i](const Ref<CellView>& r) { return r.Get() && r->dataIndex == i; });
      if (live) continue;
      CellView* v = source->GetCellView(*this, i, i);
      if (!v) {
        Log::Error("RecyclingScrollList on '{}': the data source gave no view for row {}", GetGameObject()->GetName(),
                   i);
        // The row stays out of active_, so the source is asked for it again on each later Refill
        // while it is in the window.
        continue;
      }
      Place(*v, i);
      active_.emplace_back(v);
    }
  }
  // New rows are appended behind the kept ones: after scrolling up, 3, 4, 5 may be followed by 2.
  // Sorting restores row order.
  std::sort(active_.begin(), active_.end(), [](const Ref<CellView>& a, const Ref<CellView>& b) {
    const int ia = a.Get() ? a->dataIndex : -1;
    const int ib = b.Get() ? b->dataIndex : -1;
    return ia < ib;
  });
  refilling_ = false;
}

void RecyclingScrollList::RefreshActiveCellViews() {
  // Loops over a copied vector, so a row that causes a refill does not disturb the iteration.
  for (CellView* v : GetActiveCellViews()) v->RefreshCellView();
}

float RecyclingScrollList::GetNormalizedPosition() const {
  const ScrollRect* scroll = GetScrollRect();
  return scroll ? scroll->GetVerticalNormalizedPosition() : 1.0f;
}

void RecyclingScrollList::SetNormalizedPosition(float position) {
  ScrollRect* scroll = GetScrollRect();
  if (!scroll) return;
  scroll->StopMovement();
  scroll->SetVerticalNormalizedPosition(position);
  // Filled here because the scroll view reports movement only from its own LateUpdate.
  Refill();
}

void RecyclingScrollList::JumpToDataIndex(int dataIndex) {
  ScrollRect* scroll = GetScrollRect();
  if (!scroll || GetNumberOfCells() == 0) return;
  const float hidden = GetScrollSize() - scroll->GetViewBounds().height;
  const float offset = GetCellViewOffset(std::clamp(dataIndex, 0, GetNumberOfCells() - 1));
  // A size of 1000 in a view of 200 hides 800, so a row at 400 gives 1 - 400 / 800 = 0.5. Rows
  // starting beyond 800 clamp to 0, the bottom.
  SetNormalizedPosition(hidden > 0 ? Clamp01(1 - offset / hidden) : 1.0f);
}

void RecyclingScrollList::OnScrolled(Vector2 /*position*/) { Refill(); }

void RecyclingScrollList::Follow() {
  ScrollRect* scroll = GetScrollRect();
  if (!scroll || scroll == subscribed_.Get()) return;
  const auto handler = Delegate<void(Vector2)>::Bind<&RecyclingScrollList::OnScrolled>(this);
  // The listener is removed from the old scroll view first, or its movement would go on triggering
  // refills here.
  if (ScrollRect* old = subscribed_.Get()) old->onValueChanged.Remove(handler);
  scroll->onValueChanged.Add(handler);
  subscribed_ = scroll;
}

void RecyclingScrollList::Awake() { Follow(); }

void RecyclingScrollList::OnDestroy() {
  if (ScrollRect* scroll = subscribed_.Get()) {
    scroll->onValueChanged.Remove(Delegate<void(Vector2)>::Bind<&RecyclingScrollList::OnScrolled>(this));
  }
}

// With nothing changed this only repeats the window search and checks the live rows; the source is
// asked only for rows without a view.
void RecyclingScrollList::LateUpdate() { Refill(); }

void RecyclingScrollList::Reflect(TypeBuilder<RecyclingScrollList>& t) {
  t.Field("scrollRect", &RecyclingScrollList::scrollRect)
      .Field("spacing", &RecyclingScrollList::spacing)
      .Field("paddingTop", &RecyclingScrollList::paddingTop)
      .Field("paddingBottom", &RecyclingScrollList::paddingBottom)
      .Field("lookAhead", &RecyclingScrollList::lookAhead)
      .Method("ReloadData", &RecyclingScrollList::ReloadData);
}

}  // namespace platform
