// Per-frame costs of the interface: drawing a full screen (layout included), hit-testing it,
// and scrolling a long recycling list.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/draw_list.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/recycling_scroll_list.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

using namespace platform;

namespace {

// Builds interface trees in code and times one operation on each: drawing a canvas into a
// DrawList, casting a ray at a screen, or moving a recycling list. The engine is never stepped, so
// the loops call the interface directly and whatever a frame would prepare has to be asked for
// first. Boxes are placed through one helper that puts both anchors and the pivot at the parent's
// lower left corner, which makes the rectangle's x and y a plain offset from that corner and its
// width and height the real size.
RectTransform* Element(const char* name, Transform* parent, Rect r) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  auto* rect = static_cast<RectTransform*>(go->GetTransform());
  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({0, 0});
  rect->SetPivot({0, 0});
  rect->SetSizeDelta({r.width, r.height});
  rect->SetAnchoredPosition({r.x, r.y});
  return rect;
}

// A level-list-like screen: `rows` rows of three slots, each a framed button with a number.
Canvas* BuildScreen(int rows) {
  // Rows are stacked downwards from the panel's top: row 0 starts at y = 1760 and row 11 at y = 0,
  // so twelve fill the panel. Later rows get negative positions, below the masked panel.
  GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
  auto* canvas = root->AddComponent<Canvas>();
  RectTransform* panel = Element("Panel", root->GetTransform(), {0, 0, 1080, 1920});
  panel->GetGameObject()->AddComponent<CanvasGroup>();
  panel->GetGameObject()->AddComponent<Image>();
  panel->GetGameObject()->AddComponent<Mask>();
  for (int r = 0; r < rows; ++r) {
    RectTransform* row = Element("Row", panel, {0, 1920.0f - 160.0f * static_cast<float>(r + 1), 1080, 150});
    for (int s = 0; s < 3; ++s) {
      // Slots start at x = 60, 400 and 740, so the last ends at 1040 within the 1080-wide row.
      RectTransform* slot = Element("Slot", row, {60.0f + 340.0f * static_cast<float>(s), 0, 300, 150});
      slot->GetGameObject()->AddComponent<Image>();
      slot->GetGameObject()->AddComponent<Button>();
      auto* label = Element("Label", slot, {0, 0, 300, 150})->GetGameObject()->AddComponent<Text>();
      // Numbers run on across rows: row 2, slot 1 shows 2 * 3 + 1 + 1 = 8.
      label->SetText(std::to_string(r * 3 + s + 1));
      // The label covers its whole slot, so it is taken out of hit-testing to let the ray reach
      // the button's own image.
      label->raycastTarget = false;
      Element("Lock", slot, {220, 70, 60, 60})->GetGameObject()->AddComponent<Image>();
    }
  }
  return canvas;
}

void BM_DrawScreen(benchmark::State& state) {
  Log::SetConsoleOutput(false);
  Engine engine;
  Canvas* canvas = BuildScreen(static_cast<int>(state.range(0)));
  DrawList list;
  for (auto _ : state) {
    // Without this the commands would pile up over the iterations, and the counter below would no
    // longer describe a single screen.
    list.Clear();
    canvas->DrawLayer(list);
    benchmark::DoNotOptimize(list.Commands().data());
  }
  state.counters["commands"] = static_cast<double>(list.Commands().size());
}
// 12 rows just fill the panel; with 48, the other 36 lie below it and show what rows out of view
// cost.
BENCHMARK(BM_DrawScreen)->Arg(12)->Arg(48);

void BM_RaycastScreen(benchmark::State& state) {
  Log::SetConsoleOutput(false);
  Engine engine;
  BuildScreen(12);
  EventSystem& events = EventSystem::Get();
  // No frame runs here to lay out the canvas, so it is done once by hand, which also keeps layout
  // out of the timed loop.
  Canvas::UpdateAllLayouts();
  float y = 0;
  for (auto _ : state) {
    // The probe climbs 37 at a time to 1924 and then returns to 0, so successive rays land at
    // different heights instead of repeating one hit.
    y = y > 1900 ? 0 : y + 37;
    benchmark::DoNotOptimize(events.Raycast({540, y}).gameObject);
  }
}
BENCHMARK(BM_RaycastScreen);

// Supplies 1000 rows of equal height, all made from one prefab. `row` must be set before the list
// asks for cells. The rows are handed back without being filled in, so the figure is the list's
// own work and not that of any content.
class Rows : public Component, public ScrollListDataSource {
 public:
  std::shared_ptr<Prefab> row;
  int GetNumberOfCells(RecyclingScrollList&) override { return 1000; }
  float GetCellViewSize(RecyclingScrollList&, int) override { return 150; }
  CellView* GetCellView(RecyclingScrollList& list, int, int) override { return list.GetCellView(row); }
};

void BM_ScrollRecyclingList(benchmark::State& state) {
  Log::SetConsoleOutput(false);
  Engine engine;
  GameObject* root = GameObject::CreateWith<RectTransform>("Canvas");
  root->AddComponent<Canvas>();
  RectTransform* view = Element("View", root->GetTransform(), {0, 0, 1080, 1600});
  view->GetGameObject()->AddComponent<Image>();
  RectTransform* content = Element("Content", view, {0, 0, 0, 0});
  // With the right anchor at 1 and a zero size delta, the content takes the full width of the
  // view.
  content->SetAnchorMax({1, 0});
  auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
  scroll->content = content;
  auto* list = view->GetGameObject()->AddComponent<RecyclingScrollList>();
  auto* rows = root->AddComponent<Rows>();
  // The CellView on the row's root is the component that GetCellView returns to the list.
  rows->row = std::make_shared<CodePrefab>("Row", [](Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>("Row", parent);
    go->AddComponent<CellView>();
    go->AddComponent<Image>();
    return go;
  });
  list->SetDataSource(rows);
  list->ReloadData();
  float position = 1;
  for (auto _ : state) {
    // The rows total 150,000 units against a 1600-unit view, so each step moves about 445 units,
    // or three rows. After some 333 steps the position jumps from one end back to the other.
    position -= 0.003f;
    if (position < 0) position = 1;
    list->SetNormalizedPosition(position);
  }
  // Shows that recycling works: the count should stay near the eleven or so rows that fit the
  // view, far below 1000.
  state.counters["live rows"] = static_cast<double>(list->GetActiveCellViews().size());
}
BENCHMARK(BM_ScrollRecyclingList);

}  // namespace
