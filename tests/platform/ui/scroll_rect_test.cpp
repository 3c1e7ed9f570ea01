// The scroll view: dragging moves the content with the finger on the enabled axes, elastic
// edges give and spring back, clamped ones hold, inertia glides and slows, and the
// normalised position reads and sets where the view is (1 at the top).
#include <gtest/gtest.h>

#include "platform/ui/mask.h"
#include "platform/ui/scroll_rect.h"
#include "ui_test_support.h"

using namespace platform;
using ui_test::UiTest;

namespace {

class ScrollRectTest : public UiTest {
 protected:
  // A 400 x 500 view at (100, 100) over content 2000 high, scrolled to the top.
  ScrollRectTest() {
    Canvas* canvas = MakeCanvas();
    Image* view = MakeImage("View", canvas->GetTransform(), {100, 100, 400, 500});
    view->GetGameObject()->AddComponent<Mask>();
    content = MakeRect("Content", view->GetTransform(), {0, 0, 0, 0});
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 2000});
    content->SetAnchoredPosition({0, 0});
    scroll = view->GetGameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->onValueChanged.Add([this](Vector2) { ++reports; });
    Frame();
  }
  float Y() const { return content->GetAnchoredPosition().y; }
  void Settle(float seconds = 2) { engine().StepSeconds(seconds); }

  RectTransform* content;
  ScrollRect* scroll;
  int reports = 0;
};

TEST_F(ScrollRectTest, DragMovesTheContentOnTheEnabledAxisOnly) {
  Press({300, 300});
  Move({300, 320});  // past the threshold: the drag starts from here
  Move({330, 500});
  EXPECT_FLOAT_EQ(Y(), 180);
  EXPECT_FLOAT_EQ(content->GetAnchoredPosition().x, 0);
  EXPECT_TRUE(scroll->IsDragging());
  Move({300, 420});
  EXPECT_FLOAT_EQ(Y(), 100);
  Release({300, 420});
  EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollRectTest, ElasticEdgeGivesLessThanTheFingerAndSpringsBack) {
  Press({300, 500});
  Move({300, 480});
  Move({300, 280});  // 200 down past the top
  EXPECT_LT(Y(), 0);
  EXPECT_GT(Y(), -200);
  const float pulled = Y();
  Move({300, 80});  // further still: less and less
  EXPECT_LT(Y(), pulled);
  EXPECT_GT(Y() - pulled, -200 / 2.0f);
  Release({300, 80});
  Settle(1);
  EXPECT_NEAR(Y(), 0, 0.5f);
  EXPECT_EQ(scroll->GetVelocity(), Vector2(0, 0));
}

TEST_F(ScrollRectTest, ClampedEdgesHold) {
  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag({300, 500}, {300, 200});
  EXPECT_FLOAT_EQ(Y(), 0);
  for (int i = 0; i < 4; ++i) Drag({300, 110}, {300, 590});  // 4 x 470 up is past the bottom
  EXPECT_FLOAT_EQ(Y(), 1500);                                // 2000 of content in a 500 view
  Settle();
  EXPECT_FLOAT_EQ(Y(), 1500);
}

TEST_F(ScrollRectTest, InertiaGlidesOnAndSlowsDown) {
  Press({300, 150});
  Move({300, 170});
  for (int i = 1; i <= 3; ++i) Move({300, 170.0f + 60.0f * static_cast<float>(i)});
  Release({300, 350});
  const float released = Y();
  EXPECT_GT(scroll->GetVelocity().y, 1000);
  std::vector<float> speeds;
  for (int i = 0; i < 20; ++i) {
    Frame();
    speeds.push_back(scroll->GetVelocity().y);
  }
  EXPECT_GT(Y(), released + 100);
  EXPECT_TRUE(std::is_sorted(speeds.rbegin(), speeds.rend()));  // never speeding up
  // One second of gliding keeps the deceleration rate's share of the speed.
  const float before = scroll->GetVelocity().y;
  engine().StepFrames(60);
  EXPECT_NEAR(scroll->GetVelocity().y / before, scroll->decelerationRate, 0.02f);
  Settle(10);
  EXPECT_EQ(scroll->GetVelocity(), Vector2(0, 0));
  EXPECT_LE(Y(), 1500.5f);

  // Without inertia the content stops where the finger left it.
  scroll->inertia = false;
  scroll->SetVerticalNormalizedPosition(1);
  Drag({300, 150}, {300, 350}, 3);
  const float stopped = Y();
  Settle(1);
  EXPECT_FLOAT_EQ(Y(), stopped);
}

TEST_F(ScrollRectTest, PressingStopsTheGlide) {
  Drag({300, 150}, {300, 350}, 3);
  ASSERT_GT(scroll->GetVelocity().y, 0);
  Press({300, 300});
  EXPECT_EQ(scroll->GetVelocity(), Vector2(0, 0));
  Release({300, 300});
}

TEST_F(ScrollRectTest, NormalisedPositionReadsAndSetsTheView) {
  const struct {
    float normalized;
    float y;
  } cases[] = {{1, 0}, {0, 1500}, {0.5f, 750}, {0.8f, 300}};
  for (const auto& c : cases) {
    scroll->SetVerticalNormalizedPosition(c.normalized);
    EXPECT_FLOAT_EQ(Y(), c.y) << c.normalized;
    content->SetAnchoredPosition({0, c.y});
    EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), c.normalized) << c.y;
  }
  // Content no larger than the view has nowhere to go and reads as its start.
  EXPECT_FLOAT_EQ(scroll->GetHorizontalNormalizedPosition(), 0);
  content->SetSizeDelta({0, 300});
  EXPECT_FLOAT_EQ(scroll->GetVerticalNormalizedPosition(), 1);
}

TEST_F(ScrollRectTest, ReportsMovementOnlyWhenTheContentMoves) {
  Frame();
  const int atRest = reports;
  Frame();
  EXPECT_EQ(reports, atRest);
  scroll->SetVerticalNormalizedPosition(0.5f);
  Frame();
  EXPECT_EQ(reports, atRest + 1);
  Frame();
  EXPECT_EQ(reports, atRest + 1);
}

}  // namespace
