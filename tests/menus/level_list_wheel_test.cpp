// The thousand-row level list under the mouse wheel: turns scroll it down and back up, the
// rows in view stay filled in order and are reused rather than made anew.
#include <gtest/gtest.h>

#include "data/data_controller.h"
#include "menus/menu_controller.h"
#include "menus/select_level.h"
#include "menus_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/input_state.h"
#include "platform/ui/scroll_rect.h"

using namespace game;

namespace {

class LevelListWheelTest : public MenusTest {
 protected:
  SelectLevel& OpenList(int levels) {
    Catalogue(levels);
    DataController::Get()->saveData.hightestLevel = 0;
    Load("Taptoplay");
    auto list = MenuController::instance.Get()->selectLevel.As<SelectLevel>();
    EXPECT_TRUE(list);
    list->OpenMe();
    Step(2);
    return *list;
  }
  /// Turns the wheel over the middle of the screen, then lets the glide land.
  void Turn(float notches) {
    engine().QueueInput(
        platform::InputEvent::PointerMove({platform::Screen::GetWidth() * 0.5f, platform::Screen::GetHeight() * 0.5f}));
    engine().QueueInput(platform::InputEvent::Wheel({0, notches}));
    Step(20);
  }
  /// Every live row shows its own three levels, and the rows follow each other.
  static void ExpectRowsInOrder(SelectLevel& list) {
    const auto views = list.scroller->GetActiveCellViews();
    ASSERT_FALSE(views.empty());
    for (size_t i = 0; i < views.size(); ++i) {
      auto* row = dynamic_cast<ManagerSlotLevel*>(views[i]);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->slotLevelView[0]->GetIndexLevel(), row->dataIndex * 3) << "row " << row->dataIndex;
      if (i > 0) {
        EXPECT_EQ(row->dataIndex, views[i - 1]->dataIndex + 1);
      }
    }
  }
};

TEST_F(LevelListWheelTest, TheWheelScrollsAThousandRowsAndRecyclesThemInOrder) {
  SelectLevel& list = OpenList(3000);
  ASSERT_EQ(list.GetNumberOfCells(*list.scroller), 1000);
  ASSERT_EQ(list.scroller->GetNormalizedPosition(), 1.0f);
  const size_t live = list.scroller->GetActiveCellViews().size();
  const int firstRow = list.scroller->GetActiveCellViews().front()->dataIndex;

  float previous = list.scroller->GetNormalizedPosition();
  for (int turn = 0; turn < 6; ++turn) {
    Turn(-5);  // toward the player: further down the list
    const float now = list.scroller->GetNormalizedPosition();
    EXPECT_LT(now, previous) << "turn " << turn;
    previous = now;
    EXPECT_LE(list.scroller->GetActiveCellViews().size(), live + 1) << "rows are reused, not made";
    ExpectRowsInOrder(list);
  }
  const int scrolledRow = list.scroller->GetActiveCellViews().front()->dataIndex;
  EXPECT_GT(scrolledRow, firstRow + 5) << "thirty notches pass several rows";

  // Back up: away from the player, and past the top it stops there.
  for (int turn = 0; turn < 8; ++turn) Turn(5);
  EXPECT_FLOAT_EQ(list.scroller->GetNormalizedPosition(), 1.0f);
  EXPECT_EQ(list.scroller->GetActiveCellViews().front()->dataIndex, firstRow);
  ExpectRowsInOrder(list);
}

}  // namespace
