#pragma once
// A vertical list of rows that keeps live only the row views in view (plus a look-ahead
// margin): a data source gives the row count, each row's height and a filled view for a row,
// and views that scroll away wait in a pool to be filled again for the rows that scroll in.
// It drives the ScrollRect on its object (or the one set), whose content holds the rows.

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/math/math.h"
#include "platform/ui/cell_view.h"

#include <memory>
#include <vector>

namespace platform {

class RecyclingScrollList;
class ScrollRect;

/// What a RecyclingScrollList asks of its data (a popup, typically).
class ScrollListDataSource {
 public:
  /// Sources are borrowed by the list, never owned.
  virtual ~ScrollListDataSource() = default;
  /// The number of rows.
  virtual int GetNumberOfCells(RecyclingScrollList& list) = 0;
  /// The height of row `dataIndex`, in the content's units.
  virtual float GetCellViewSize(RecyclingScrollList& list, int dataIndex) = 0;
  /// A view filled for row `dataIndex`, normally from `list.GetCellView(template)`; the list
  /// places it and owns it from then on.
  virtual CellView* GetCellView(RecyclingScrollList& list, int dataIndex, int cellIndex) = 0;
};

class RecyclingScrollList : public Component {
 public:
  /// The scroll view driven; the one on this object when unset.
  Ref<ScrollRect> scrollRect;
  /// Gap between rows, in content units.
  float spacing = 0;
  /// Space above the first row and below the last, in content units.
  float paddingTop = 0;
  float paddingBottom = 0;
  /// Content units above and below the view that are kept filled too.
  float lookAhead = 40;

  /// Makes `source` the data source (borrowed; a component source is dropped when destroyed).
  void SetDataSource(ScrollListDataSource* source);
  /// The data source, or null.
  ScrollListDataSource* GetDataSource() const;

  /// Asks the data source again for the rows, recycles every view, scrolls to the top and
  /// fills the rows now in view.
  void ReloadData();
  /// A view made from `cellTemplate` under the content: a pooled one when one is free, else a
  /// new instance. Null (and an error) when the template's root has no CellView.
  CellView* GetCellView(const std::shared_ptr<Prefab>& cellTemplate);
  /// The same, as the row view type T (null when the template's view is another type).
  template <class T>
  T* GetCellView(const std::shared_ptr<Prefab>& cellTemplate) {
    return dynamic_cast<T*>(GetCellView(cellTemplate));
  }
  /// Calls RefreshCellView on every live row view.
  void RefreshActiveCellViews();

  /// The vertical scroll position: 1 shows the top row, 0 the bottom.
  float GetNormalizedPosition() const;
  /// Scrolls there and fills the rows that come into view at once.
  void SetNormalizedPosition(float position);
  /// Scrolls so that row `dataIndex` starts at the top of the view (as far as the list allows).
  void JumpToDataIndex(int dataIndex);

  /// The row count from the last reload.
  int GetNumberOfCells() const { return static_cast<int>(sizes_.size()); }
  /// The height of all rows with spacing and padding.
  float GetScrollSize() const;
  /// The distance from the content's top to the top of row `dataIndex`.
  float GetCellViewOffset(int dataIndex) const;
  /// The live row views, in row order.
  std::vector<CellView*> GetActiveCellViews() const;
  /// Views waiting in the pool.
  int GetPooledCellViewCount() const;

  /// Finds the scroll view and follows its movement.
  void Awake() override;
  /// Stops following the scroll view.
  void OnDestroy() override;
  /// Re-fills when the view changed size or the content moved without a report.
  void LateUpdate() override;

  /// Registers the fields and the callable ReloadData.
  static void Reflect(TypeBuilder<RecyclingScrollList>& t);

 private:
  void OnScrolled(Vector2 position);
  /// Listens to the scroll view's movement (again, when the scroll view changed).
  void Follow();
  void Refill();
  void Recycle(CellView* view);
  void Place(CellView& view, int dataIndex);
  ScrollRect* GetScrollRect() const;

  ScrollListDataSource* source_ = nullptr;
  Ref<Component> sourceOwner_;
  bool sourceIsComponent_ = false;
  std::vector<float> sizes_;
  std::vector<float> starts_;
  std::vector<Ref<CellView>> active_;  // in row order
  std::vector<Ref<CellView>> pool_;
  Ref<ScrollRect> subscribed_;
  bool refilling_ = false;
};

}  // namespace platform
