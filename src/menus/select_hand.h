#pragma once
// The hand shop popup of the gameplay screen: every hand skin in rows of two on a recycling
// scroll list; an owned skin is put on with one tap, a locked one is unlocked (and put on) by
// a rewarded ad. The gameplay screen slides the shop in; its back button slides it out.

#include <functional>
#include <memory>
#include <vector>

#include "bases/popup_properties.h"
#include "menus/select_level.h"
#include "platform/core/event.h"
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
class TweenAnimation;
}  // namespace platform

namespace game {

class TextNeedTranslate;

/// One slot of the hand shop.
class SlotHand : public platform::Component {
 public:
  /// The slot's background; hidden when the slot has no hand.
  platform::Ref<platform::Image> container;
  /// The state badge.
  platform::Ref<platform::Image> lockLevel;
  /// The hand's picture.
  platform::Ref<platform::Image> icon;
  /// The state label ("Use" or "Used").
  platform::Ref<TextNeedTranslate> text;
  platform::Ref<platform::GameObject> doneObj;
  platform::Ref<platform::GameObject> currentObj;
  /// Badges: [0] in use, [1] owned, [2] locked.
  std::vector<std::shared_ptr<platform::Sprite>> spsUse;
  /// The slot's idle animation; stopped once the hand is owned.
  platform::Ref<platform::TweenAnimation> dtAnim;

  void OnEnable() override;
  void OnDisable() override;
  /// Redraws on the shop's shared notification.
  void ActionFunc();
  /// Shows `record`'s hand (or nothing for a null record), with pictures `sps`.
  void SetData(const Data* record, const std::vector<std::shared_ptr<platform::Sprite>>& sps);
  /// Badge and label from the player record.
  void Display();
  /// The slot's button: put the hand on, or ask for the rewarded ad that unlocks it.
  void BtnSelectLevel();
  /// The reward: unlocks this hand and puts it on.
  void BuyHand();
  /// Zero-based index of the slot's hand.
  int GetIndexHand() const { return indexHand; }

  static void Reflect(platform::TypeBuilder<SlotHand>& t);

 private:
  int indexHand = 0;
};

/// One row of the hand shop.
class ManagerSlotHand : public platform::CellView {
 public:
  /// The row's slots, left to right.
  std::vector<platform::Ref<SlotHand>> slotHandView;

  /// Fills slot i with record `startingIndex` + i, or with nothing past the end of `data`.
  void SetData(const std::vector<Data>& data, int startingIndex,
               const std::vector<std::shared_ptr<platform::Sprite>>& sps);

  static void Reflect(platform::TypeBuilder<ManagerSlotHand>& t);
};

class SelectHand : public PopupProperties, public platform::ScrollListDataSource {
 public:
  /// The shop that started most recently.
  static inline platform::Instance<SelectHand> selectHand{};
  /// Puts SaveData.currentHand on the hand in play (the gameplay screen's LoadHand); the app
  /// fills it, since the shop cannot see the gameplay screen.
  static inline platform::Static<std::function<void()>> loadHand{};

  /// The grid.
  platform::Ref<platform::RecyclingScrollList> scroller;
  /// The row template (a ManagerSlotHand on its root).
  std::shared_ptr<platform::Prefab> cellViewTemplate;
  int numberOfCellsPerRow = 2;
  /// Height of one row.
  float sizeSlots = 420;
  /// The hand pictures, by hand index.
  std::vector<std::shared_ptr<platform::Sprite>> sps;
  /// Fades the shop in and out.
  platform::Ref<platform::CanvasGroup> canvas;

  void OnEnable() override;
  /// One record per hand, then reload from the top.
  void LoadData();
  /// The back button: the chosen hand goes on, the shop slides out.
  void BtnBack();

  int GetNumberOfCells(platform::RecyclingScrollList& list) override;
  float GetCellViewSize(platform::RecyclingScrollList& list, int dataIndex) override;
  platform::CellView* GetCellView(platform::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

  static void Reflect(platform::TypeBuilder<SelectHand>& t);

 private:
  platform::Routine OffShop();
  std::vector<Data> _data;
  bool loaded_ = false;
};

}  // namespace game
