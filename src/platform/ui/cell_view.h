#pragma once
// Base of a row view of a RecyclingScrollList: the component on the root of a row template.
// The list places it, tells it which data row it shows, and recycles it when it scrolls away.

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"

#include <memory>

namespace platform {

class CellView : public Component {
 public:
  /// The data row shown; -1 while the view waits in the pool.
  int dataIndex = -1;
  /// The row's position in the list (equal to `dataIndex`: the list does not loop).
  int cellIndex = -1;

  /// The template the view was made from (null for a view made elsewhere).
  const Prefab* GetTemplate() const { return template_.get(); }
  /// Redraws from the current data; RecyclingScrollList::RefreshActiveCellViews calls it.
  virtual void RefreshCellView() {}

  /// A bare row view has nothing to set; subclasses register their own fields.
  static void Reflect(TypeBuilder<CellView>& t);

 private:
  friend class RecyclingScrollList;
  std::shared_ptr<Prefab> template_;
};

}  // namespace platform
