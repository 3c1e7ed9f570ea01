// Rectangle layout: where anchors, pivot, anchored position, size delta and offsets put an
// element inside its parent, and the "stretch over the parent" layout popups use.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "support/test_support.h"

using namespace platform;

namespace {

class RectLayoutTest : public testing_support::EngineTest {
 protected:
  // A 400 x 300 parent centred on the world origin.
  RectLayoutTest() {
    parent = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Parent")->GetTransform());
    parent->SetSizeDelta({400, 300});
  }
  RectTransform* Child() {
    return static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>("Child", parent)->GetTransform());
  }
  static void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
  }
  RectTransform* parent = nullptr;
};

struct AnchorCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expectedWorld;  // parent spans (-200, -150) .. (200, 150)
};

TEST_F(RectLayoutTest, AnchorsPivotAndSizePlaceTheElement) {
  const AnchorCase cases[] = {
      {"centre point, centred pivot",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 20},
       {100, 50},
       {-40, -5, 100, 50}},
      {"top-right point, top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {60, 40}, {135, 105, 60, 40}},
      {"bottom-left point, bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {30, 30}, {-200, -150, 30, 30}},
      {"stretched across, pointed up and down",
       {0, 0.5f},
       {1, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {-20, 80},
       {-190, -40, 380, 80}},
      {"stretched both ways, grown by size delta",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {20, 10},
       {-210, -155, 420, 310}},
      {"stretched over the right half", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, -150, 200, 300}},
  };
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* child = Child();
    child->SetAnchorMin(c.anchorMin);
    child->SetAnchorMax(c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchoredPosition);
    ExpectRect(child->GetWorldRect(), c.expectedWorld);
  }
}

TEST_F(RectLayoutTest, OffsetsOfAStretchedElementInsetItFromTheParentEdges) {
  RectTransform* child = Child();
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  child->SetOffsetMin({10, 20});
  child->SetOffsetMax({-30, -40});
  ExpectRect(child->GetWorldRect(), {-190, -130, 360, 240});
  EXPECT_EQ(child->GetOffsetMin(), Vector2(10, 20));
  EXPECT_EQ(child->GetOffsetMax(), Vector2(-30, -40));
}

TEST_F(RectLayoutTest, StretchWithZeroOffsetsCoversTheParentWhateverTheEarlierLayout) {
  // An element left somewhere odd: small, off-centre, pivot at a corner, scaled.
  RectTransform* child = Child();
  child->SetPivot({0, 1});
  child->SetSizeDelta({50, 70});
  child->SetAnchoredPosition({120, -33});
  // The popup layout: scale, zero offsets, full-stretch anchors, centred pivot, origin.
  child->SetLocalScale({1.005f, 1.005f, 0});
  child->SetOffsetMin({0, 0});
  child->SetOffsetMax({0, 0});
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 1});
  child->SetPivot({0.5f, 0.5f});
  child->SetLocalPosition({0, 0, 0});

  EXPECT_EQ(child->GetSize(), Vector2(400, 300));
  EXPECT_EQ(child->GetSizeDelta(), Vector2(0, 0));
  EXPECT_EQ(child->GetAnchoredPosition(), Vector2(0, 0));
  ExpectRect(child->GetWorldRect(), {-201, -150.75f, 402, 301.5f});

  // It follows the parent when the parent is resized and laid out again.
  parent->SetSizeDelta({1000, 500});
  EXPECT_EQ(child->GetSize(), Vector2(1000, 500));
  ExpectRect(child->GetWorldRect(), {-502.5f, -251.25f, 1005, 502.5f});
}

TEST_F(RectLayoutTest, SettingTheLocalPositionMovesTheAnchoredPosition) {
  RectTransform* child = Child();
  child->SetAnchorMin({1, 0});
  child->SetAnchorMax({1, 0});
  child->SetLocalPosition({150, -100, 0});
  // The anchor sits at the parent's bottom-right corner, (200, -150).
  EXPECT_EQ(child->GetAnchoredPosition(), Vector2(-50, 50));
  parent->SetSizeDelta({600, 300});
  EXPECT_NEAR(child->GetLocalPosition().x, 250, 1e-4f);
}

}  // namespace
