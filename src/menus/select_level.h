#pragma once
// The level list popup of the menu: every level of the catalogue as a numbered slot in rows of
// three on a recycling scroll list, marked done, current or locked, scrolled so the player's
// progress is in view; a slot starts its level through the menu's loading panel.

#include <memory>
#include <string>
#include <vector>

#include "bases/popup_properties.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/routine.h"
#include "platform/core/statics.h"
#include "platform/ui/cell_view.h"
#include "platform/ui/recycling_scroll_list.h"

namespace platform {
class CanvasGroup;
class Image;
class Prefab;
class Sprite;
class Text;
}  // namespace platform

namespace game {

/// One row record of a list: the item's zero-based index in decimal.
struct Data {
  std::string someText;
};

/// One slot of the level list.
class SlotLevel : public platform::Component {
 public:
  /// The slot's background; hidden when the slot has no level.
  platform::Ref<platform::Image> container;
  platform::Ref<platform::Image> icon;
  /// The one-based level number.
  platform::Ref<platform::Text> text;
  /// Shown exactly when the level is locked.
  platform::Ref<platform::GameObject> lockLevel;
  platform::Ref<platform::GameObject> doneObj;
  platform::Ref<platform::GameObject> currentObj;

  /// Shows `record`'s level (or nothing for a null record) with `sps` [0] locked, [1] current,
  /// [2] done.
  void SetData(const Data* record, const std::vector<std::shared_ptr<platform::Sprite>>& sps);
  /// The slot's button: starts the level unless it is locked.
  void BtnSelectLevel();
  /// Zero-based index of the slot's level.
  int GetIndexLevel() const { return indexLevel; }

  static void Reflect(platform::TypeBuilder<SlotLevel>& t);

 private:
  int indexLevel = 0;
};

/// One row of the level list.
class ManagerSlotLevel : public platform::CellView {
 public:
  /// The row's slots, left to right.
  std::vector<platform::Ref<SlotLevel>> slotLevelView;
  /// SaveData.hightestLevel when the row was last enabled.
  int currentLevel = 0;

  void OnEnable() override;
  /// Fills slot i with record `startingIndex` + i, or with nothing past the end of `data`.
  void SetData(const std::vector<Data>& data, int startingIndex,
               const std::vector<std::shared_ptr<platform::Sprite>>& sps);

  static void Reflect(platform::TypeBuilder<ManagerSlotLevel>& t);
};

class SelectLevel : public PopupProperties, public platform::ScrollListDataSource {
 public:
  /// The level list that started most recently.
  static inline platform::Instance<SelectLevel> selectLevel{};

  /// The grid.
  platform::Ref<platform::RecyclingScrollList> scroller;
  /// The row template (a ManagerSlotLevel on its root).
  std::shared_ptr<platform::Prefab> cellViewTemplate;
  int numberOfCellsPerRow = 3;
  /// Height of one row.
  float sizeSlots = 300;
  /// Slot backgrounds: [0] locked, [1] current, [2] done.
  std::vector<std::shared_ptr<platform::Sprite>> sps;
  /// Fades the popup when it closes.
  platform::Ref<platform::CanvasGroup> canvas;

  void OnEnable() override;
  /// One record per level, reload, then scroll the progress into view.
  void LoadData();
  /// Scrolls so that SaveData.hightestLevel is in view.
  void InitScroll();
  void OpenMe() override;
  /// The back button: slides the list out.
  void BtnBack();

  int GetNumberOfCells(platform::RecyclingScrollList& list) override;
  float GetCellViewSize(platform::RecyclingScrollList& list, int dataIndex) override;
  platform::CellView* GetCellView(platform::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

  /// The scroll position InitScroll applies for `highest` of `maxLevel` levels.
  static float ScrollPositionFor(int highest, int maxLevel);

  static void Reflect(platform::TypeBuilder<SelectLevel>& t);

 private:
  platform::Routine OffSelectLevel();
  std::vector<Data> _data;
  bool loaded_ = false;
};

}  // namespace game
