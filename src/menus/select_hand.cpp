/*
 * Shows the hand shop as a recycled scroll list and handles choosing and unlocking hands.
 * SelectHand makes one entry per hand and supplies the rows, ManagerSlotHand spreads a run of
 * entries over its slots, and SlotHand draws its state from the save record. A tap selects an
 * owned hand at once, or asks for a rewarded ad whose callback is BuyHand. Both paths change the
 * record first, then fire DataParam::actionBtn to redraw the enabled slots, then call
 * SelectHand::loadHand.
 */
#include "menus/select_hand.h"

#include <algorithm>
#include <string>

#include "ads/app_open_ad_manager.h"
#include "bases/base_hooks.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "menus/text_need_translate.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/sprite.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/tween_animation.h"

namespace game {

using namespace platform;

namespace {

using Redraw = Event<>::Handler;

// OnEnable and OnDisable both build their handler here, so the one removed matches the one added.
Redraw RedrawOf(SlotHand* slot) { return Redraw::Bind<&SlotHand::ActionFunc>(slot); }

// An index outside the saved list counts as not owned, which keeps a record shorter than the shop
// from being read past its end.
bool Owned(const SaveData& record, int index) {
  return index >= 0 && static_cast<size_t>(index) < record.listHand.size() && record.listHand[index];
}

}  // namespace

// ---- SlotHand --------------------------------------------------------------------------------

void SlotHand::OnEnable() { DataParam::actionBtn.get().Add(RedrawOf(this)); }

void SlotHand::OnDisable() { DataParam::actionBtn.get().Remove(RedrawOf(this)); }

void SlotHand::ActionFunc() {
  Display();
  Log::Debug("======shop slot {} redrawn", indexHand);
}

void SlotHand::SetData(const Data* record, const std::vector<std::shared_ptr<Sprite>>& sps) {
  // A null record marks a slot beyond the last hand: its container is hidden and the rest is left
  // as it was.
  if (container) container->GetGameObject()->SetActive(record != nullptr);
  if (!record) return;
  // LoadData writes the hand index as decimal text; std::stoi throws on text that does not start
  // with a number.
  indexHand = std::stoi(record->someText);
  if (icon && static_cast<size_t>(indexHand) < sps.size()) icon->sprite = sps[indexHand];
  Display();
}

void SlotHand::Display() {
  const DataController* data = DataController::Get();
  if (!data) return;
  const SaveData& record = data->saveData;
  // The badge sprites go by state: 0 in use, 1 owned, 2 not owned. A shorter list leaves the
  // current picture in place.
  auto badge = [&](size_t i) {
    if (lockLevel && i < spsUse.size()) lockLevel->sprite = spsUse[i];
  };
  if (Owned(record, indexHand)) {
    const bool inUse = indexHand == record.currentHand;
    badge(inUse ? 0 : 1);
    if (dtAnim && dtAnim->IsActiveAndEnabled()) dtAnim->Kill();
    if (text) {
      // The other branch hides this label, so a slot reused for an owned hand has to bring it
      // back.
      if (!text->IsActiveAndEnabled()) text->GetGameObject()->SetActive(true);
      text->SetTerm(inUse ? "Used" : "Use");
    }
  } else {
    badge(2);
    if (text) text->GetGameObject()->SetActive(false);
  }
}

void SlotHand::BtnSelectLevel() {
  BaseHooks::Call(BaseHooks::playButtonSound);
  DataController* data = DataController::Get();
  ERR_FAIL_IF(!data, "a shop slot was tapped with no player record");
  if (Owned(data->saveData, indexHand)) {
    data->saveData.currentHand = indexHand;
    // Fired after currentHand is written, because each listening slot reads it in Display; the
    // hand used before falls back to "Use".
    DataParam::actionBtn.get().Invoke();
    BaseHooks::Call(SelectHand::loadHand);
    return;
  }
  // The ad can end after the slot is destroyed, so the callback holds a Ref and tests it instead
  // of using a bare this.
  Ref<SlotHand> self(this);
  if (AppOpenAdManager* ads = AppOpenAdManager::Get()) {
    ads->ShowReward(
        [self] {
          if (self) self->BuyHand();
        },
        "ShopHand");
  }
  Log::Debug("======shop: a rewarded ad was asked for hand {}", indexHand);
}

void SlotHand::BuyHand() {
  DataController* data = DataController::Get();
  ERR_FAIL_IF(!data, "a hand was bought with no player record");
  SaveData& record = data->saveData;
  // The shop's length comes from maxHand and not from listHand, so the index is checked before it
  // is written to.
  ERR_FAIL_IF(indexHand < 0 || static_cast<size_t>(indexHand) >= record.listHand.size(),
              "hand {} is beyond the record's {} hands", indexHand, record.listHand.size());
  record.listHand[indexHand] = true;
  record.currentHand = indexHand;
  if (text) text->GetGameObject()->SetActive(true);
  DataParam::actionBtn.get().Invoke();
  BaseHooks::Call(SelectHand::loadHand);
}

void SlotHand::Reflect(TypeBuilder<SlotHand>& t) {
  t.Field("container", &SlotHand::container)
      .Field("lockLevel", &SlotHand::lockLevel)
      .Field("icon", &SlotHand::icon)
      .Field("text", &SlotHand::text)
      .Field("doneObj", &SlotHand::doneObj)
      .Field("currentObj", &SlotHand::currentObj)
      .Field("spsUse", &SlotHand::spsUse)
      .Field("dtAnim", &SlotHand::dtAnim)
      .Method("BtnSelectLevel", &SlotHand::BtnSelectLevel);
}

// ---- ManagerSlotHand -------------------------------------------------------------------------

void ManagerSlotHand::SetData(const std::vector<Data>& data, int startingIndex,
                              const std::vector<std::shared_ptr<Sprite>>& sps) {
  for (size_t i = 0; i < slotHandView.size(); ++i) {
    if (!slotHandView[i]) continue;
    const size_t index = static_cast<size_t>(startingIndex) + i;
    // With startingIndex 6, slot 2 shows entry 8; past the end it gets null and empties itself.
    // The slot reads the entry during the call and keeps no pointer, so the vector may be refilled
    // later.
    slotHandView[i]->SetData(index < data.size() ? &data[index] : nullptr, sps);
  }
}

void ManagerSlotHand::Reflect(TypeBuilder<ManagerSlotHand>& t) {
  t.Base<CellView>().Field("slotHandView", &ManagerSlotHand::slotHandView);
}

// ---- SelectHand ------------------------------------------------------------------------------

void SelectHand::OnEnable() {
  // The list is built on the first showing only; later showings keep the same entries.
  if (loaded_) return;
  loaded_ = true;
  selectHand = Ref<SelectHand>(this);
  ERR_FAIL_IF(!scroller, "the hand shop has no scroll list");
  // The source has to be set before LoadData, whose reload has the list ask this object for its
  // rows.
  scroller->SetDataSource(this);
  LoadData();
}

void SelectHand::LoadData() {
  const DataController* data = DataController::Get();
  // A missing player record or a negative maxHand gives an empty shop.
  const int count = data ? std::max(data->maxHand, 0) : 0;
  _data.clear();
  for (int i = 0; i < count; ++i) _data.push_back({std::to_string(i)});
  if (scroller) scroller->ReloadData();
}

void SelectHand::BtnBack() {
  BaseHooks::Call(BaseHooks::playButtonSound);
  BaseHooks::Call(loadHand);
  StartCoroutine(OffShop());
  Log::Debug("======shop closed");
}

Routine SelectHand::OffShop() {
  if (rect) Tweens::AnchorPosX(rect.Get(), cameraX * 0.5f, 0.5f);
  if (canvas) Tweens::Fade(canvas.Get(), 0, 0.5f);
  // As long as the slide and the fade, so the popup closes only once both have run.
  co_await WaitForSeconds{0.5f};
  PopupProperties::CloseMe();
}

int SelectHand::GetNumberOfCells(RecyclingScrollList& /*list*/) {
  const int per = std::max(numberOfCellsPerRow, 1);
  // Rounds up so a part-filled row still counts: 7 hands at 3 per row give (7 + 2) / 3 = 3 rows,
  // and no hands give 0.
  return (static_cast<int>(_data.size()) + per - 1) / per;
}

float SelectHand::GetCellViewSize(RecyclingScrollList& /*list*/, int /*dataIndex*/) { return sizeSlots; }

CellView* SelectHand::GetCellView(RecyclingScrollList& list, int dataIndex, int /*cellIndex*/) {
  auto* row = list.GetCellView<ManagerSlotHand>(cellViewTemplate);
  if (!row) return nullptr;
  // Row 2 at 3 per row starts at hand 6 and is named "Cell 6 to 8". The row may have shown other
  // hands before, so its name and slots are both set anew.
  const int first = dataIndex * numberOfCellsPerRow;
  row->GetGameObject()->SetName("Cell " + std::to_string(first) + " to " +
                                std::to_string(first + numberOfCellsPerRow - 1));
  row->SetData(_data, first, sps);
  return row;
}

void SelectHand::Reflect(TypeBuilder<SelectHand>& t) {
  t.Base<PopupProperties>()
      .Field("scroller", &SelectHand::scroller)
      .Field("cellViewTemplate", &SelectHand::cellViewTemplate)
      .Field("numberOfCellsPerRow", &SelectHand::numberOfCellsPerRow)
      .Field("sizeSlots", &SelectHand::sizeSlots)
      .Field("sps", &SelectHand::sps)
      .Field("canvas", &SelectHand::canvas)
      .Method("BtnBack", &SelectHand::BtnBack);
}

}  // namespace game
