// The recycling list: rows from a data source, only the rows in view (plus the look-ahead)
// live, views recycled from the pool as the list scrolls, the normalised position, reloads,
// and what it reports when the data or the template is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/log.h"
#include "platform/ui/mask.h"
#include "platform/ui/recycling_scroll_list.h"
#include "platform/ui/scroll_rect.h"
#include "ui_test_support.h"

using namespace platform;
using ui_test::UiTest;

namespace {

// One row of a grid: it shows items first .. first + perRow - 1.
class RowView : public CellView {
 public:
  int first = -1;
  int enables = 0;
  void OnEnable() override { ++enables; }
};

// A grid of `items` items, `perRow` to a row, each row `rowHeight` high.
class GridSource : public Component, public ScrollListDataSource {
 public:
  int items = 10;
  int perRow = 3;
  float rowHeight = 100;
  std::shared_ptr<Prefab> rowTemplate;
  int requests = 0;

  int GetNumberOfCells(RecyclingScrollList&) override { return (items + perRow - 1) / perRow; }
  float GetCellViewSize(RecyclingScrollList&, int) override { return rowHeight; }
  CellView* GetCellView(RecyclingScrollList& list, int dataIndex, int) override {
    ++requests;
    auto* row = list.GetCellView<RowView>(rowTemplate);
    if (!row) return nullptr;
    row->first = dataIndex * perRow;
    row->GetGameObject()->SetName("Cell " + std::to_string(row->first) + " to " +
                                  std::to_string(row->first + perRow - 1));
    return row;
  }
};

class RecyclingScrollListTest : public UiTest {
 protected:
  // A 600 x 500 view; rows stretch across it.
  RecyclingScrollListTest() {
    Canvas* canvas = MakeCanvas();
    Image* view = MakeImage("Scroller", canvas->GetTransform(), {0, 0, 600, 500});
    view->GetGameObject()->AddComponent<Mask>();
    content = MakeRect("Content", view->GetTransform(), {0, 0, 0, 0});
    content->SetAnchorMax({1, 0});
    scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    list = view->GetGameObject()->AddComponent<RecyclingScrollList>();
    source = GameObject::Create("Popup")->AddComponent<GridSource>();
    source->rowTemplate = std::make_shared<CodePrefab>("Row", [this](Transform* parent) {
      ++instantiated;
      GameObject* go = GameObject::CreateWith<RectTransform>("Row", parent);
      auto* rect = static_cast<RectTransform*>(go->GetTransform());
      rect->SetAnchorMin({0, 1});
      rect->SetAnchorMax({1, 1});
      rect->SetSizeDelta({0, 100});
      go->AddComponent<RowView>();
      return go;
    });
    list->SetDataSource(source);
  }
  std::vector<int> LiveRows() const {
    std::vector<int> rows;
    for (CellView* v : list->GetActiveCellViews()) rows.push_back(v->dataIndex);
    return rows;
  }
  static std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
  }
  std::set<CellView*> LiveViews() const {
    const auto views = list->GetActiveCellViews();
    return {views.begin(), views.end()};
  }

  RectTransform* content;
  ScrollRect* scroll;
  RecyclingScrollList* list;
  GridSource* source;
  int instantiated = 0;
};

TEST_F(RecyclingScrollListTest, TenItemsInRowsOfThreeMakeFourRows) {
  list->ReloadData();
  EXPECT_EQ(list->GetNumberOfCells(), 4);
  EXPECT_FLOAT_EQ(content->GetSize().y, 400);
  const auto views = list->GetActiveCellViews();
  ASSERT_EQ(views.size(), 4u);
  const char* names[] = {"Cell 0 to 2", "Cell 3 to 5", "Cell 6 to 8", "Cell 9 to 11"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(views[i]->dataIndex, i);
    EXPECT_EQ(views[i]->GetGameObject()->GetName(), names[i]);
    auto* rect = static_cast<RectTransform*>(views[i]->GetTransform());
    EXPECT_EQ(rect->GetParent(), content);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, -100.0f * static_cast<float>(i));
    EXPECT_EQ(rect->GetSize(), Vector2(600, 100));  // the template's width, the row's height
  }
  EXPECT_EQ(static_cast<RowView*>(views[3])->first, 9);
}

TEST_F(RecyclingScrollListTest, OnlyRowsInViewLiveAndScrolledOffViewsAreReused) {
  source->items = 100;
  source->perRow = 1;
  list->lookAhead = 40;
  list->ReloadData();
  // The window is 40 above to 40 below the 500-high view: rows 0 .. 5.
  EXPECT_EQ(LiveRows(), Range(0, 5));
  EXPECT_EQ(instantiated, 6);
  const std::set<CellView*> first = LiveViews();

  list->SetNormalizedPosition(0);
  EXPECT_EQ(LiveRows(), Range(94, 99));
  EXPECT_EQ(instantiated, 6);
  EXPECT_EQ(LiveViews(), first);  // the same six views, filled again
  EXPECT_EQ(list->GetPooledCellViewCount(), 0);
  EXPECT_EQ(static_cast<RowView*>(list->GetActiveCellViews()[0])->first, 94);
  // A view taken from the pool wakes again before it is filled.
  EXPECT_GE(static_cast<RowView*>(list->GetActiveCellViews()[0])->enables, 2);

  // Dragging refills as it goes without making more views than a window needs.
  list->SetNormalizedPosition(1);
  Frame();
  for (int i = 0; i < 5; ++i) Drag({300, 50}, {300, 450}, 4);
  engine().StepSeconds(1);
  const std::vector<int> rows = LiveRows();
  ASSERT_FALSE(rows.empty());
  EXPECT_GT(rows.front(), 5);
  EXPECT_LE(rows.size(), 7u);
  EXPECT_LE(instantiated, 7);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i], rows[i - 1] + 1);
}

TEST_F(RecyclingScrollListTest, NormalisedPositionRunsFromTheTopToTheBottom) {
  source->items = 100;
  source->perRow = 1;
  list->lookAhead = 0;
  list->ReloadData();
  EXPECT_FLOAT_EQ(list->GetNormalizedPosition(), 1);
  const struct {
    float position;
    int firstRow, lastRow;
  } cases[] = {{1, 0, 4}, {0, 95, 99}, {0.5f, 47, 52}, {0.9f, 9, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    list->SetNormalizedPosition(c.position);
    EXPECT_NEAR(list->GetNormalizedPosition(), c.position, 1e-5f);
    EXPECT_EQ(LiveRows(), Range(c.firstRow, c.lastRow));
  }
  list->JumpToDataIndex(20);
  EXPECT_EQ(LiveRows().front(), 20);
  list->JumpToDataIndex(99);  // as far as the list goes
  EXPECT_FLOAT_EQ(list->GetNormalizedPosition(), 0);
}

TEST_F(RecyclingScrollListTest, ReloadAsksAgainAndScrollsToTheStart) {
  source->items = 100;
  source->perRow = 1;
  list->ReloadData();
  list->SetNormalizedPosition(0);
  source->items = 3;
  list->ReloadData();
  EXPECT_FLOAT_EQ(list->GetNormalizedPosition(), 1);
  EXPECT_EQ(LiveRows(), Range(0, 2));
  EXPECT_FLOAT_EQ(content->GetSize().y, 300);
  EXPECT_EQ(list->GetPooledCellViewCount(), static_cast<int>(instantiated) - 3);

  // Reloading the same data rebuilds every live row from the source.
  const int before = source->requests;
  list->ReloadData();
  EXPECT_EQ(source->requests, before + 3);
}

TEST_F(RecyclingScrollListTest, SpacingAndPaddingPlaceTheRows) {
  list->spacing = 10;
  list->paddingTop = 20;
  list->paddingBottom = 30;
  list->ReloadData();
  EXPECT_FLOAT_EQ(list->GetScrollSize(), 20 + 4 * 100 + 3 * 10 + 30);
  EXPECT_FLOAT_EQ(list->GetCellViewOffset(2), 20 + 2 * 110);
  const auto views = list->GetActiveCellViews();
  ASSERT_EQ(views.size(), 4u);
  EXPECT_FLOAT_EQ(static_cast<RectTransform*>(views[2]->GetTransform())->GetAnchoredPosition().y, -240);
}

TEST_F(RecyclingScrollListTest, ReportsMissingPiecesInsteadOfFailingQuietly) {
  LogCapture log;
  // A template whose root is not a row view.
  source->rowTemplate = std::make_shared<CodePrefab>(
      "Plain", [](Transform* parent) { return GameObject::CreateWith<RectTransform>("Plain", parent); });
  list->ReloadData();
  EXPECT_TRUE(log.Contains("has no CellView on its root"));
  EXPECT_TRUE(log.Contains("gave no view for row 0"));
  EXPECT_TRUE(list->GetActiveCellViews().empty());

  // The data source goes with its object.
  log.Clear();
  DestroyImmediate(source->GetGameObject());
  EXPECT_EQ(list->GetDataSource(), nullptr);
  list->ReloadData();
  EXPECT_TRUE(log.Contains("has no data source"));
  EXPECT_EQ(list->GetNumberOfCells(), 0);
}

}  // namespace
