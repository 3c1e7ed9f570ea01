// The mouse wheel: a turn goes to the scroll view under the pointer (through children that do
// not scroll) and to no other, glides the content a step per notch, stops at the edges, gives
// way to a finger, and turns a sideways list with a plain wheel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/event_system.h"
#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "ui_test_support.h"

using namespace platform;
using ui_test::UiTest;

namespace {

/// Records the wheel turns it receives.
class WheelLog : public Component, public IScrollHandler {
 public:
  std::vector<Vector2> turns;
  void OnScroll(PointerEventData& e) override { turns.push_back(e.scrollDelta); }
};

class ScrollWheelTest : public UiTest {
 protected:
  // Two 400 x 500 views side by side, each over content 2000 high scrolled to the top; the
  // left one holds a button-like child covering its middle.
  ScrollWheelTest() {
    Canvas* canvas = MakeCanvas();
    left = MakeView("Left", canvas, {100, 100, 400, 500});
    right = MakeView("Right", canvas, {600, 100, 400, 500});
    child = MakeImage("Row", left->content.Get(), {50, 0, 300, 200});
    child->GetRectTransform()->SetAnchorMin({0, 1});
    child->GetRectTransform()->SetAnchorMax({0, 1});
    child->GetRectTransform()->SetPivot({0, 1});
    child->GetRectTransform()->SetAnchoredPosition({50, -150});
    child->GetGameObject()->AddComponent<ui_test::PointerLog>();
    Frame();
  }
  ScrollRect* MakeView(const std::string& name, Canvas* canvas, Rect r) {
    Image* view = MakeImage(name, canvas->GetTransform(), r);
    view->GetGameObject()->AddComponent<Mask>();
    RectTransform* content = MakeRect(name + "Content", view->GetTransform(), {0, 0, 0, 0});
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 2000});
    content->SetAnchoredPosition({0, 0});
    auto* scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    return scroll;
  }
  /// Moves the pointer to `at` and turns the wheel there.
  void Wheel(Vector2 at, Vector2 notches) {
    engine().QueueInput(InputEvent::PointerMove(at));
    engine().QueueInput(InputEvent::Wheel(notches));
    Frame();
  }
  static float Y(ScrollRect* s) { return s->content->GetAnchoredPosition().y; }
  void Settle() { engine().StepSeconds(1); }

  ScrollRect* left;
  ScrollRect* right;
  Image* child;
};

TEST_F(ScrollWheelTest, TheTurnReachesTheViewUnderThePointerOnly) {
  // Over the left view's row: the row does not scroll, so its view takes the turn.
  Wheel({300, 400}, {0, -2});
  Settle();
  EXPECT_NEAR(Y(left), 2 * left->scrollSensitivity, 0.01f) << "two notches toward the player scroll down";
  EXPECT_NEAR(Y(right), 0, 0.01f);

  Wheel({800, 300}, {0, -1});
  Settle();
  EXPECT_NEAR(Y(right), right->scrollSensitivity, 0.01f);
  EXPECT_NEAR(Y(left), 2 * left->scrollSensitivity, 0.01f) << "the left view stayed";

  // Between the views nothing scrolls.
  Wheel({550, 300}, {0, -3});
  Settle();
  EXPECT_NEAR(Y(right), right->scrollSensitivity, 0.01f);
  EXPECT_NEAR(Y(left), 2 * left->scrollSensitivity, 0.01f);

  // Turning away from the player goes back up.
  Wheel({300, 300}, {0, 1});
  Settle();
  EXPECT_NEAR(Y(left), left->scrollSensitivity, 0.01f);
}

TEST_F(ScrollWheelTest, TheNearestScrollHandlerUpTheTreeTakesTheTurnAndOnlyIt) {
  auto* log = child->GetGameObject()->AddComponent<WheelLog>();
  Wheel({300, 400}, {0.5f, -1});
  Settle();
  ASSERT_EQ(log->turns.size(), 1u);
  EXPECT_EQ(log->turns[0], Vector2(0.5f, -1));
  EXPECT_NEAR(Y(left), 0, 0.01f) << "the row handled it; its view did not hear it";
  // A press held on the other view does not take the wheel: it still goes under the pointer.
  Press({800, 300});
  Wheel({300, 150}, {0, -1});
  Settle();
  EXPECT_EQ(log->turns.size(), 1u);
  EXPECT_NEAR(Y(left), left->scrollSensitivity, 0.01f);
  Release({300, 150});
  // An empty turn (a trackpad's zero event) is not sent.
  Wheel({300, 400}, {0, 0});
  EXPECT_EQ(log->turns.size(), 1u);
}

TEST_F(ScrollWheelTest, AStepGlidesOverAFewFramesAndTurnsAddUp) {
  const float step = left->scrollSensitivity;
  Wheel({300, 300}, {0, -1});
  const float first = Y(left);
  EXPECT_GT(first, 0);
  EXPECT_LT(first, step) << "the step is not one jump";
  Frame();
  EXPECT_GT(Y(left), first);
  Wheel({300, 300}, {0, -2});  // turned again mid-glide: the rest adds on
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(Y(left), 3 * step, 0.01f);
  EXPECT_EQ(left->GetPendingScroll(), Vector2(0, 0));
}

TEST_F(ScrollWheelTest, TheWheelStopsAtTheEdgesWhateverTheMovementType) {
  for (auto type : {ScrollRect::MovementType::Elastic, ScrollRect::MovementType::Clamped}) {
    left->movementType = type;
    left->content->SetAnchoredPosition({0, 0});
    Frame();
    Wheel({300, 300}, {0, 5});  // up at the top
    Settle();
    EXPECT_NEAR(Y(left), 0, 0.01f);
    Wheel({300, 300}, {0, -100});  // far past the bottom
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_LE(Y(left), 1500);
    Settle();
    EXPECT_NEAR(Y(left), 1500, 0.01f) << "2000 of content in a 500 view";
    EXPECT_EQ(left->GetPendingScroll(), Vector2(0, 0));
  }
}

TEST_F(ScrollWheelTest, AFingerOnTheViewStopsTheGlideAndAnOffViewIgnoresTheWheel) {
  Wheel({300, 300}, {0, -10});
  const float moving = Y(left);
  Press({300, 300});
  Settle();
  EXPECT_NEAR(Y(left), moving, 0.01f) << "the press caught the list";
  Release({300, 300});

  left->SetEnabled(false);
  Wheel({300, 300}, {0, -3});
  Settle();
  EXPECT_NEAR(Y(left), moving, 0.01f);
}

TEST_F(ScrollWheelTest, APlainWheelTurnsASidewaysList) {
  left->horizontal = true;
  left->vertical = false;
  left->content->SetAnchorMin({0, 0});
  left->content->SetAnchorMax({0, 1});
  left->content->SetPivot({0, 0.5f});
  left->content->SetSizeDelta({3000, 0});
  left->content->SetAnchoredPosition({0, 0});
  Frame();
  Wheel({300, 300}, {0, -2});  // toward the player: further along, so the content goes left
  Settle();
  EXPECT_NEAR(left->content->GetAnchoredPosition().x, -2 * left->scrollSensitivity, 0.01f);
  EXPECT_NEAR(left->content->GetAnchoredPosition().y, 0, 0.01f);
  Wheel({300, 300}, {1, 0});  // a tilt to the right shows more on the right
  Settle();
  EXPECT_NEAR(left->content->GetAnchoredPosition().x, -3 * left->scrollSensitivity, 0.01f);
}

TEST_F(ScrollWheelTest, TheFrameInputKeepsTheTurnForScriptsAndGameCode) {
  engine().QueueInput(InputEvent::PointerMove({300, 300}));
  engine().QueueInput(InputEvent::Wheel({0, -1}));
  engine().QueueInput(InputEvent::Wheel({0, -0.5f}));
  Frame();
  EXPECT_EQ(engine().GetInput().scrollDelta, Vector2(0, -1.5f));
  Frame();
  EXPECT_EQ(engine().GetInput().scrollDelta, Vector2(0, 0)) << "cleared at the next frame";
}

}  // namespace
