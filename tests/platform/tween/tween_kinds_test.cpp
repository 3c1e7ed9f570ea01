// What each kind of tween drives: additive scales, punches and shakes that come back to rest,
// paths at an even speed, single axes, anchored positions, fades and plain values.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/tween/tween_path.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Drives tweens made through the Tweens calls by stepping the engine in 1/60 s frames, then reads
// the result from the transform, rectangle, canvas group or local variable they write to. Frame
// counts convert straight into progress: 30 frames are 0.5 s, so 15 frames are half of a 0.5 s
// tween. Values in mid-flight are mostly compared with a tolerance, while many end values must
// match exactly. The TweenPathTest cases need no engine and evaluate path geometry directly.
constexpr float kFrame = 1.0f / 60.0f;

// The tolerance bounds the error on each axis, not the distance. EXPECT rather than ASSERT lets
// one call report several wrong components.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The test framework builds a new fixture for each test, so no scale or position leaks between
// them. Initialisers run in declaration order: box must stay above t, and panel above rect.
class TweenKindsTest : public testing_support::EngineTest {
 protected:
  void Frames(int n) { engine().StepFrames(n, kFrame); }

  GameObject* box = GameObject::Create("box");
  Transform* t = box->GetTransform();
  GameObject* panel = GameObject::CreateWith<RectTransform>("panel");
  // The downcast holds only because panel was created with a RectTransform; an object from plain
  // Create would make it undefined behaviour.
  RectTransform* rect = static_cast<RectTransform*>(panel->GetTransform());
};

// ---- additive scale --------------------------------------------------------------------

TEST_F(TweenKindsTest, AnOpeningAndAClosingScaleThatOverlapCancel) {
  t->SetLocalScale({0, 0, 0});
  Tweens::BlendableScaleBy(t, {1, 1, 0}, 0.25f);
  Frames(6);  // 0.1 s into the opening
  const float opened = t->GetLocalScale().x;
  // 0.1 s of 0.25 is a fraction of 0.4, which the default OutQuad turns into 1 - 0.6 * 0.6 = 0.64,
  // well above the bound.
  EXPECT_GT(opened, 0.3f);
  Tweens::BlendableScaleBy(t, {-1, -1, 0}, 0.25f);
  // Half a second outlasts both the 0.15 s left of the opening and the 0.25 s of the closing.
  Frames(30);
  ExpectNear(t->GetLocalScale(), {0, 0, 0}, 1e-5f);
}

TEST_F(TweenKindsTest, OverlappingScalesAddUpAndKeepOtherChanges) {
  t->SetLocalScale({1, 1, 1});
  Tweens::BlendableScaleBy(t, {1, 1, 0}, 0.5f).SetEase(Ease::Linear);
  Tweens::BlendableScaleBy(t, {0.5f, 0, 0}, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  // Halfway, x is 1 + 0.5 * 1 + 0.5 * 0.5 = 1.75, while y gets a share from the first tween only:
  // 1.5.
  ExpectNear(t->GetLocalScale(), {1.75f, 1.5f, 1});
  // A direct change meanwhile is kept: the tweens only add their shares on top of it.
  t->SetLocalScale(t->GetLocalScale() + Vector3(0, 0, 2));
  Frames(15);
  // The full shares give x = 1 + 1 + 0.5 and y = 1 + 1; z is the direct change alone, 1 + 2.
  ExpectNear(t->GetLocalScale(), {2.5f, 2, 3}, 1e-5f);
}

TEST_F(TweenKindsTest, KillingAnAdditiveScaleKeepsWhatItAdded) {
  t->SetLocalScale({0, 0, 0});
  Tween open = Tweens::BlendableScaleBy(t, {1, 1, 0}, 0.5f).SetEase(Ease::Linear);
  Frames(15);
  // Killed at half time: the 0.5 added so far is neither taken back nor completed to 1.
  open.Kill();
  Frames(30);
  ExpectNear(t->GetLocalScale(), {0.5f, 0.5f, 0});
}

// ---- punch and shake -------------------------------------------------------------------

TEST_F(TweenKindsTest, PunchSwingsBothWaysAndEndsOnTheStartScale) {
  t->SetLocalScale({1, 1, 1});
  int completions = 0;
  Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f, 10, 1).OnComplete([&] { ++completions; });
  float highest = 1;
  float lowest = 1;
  // The tween lasts 30 frames; the last one is stepped separately below to check the exact return.
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    highest = std::max(highest, t->GetLocalScale().x);
    lowest = std::min(lowest, t->GetLocalScale().x);
  }
  EXPECT_GT(highest, 1.15f);
  // The ceiling is the start plus the whole punch, 1 + 0.2.
  EXPECT_LE(highest, 1.2f + 1e-5f);
  EXPECT_LT(lowest, 0.9f);  // full elasticity swings past the start
  Frames(1);
  // Exact equality matters here: a small remainder would add up over repeated punches.
  EXPECT_EQ(t->GetLocalScale(), Vector3(1, 1, 1));
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenKindsTest, PunchWithoutElasticityStaysOnOneSide) {
  t->SetLocalScale({2, 2, 2});
  Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 1, 6, 0);
  // The lower bound is checked on each frame, since a dip below the start could come and go
  // between two sparse checks.
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    EXPECT_GE(t->GetLocalScale().x, 2 - 1e-5f);
  }
  EXPECT_EQ(t->GetLocalScale(), Vector3(2, 2, 2));
}

TEST_F(TweenKindsTest, PunchWithoutVibratoIsOnePulse) {
  t->SetLocalScale({1, 1, 1});
  // With a linear ease the pulse is symmetric: it peaks at 1 + 0.25 after 30 frames, and frame 45
  // mirrors frame 15.
  Tweens::PunchScale(t, {0.25f, 0.25f, 0.25f}, 1, 0, 0).SetEase(Ease::Linear);
  Frames(15);
  const float rising = t->GetLocalScale().x;
  Frames(15);
  EXPECT_NEAR(t->GetLocalScale().x, 1.25f, 1e-4f);
  Frames(15);
  EXPECT_NEAR(t->GetLocalScale().x, rising, 1e-4f);
  Frames(15);
  EXPECT_EQ(t->GetLocalScale().x, 1);
}

// Shakes the rectangle about its position on entry and returns where it stood after each frame.
// The shake lasts 0.5 s, so callers passing 30 frames get it to the end and may start another from
// rest. The engine is a parameter because a free function has no fixture to ask.
std::vector<Vector2> RecordShake(RectTransform* rect, int frames, Engine& engine, bool snapping) {
  std::vector<Vector2> trail;
  Tweens::ShakeAnchorPos(rect, 0.5f, 10, 10, 40, snapping, true).SetEase(Ease::OutBack);
  for (int i = 0; i < frames; ++i) {
    engine.StepFrames(1, kFrame);
    trail.push_back(rect->GetAnchoredPosition());
  }
  return trail;
}

TEST_F(TweenKindsTest, ShakeMovesAboutTheStartAndComesBackToIt) {
  rect->SetAnchoredPosition({10, 20});
  const std::vector<Vector2> trail = RecordShake(rect, 30, engine(), false);
  float farthest = 0;
  // Distance is measured from the resting point (10, 20), not from the origin.
  for (const Vector2& p : trail) farthest = std::max(farthest, glm::length(p - Vector2(10, 20)));
  EXPECT_GT(farthest, 3);
  EXPECT_LT(farthest, 10 * 1.2f);  // an overshooting ease swings a little past a jolt, no more
  EXPECT_EQ(trail.back(), Vector2(10, 20));
}

TEST_F(TweenKindsTest, ShakeReplaysWithTheSameSeedAndSnapsWhenAsked) {
  rect->SetAnchoredPosition({0, 0});
  Random::Seed(7);
  const std::vector<Vector2> first = RecordShake(rect, 30, engine(), true);
  // The same seed is not enough alone: the first shake must also have ended back at (0, 0), so
  // that both recordings start from the same place.
  Random::Seed(7);
  const std::vector<Vector2> second = RecordShake(rect, 30, engine(), true);
  EXPECT_EQ(first, second);
  for (const Vector2& p : first) {
    // Equal to its own rounding means a whole number.
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.y, std::round(p.y));
  }
  Random::Seed(8);
  // Without this, a shake that ignored the random generator would still pass the equality check
  // above.
  EXPECT_NE(RecordShake(rect, 30, engine(), true), first);
}

// ---- paths -----------------------------------------------------------------------------

TEST_F(TweenKindsTest, APathTweenMovesAtAnEvenSpeedAndLoopsFromTheFirstPoint) {
  // Points 2 and 3 units apart: length 5, 0.3 s per unit.
  const std::vector<Vector3> points{{0, 0, 0}, {2, 0, 0}, {2, 3, 0}};
  // A path begins at the object's position, so standing on the first point keeps the lead-in leg
  // at zero length and the total at 5.
  t->SetPosition(points[0]);
  Tween tween = Tweens::Path(t, points, 1.5f, PathType::Linear, PathMode::Full3D, 10)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1)
                    .SetId("handTT");
  // Frames are counted from the previous sample, not from the start of the tween, so the order of
  // the samples matters.
  struct Sample {
    int frames;
    Vector3 expected;
  };
  const Sample samples[] = {
      {30, {5.0f / 3, 0, 0}},  // 0.5 s: a third of the 5 units
      {30, {2, 4.0f / 3, 0}},  // 1.0 s: two thirds, on the second leg
      {30, {0, 0, 0}},         // 1.5 s: the loop restarts at the first point
      {15, {5.0f / 6, 0, 0}},  // 1.75 s: a sixth into the second loop
  };
  for (const Sample& s : samples) {
    Frames(s.frames);
    ExpectNear(t->GetPosition(), s.expected, 1e-3f);
  }
  EXPECT_TRUE(Tweens::IsTweening("handTT"));
  // The duration reported is that of one pass, even with endless loops.
  EXPECT_EQ(tween.GetDuration(), 1.5f);
}

TEST_F(TweenKindsTest, ASinglePointPathHoldsTheObjectThere) {
  t->SetPosition({4, 5, 0});
  // The path has zero length, so progress along it cannot come from a plain division by the
  // length. Fifty frames also cross a loop boundary at frame 30.
  Tweens::Path(t, {{4, 5, 0}}, 0.5f).SetLoops(-1).SetId("handTT");
  Frames(50);
  EXPECT_EQ(t->GetPosition(), Vector3(4, 5, 0));
  EXPECT_TRUE(Tweens::IsTweening("handTT"));
  // An endless tween does not finish by itself; the kill returns how many it stopped.
  EXPECT_EQ(Tweens::KillById("handTT"), 1);
}

TEST_F(TweenKindsTest, APathStartsWhereTheObjectIsAndPlaneModeKeepsDepth) {
  t->SetPosition({-2, 0, 5});
  Tweens::Path(t, {{0, 0, 0}, {0, 4, 0}}, 1.2f, PathType::Linear, PathMode::Plane2D).SetEase(Ease::Linear);
  Frames(18);  // 0.3 s of 1.2: a quarter of the 6-unit path
  // A quarter of 6 units is 1.5, still on the 2-unit leg from the object to the first point: -2 +
  // 1.5 = -0.5. Depth stays 5 although the waypoints have 0.
  ExpectNear(t->GetPosition(), {-0.5f, 0, 5}, 1e-3f);
  Frames(54);
  EXPECT_EQ(t->GetPosition(), Vector3(0, 4, 5));
}

TEST(TweenPathTest, ACurvePassesThroughEveryPointAndIsNoShorterThanTheLine) {
  const std::vector<Vector3> points{{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {5, 3, 1}};
  const TweenPath line(points, PathType::Linear);
  const TweenPath curve(points, PathType::CatmullRom, 10);
  // The last leg is (3, 0, 1), hence the root of 9 + 1.
  EXPECT_FLOAT_EQ(line.GetLength(), 2 + 3 + std::sqrt(10.0f));
  EXPECT_GE(curve.GetLength(), line.GetLength());
  for (const Vector3& p : points) {
    float nearest = 1e9f;
    // On a curve a little over 8 units long, 2000 steps put samples about 0.004 apart, fine enough
    // for the 0.01 limit.
    for (int i = 0; i <= 2000; ++i) nearest = std::min(nearest, glm::length(curve.Evaluate(i / 2000.0f) - p));
    EXPECT_LT(nearest, 0.01f) << p.x << "," << p.y;
  }
  EXPECT_EQ(curve.Evaluate(0), points.front());
  ExpectNear(curve.Evaluate(1), points.back(), 1e-5f);
  // Even speed: equal steps of the fraction cover about equal lengths of the curve.
  float shortest = 1e9f;
  float longest = 0;
  for (int i = 0; i < 50; ++i) {
    const float step = glm::length(curve.Evaluate((i + 1) / 50.0f) - curve.Evaluate(i / 50.0f));
    shortest = std::min(shortest, step);
    longest = std::max(longest, step);
  }
  // The steps are straight chords, which come out slightly shorter across a bend, so the ratio is
  // near 1 rather than equal to it.
  EXPECT_LT(longest / shortest, 1.1f);
}

TEST(TweenPathTest, RepeatedPointsAddNoLength) {
  const TweenPath path({{1, 1, 0}, {1, 1, 0}, {4, 5, 0}, {4, 5, 0}}, PathType::Linear);
  EXPECT_FLOAT_EQ(path.GetLength(), 5);
  // The one real leg is a 3-4-5 triangle, so half its length is its midpoint, (1 + 1.5, 1 + 2).
  ExpectNear(path.Evaluate(0.5f), {2.5f, 3, 0});
  EXPECT_EQ(TweenPath({{3, 2, 1}}, PathType::CatmullRom).Evaluate(0.7f), Vector3(3, 2, 1));
}

// ---- axes, rectangles, groups, values --------------------------------------------------

TEST_F(TweenKindsTest, SingleAxisTweensLeaveTheOtherAxesFree) {
  t->SetPosition({1, 2, 3});
  Tweens::MoveY(t, 8, 0.5f);
  // The shorter tween ends at frame 15 while the other runs on. If either wrote the whole
  // position, it would overwrite the other's axis.
  Tweens::MoveX(t, -1, 0.25f);
  Frames(30);
  EXPECT_EQ(t->GetPosition(), Vector3(-1, 8, 3));
}

TEST_F(TweenKindsTest, AnchoredMovesSnapWhenAsked) {
  rect->SetAnchoredPosition({0, 7});
  Tweens::AnchorPosX(rect, 480, 0.5f, true).SetEase(Ease::OutBack);
  bool passedTheEnd = false;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    const Vector2 p = rect->GetAnchoredPosition();
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_EQ(p.y, 7);
    // The overshoot happens in mid-run, so the flag remembers it; by the last frame the value is
    // back on 480.
    passedTheEnd = passedTheEnd || p.x > 480;
  }
  EXPECT_TRUE(passedTheEnd);
  EXPECT_EQ(rect->GetAnchoredPosition(), Vector2(480, 7));
  // No snapping is requested here, so the fractional end is kept as given.
  Tweens::AnchorPos(rect, {1.5f, -2.25f}, 0.1f);
  Frames(6);
  EXPECT_EQ(rect->GetAnchoredPosition(), Vector2(1.5f, -2.25f));
}

TEST_F(TweenKindsTest, FadeDrivesTheGroupAlphaWithTheDefaultEase) {
  auto* group = panel->AddComponent<CanvasGroup>();
  Tweens::Fade(group, 0, 0.5f);
  Frames(15);
  EXPECT_NEAR(group->alpha, 0.25f, 1e-4f);  // OutQuad is three quarters done halfway
  Frames(15);
  EXPECT_EQ(group->alpha, 0);
}

TEST_F(TweenKindsTest, ScaleRotateAndLocalMove) {
  GameObject* child = GameObject::Create("child", t);
  t->SetPosition({10, 0, 0});
  Tweens::Scale(child->GetTransform(), 0.5f, 0.5f).SetEase(Ease::OutBounce);
  Tweens::LocalMove(child->GetTransform(), {1, 1, 0}, 0.5f);
  // The parent turns and stands away from the origin, yet the child's local scale and position
  // must still land exactly on their ends.
  Tweens::Rotate(t, 90, 0.5f);
  Frames(30);
  EXPECT_EQ(child->GetTransform()->GetLocalScale(), Vector3(0.5f));
  EXPECT_EQ(child->GetTransform()->GetLocalPosition(), Vector3(1, 1, 0));
  EXPECT_NEAR(t->GetAngle(), 90, 1e-3f);
}

TEST_F(TweenKindsTest, PlainValuesOfEveryKind) {
  float number = 2;
  Vector3 vector{0, 0, 0};
  Color colour{0, 0, 0, 1};
  // The lambdas hold references to the locals above, which must therefore outlive the tweens;
  // these finish within the 60 frames stepped.
  Tweens::To<float>([&] { return number; }, [&](float v) { number = v; }, 4.0f, 1).SetEase(Ease::Linear);
  Tweens::To<Vector3>([&] { return vector; }, [&](const Vector3& v) { vector = v; }, Vector3(2, 4, 6), 1)
      .SetEase(Ease::Linear);
  Tweens::To<Color>([&] { return colour; }, [&](const Color& c) { colour = c; }, Color(1, 1, 1, 0), 1)
      .SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(number, 3, 1e-4f);
  ExpectNear(vector, {1, 2, 3});
  EXPECT_NEAR(colour.g, 0.5f, 1e-4f);
  EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
  Frames(30);
  EXPECT_EQ(number, 4);
  EXPECT_EQ(colour, Color(1, 1, 1, 0));
}

TEST_F(TweenKindsTest, ANullObjectGivesAnEmptyHandleAndAnError) {
  // The capture has to exist before the calls whose messages it checks.
  LogCapture log;
  Tween tween = Tweens::Move(nullptr, {1, 1, 1}, 1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(log.Contains("Tweens::Move"));
  // Chained setters must accept an empty handle, or a failed creation would crash in the middle of
  // the expression.
  EXPECT_FALSE(Tweens::Fade(nullptr, 1, 1).SetId("x").IsActive());
  EXPECT_FALSE(Tweens::Path(t, {}, 1).IsActive());
  EXPECT_TRUE(log.Contains("no waypoints"));
  // A missing getter is enough to refuse the tween, even with a valid setter.
  EXPECT_FALSE(Tweens::To<float>(
                   nullptr, [](float) {}, 1.0f, 1)
                   .IsActive());
}

}  // namespace
