/*
 * Fills a recycling list with numbered level slots and starts the level the player taps.
 * SelectLevel turns the level count into records and answers the list's questions about row count,
 * height and content. For a requested row it passes the whole record vector and a starting index
 * to ManagerSlotLevel, which gives one record or null to each SlotLevel. The slots compare their
 * index with saveData.hightestLevel to choose their look, and a tap writes saveData.currentLevel
 * before the loading coroutine starts. The data source has to be set before the first reload.
 */
#include "menus/select_level.h"

#include <algorithm>

#include "bases/base_hooks.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "menus/loading_panel.h"
#include "menus/menu_controller.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/render/sprite.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace game {

using namespace platform;

namespace {

// Falls back to 0 without a player record, which leaves the first level current and the rest
// locked.
int Highest() {
  const DataController* data = DataController::Get();
  return data ? data->saveData.hightestLevel : 0;
}

}  // namespace

// ---- SlotLevel -------------------------------------------------------------------------------

void SlotLevel::SetData(const Data* record, const std::vector<std::shared_ptr<Sprite>>& sps) {
  // Rows are recycled, so the background is switched both ways here: a slot left blank by a short
  // last row has to reappear when it gets a record again.
  if (container) container->GetGameObject()->SetActive(record != nullptr);
  if (!record) return;
  // std::stoi throws on text that is not a number, so records must hold a plain decimal index, as
  // LoadData writes them.
  indexLevel = std::stoi(record->someText);
  if (text) text->SetText(std::to_string(indexLevel + 1));
  const int highest = Highest();
  if (lockLevel) lockLevel->SetActive(indexLevel > highest);
  // With highest 5, level 5 takes sps[1], level 4 takes sps[2] and level 6 takes sps[0]. A sprite
  // list that is too short leaves the previous picture in place.
  const size_t look = indexLevel == highest ? 1 : (indexLevel < highest ? 2 : 0);
  if (container && look < sps.size()) container->sprite = sps[look];
}

void SlotLevel::BtnSelectLevel() {
  BaseHooks::Call(BaseHooks::playButtonSound);
  // The lock object's own active flag, set by the last SetData, decides whether the tap counts;
  // the click sound has already played by then.
  if (lockLevel && lockLevel->IsActiveSelf()) return;
  DataController* data = DataController::Get();
  ERR_FAIL_IF(!data, "a level slot was tapped with no player record");
  data->saveData.currentLevel = indexLevel;
  MenuController* menu = MenuController::instance.Get();
  ERR_FAIL_IF(!menu || !menu->loadingPanel, "a level slot was tapped with no menu loading panel");
  menu->loadingPanel->GetGameObject()->SetActive(true);
  menu->loadingPanel->GetTransform()->SetAsLastSibling();
  StartCoroutine(DataParam::WaitForLoading(1));
}

void SlotLevel::Reflect(TypeBuilder<SlotLevel>& t) {
  t.Field("container", &SlotLevel::container)
      .Field("icon", &SlotLevel::icon)
      .Field("text", &SlotLevel::text)
      .Field("lockLevel", &SlotLevel::lockLevel)
      .Field("doneObj", &SlotLevel::doneObj)
      .Field("currentObj", &SlotLevel::currentObj)
      .Method("BtnSelectLevel", &SlotLevel::BtnSelectLevel);
}

// ---- ManagerSlotLevel ------------------------------------------------------------------------

void ManagerSlotLevel::OnEnable() { currentLevel = Highest(); }

void ManagerSlotLevel::SetData(const std::vector<Data>& data, int startingIndex,
                               const std::vector<std::shared_ptr<Sprite>>& sps) {
  for (size_t i = 0; i < slotLevelView.size(); ++i) {
    if (!slotLevelView[i]) continue;
    // With ten records and startingIndex 9, slot 0 gets record 9, while slots 1 and 2 get null and
    // blank themselves.
    const size_t index = static_cast<size_t>(startingIndex) + i;
    slotLevelView[i]->SetData(index < data.size() ? &data[index] : nullptr, sps);
  }
}

void ManagerSlotLevel::Reflect(TypeBuilder<ManagerSlotLevel>& t) {
  t.Base<CellView>().Field("slotLevelView", &ManagerSlotLevel::slotLevelView);
}

// ---- SelectLevel -----------------------------------------------------------------------------

void SelectLevel::OnEnable() {
  // The list is built on the first enable only; later ones keep the records and the scroll
  // position.
  if (loaded_) return;
  loaded_ = true;
  selectLevel = Ref<SelectLevel>(this);
  ERR_FAIL_IF(!scroller, "the level list has no scroll list");
  scroller->SetDataSource(this);
  LoadData();
}

void SelectLevel::LoadData() {
  const DataController* data = DataController::Get();
  const int count = data ? std::max(data->maxLevel, 0) : 0;
  _data.clear();
  _data.reserve(static_cast<size_t>(count));
  // The index travels as text and is parsed back in SlotLevel::SetData; the number shown to the
  // player is one higher.
  for (int i = 0; i < count; ++i) _data.push_back({std::to_string(i)});
  if (!scroller) return;
  // Reload comes first, so that the scroll position is applied to the list made from the new
  // records.
  scroller->ReloadData();
  InitScroll();
}

// Position 1 is the start of the list and 0 its end, with values near either end snapped to it.
// For 100 levels, highest 5 gives 0.95 and becomes 1, 50 stays at 0.5, and 96 gives about 0.04 and
// becomes 0. A highest beyond maxLevel turns negative and also ends at 0.
float SelectLevel::ScrollPositionFor(int highest, int maxLevel) {
  if (maxLevel <= 0) return 1;
  float position = 1.0f - static_cast<float>(highest) / static_cast<float>(maxLevel);
  if (position >= 0.93f) {
    position = 1;
  } else if (position < 0.05f) {
    position = 0;
  }
  return position;
}

void SelectLevel::InitScroll() {
  const DataController* data = DataController::Get();
  if (!scroller || !data) return;
  scroller->SetNormalizedPosition(ScrollPositionFor(data->saveData.hightestLevel, data->maxLevel));
}

// Undoes what OffSelectLevel left behind, a shifted x and zero alpha, before the popup is
// activated.
void SelectLevel::OpenMe() {
  // A list slid out earlier comes back in place and fully visible.
  if (rect) rect->SetAnchoredPosition({0, rect->GetAnchoredPosition().y});
  if (canvas) canvas->alpha = 1;
  GetGameObject()->SetActive(true);
}

void SelectLevel::BtnBack() {
  BaseHooks::Call(BaseHooks::playButtonSound);
  StartCoroutine(OffSelectLevel());
}

// Slide and fade run together for half a second, and the wait has the same length, so the popup
// closes only once both have had their time. Change the three durations together.
Routine SelectLevel::OffSelectLevel() {
  if (rect) Tweens::AnchorPosX(rect.Get(), cameraX * 0.5f, 0.5f);
  if (canvas) Tweens::Fade(canvas.Get(), 0, 0.5f);
  co_await WaitForSeconds{0.5f};
  PopupProperties::CloseMe();
}

int SelectLevel::GetNumberOfCells(RecyclingScrollList& /*list*/) {
  const int per = std::max(numberOfCellsPerRow, 1);
  // Rounds up so that a partly filled last row still counts: 10 records at 3 per row give (10 + 2)
  // / 3 = 4. The lower bound of 1 on `per` prevents a division by zero.
  return (static_cast<int>(_data.size()) + per - 1) / per;
}

float SelectLevel::GetCellViewSize(RecyclingScrollList& /*list*/, int /*dataIndex*/) { return sizeSlots; }

CellView* SelectLevel::GetCellView(RecyclingScrollList& list, int dataIndex, int /*cellIndex*/) {
  auto* row = list.GetCellView<ManagerSlotLevel>(cellViewTemplate);
  if (!row) return nullptr;
  // dataIndex counts rows, not levels: row 2 at three per row starts at record 6 and is named
  // "Cell 6 to 8".
  const int first = dataIndex * numberOfCellsPerRow;
  const int last = first + numberOfCellsPerRow - 1;
  row->GetGameObject()->SetName("Cell " + std::to_string(first) + " to " + std::to_string(last));
  row->SetData(_data, first, sps);
  return row;
}

void SelectLevel::Reflect(TypeBuilder<SelectLevel>& t) {
  t.Base<PopupProperties>()
      .Field("scroller", &SelectLevel::scroller)
      .Field("cellViewTemplate", &SelectLevel::cellViewTemplate)
      .Field("numberOfCellsPerRow", &SelectLevel::numberOfCellsPerRow)
      .Field("sizeSlots", &SelectLevel::sizeSlots)
      .Field("sps", &SelectLevel::sps)
      .Field("canvas", &SelectLevel::canvas)
      .Method("BtnBack", &SelectLevel::BtnBack);
}

}  // namespace game
