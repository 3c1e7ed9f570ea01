// The shipped rigs give the game what it asks of them: the animations it plays by name, loops
// that close on the pose they open with, figures that stand on their origin, props whose look
// follows the "on" and "off" events the game switches on, and startled secondary figures that
// leave the view for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/png_file.h"
#include "platform/core/resources.h"
#include "platform/render/sprite.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_data.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Where a rig's origin sits: under its feet (characters and props stand on the floor there) or
// in the middle of the picture (effects shown over something).
enum class Origin { Feet, Centre };

struct RigNeeds {
  const char* path;
  Origin origin;
  /// Played with loop on by the game.
  std::vector<std::string> loops;
  /// Played once by the game; the figure holds the last pose.
  std::vector<std::string> once;
};

void PrintTo(const RigNeeds& rig, std::ostream* out) { *out << rig.path; }

const std::vector<RigNeeds>& Rigs() {
  static const std::vector<RigNeeds> rigs = {
      {"Skeletons/Kid/Kid", Origin::Feet, {"Normal_Loop", "Win", "Lose", "Lose2", "Lose3"}, {}},
      {"Skeletons/Grandpa/Grandpa", Origin::Feet, {"Normal_Loop", "Win", "Lose", "Lose2", "Lose3"}, {}},
      {"Skeletons/Bird/Bird", Origin::Feet, {"Normal_Loop", "action2"}, {"animation"}},
      {"Skeletons/Cat/Cat", Origin::Feet, {"Normal_Loop", "action2"}, {"animation"}},
      {"Skeletons/Lamp/Lamp", Origin::Feet, {"Normal_Loop"}, {}},
      {"Skeletons/Tv/Tv", Origin::Feet, {"Normal_Loop"}, {}},
      {"Skeletons/Smoke/Smoke", Origin::Feet, {"Normal_Loop"}, {}},
      {"Skeletons/HitStar/HitStar", Origin::Centre, {"Normal_Loop"}, {}},
  };
  return rigs;
}

const RigNeeds& FindRig(const std::string& path) {
  for (const RigNeeds& rig : Rigs()) {
    if (rig.path == path) return rig;
  }
  ADD_FAILURE() << "no rig " << path;
  return Rigs().front();
}

/// Everything a viewer could tell apart in one frame of a figure.
struct Pose {
  struct BoneFrame {
    Vector2 origin, xAxisTip, yAxisTip;
  };
  std::vector<BoneFrame> bones;
  std::vector<int> attachments;
  std::vector<Color> colors;
  std::vector<std::string> drawOrder;
};

/// The outline of what a sprite draws: the convex hull of its opaque pixels, as points of its
/// picture in 0..1 (u to the right, v down from the top). A part's canvas has margins, and a
/// turned canvas reaches much further than its art; the hull is what a viewer sees.
std::vector<Vector2> OpaqueHull(const Sprite& sprite) {
  PixelImage image;
  std::string error;
  EXPECT_TRUE(DecodeImage(sprite.bytes, image, &error)) << error;
  std::vector<Vector2> points;
  for (int y = 0; y < image.height; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width; ++x) {
      if (image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] < 128) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) continue;
    for (float px : {static_cast<float>(first), static_cast<float>(last + 1)}) {
      for (float py : {static_cast<float>(y), static_cast<float>(y + 1)}) {
        points.push_back({px / image.width, py / image.height});
      }
    }
  }
  if (points.size() < 3) return points;
  // Monotone chain.
  std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vector2> hull(points.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  return hull;
}

/// The lowest, leftmost, rightmost and highest points of the parts drawn, in skeleton space.
struct Bounds {
  float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
  float maxX = std::numeric_limits<float>::lowest(), maxY = std::numeric_limits<float>::lowest();
  bool IsEmpty() const { return minX > maxX; }
};

class RigTest : public testing_support::EngineTest, public ::testing::WithParamInterface<RigNeeds> {
 protected:
  void SetUp() override {
    std::string error;
    data_ = engine().GetResources().Load<SkeletonData>(GetParam().path, &error);
    ASSERT_TRUE(data_) << GetParam().path << ": " << error;
    skeleton_ = std::make_unique<Skeleton>(data_);
  }

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<SkeletonData>& dataPtr() const { return data_; }

  /// Poses the figure as `animation` looks at `time` seconds, starting from the setup pose as a
  /// figure that just switched to it would; null poses the setup pose itself.
  Skeleton& PoseAt(const Animation* animation, float time) {
    skeleton_->SetToSetupPose();
    if (animation) animation->Apply(*skeleton_, time);
    skeleton_->UpdateWorldTransform();
    return *skeleton_;
  }

  Pose Capture(const Animation* animation, float time) {
    const Skeleton& s = PoseAt(animation, time);
    Pose pose;
    for (const Bone& bone : s.GetBones()) {
      pose.bones.push_back({bone.GetWorldPosition(), bone.LocalToWorld({1, 0}), bone.LocalToWorld({0, 1})});
    }
    for (const Slot& slot : s.GetSlots()) {
      pose.attachments.push_back(slot.GetAttachmentIndex());
      pose.colors.push_back(slot.color);
    }
    for (const Slot* slot : s.GetDrawOrder()) pose.drawOrder.push_back(slot->GetName());
    return pose;
  }

  /// The box around the art of every part of `s` that can be seen (shown and not fully
  /// transparent).
  Bounds VisibleBounds(const Skeleton& s) {
    Bounds box;
    for (const Slot* slot : s.GetDrawOrder()) {
      const Attachment* part = slot->GetAttachment();
      if (!part || slot->color.a <= 0) continue;
      auto hull = hulls_.find(part->sprite.get());
      if (hull == hulls_.end()) hull = hulls_.emplace(part->sprite.get(), OpaqueHull(*part->sprite)).first;
      // Corners run bottom-left, bottom-right, top-right, top-left; v runs down from the top.
      const Vector2 topLeft = part->corners[3];
      const Vector2 across = part->corners[2] - part->corners[3];
      const Vector2 down = part->corners[0] - part->corners[3];
      for (const Vector2& uv : hull->second) {
        const Vector2 p = slot->GetBone().LocalToWorld(topLeft + across * uv.x + down * uv.y);
        box.minX = std::min(box.minX, p.x);
        box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxY = std::max(box.maxY, p.y);
      }
    }
    return box;
  }

  Bounds VisibleBounds(const Animation* animation, float time) { return VisibleBounds(PoseAt(animation, time)); }

  /// Times across `animation`, `steps` apart in equal parts, both ends included.
  static std::vector<float> Samples(const Animation& animation, int steps) {
    std::vector<float> times;
    for (int i = 0; i <= steps; ++i) times.push_back(animation.duration * static_cast<float>(i) / steps);
    return times;
  }

 private:
  std::shared_ptr<SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::map<const Sprite*, std::vector<Vector2>> hulls_;
};

constexpr float kTolerance = 1e-3f;

TEST_P(RigTest, CarriesEveryAnimationTheGamePlays) {
  for (const auto* names : {&GetParam().loops, &GetParam().once}) {
    for (const std::string& name : *names) {
      const Animation* animation = data().FindAnimation(name);
      ASSERT_TRUE(animation) << "missing animation '" << name << "'";
      EXPECT_GT(animation->duration, 0.1f) << name;
    }
  }
}

// A loop whose last frame differs from its first jerks every time it comes round.
TEST_P(RigTest, LoopsEndOnThePoseTheyStartWith) {
  for (const std::string& name : GetParam().loops) {
    const Animation* animation = data().FindAnimation(name);
    ASSERT_TRUE(animation) << name;
    const Pose first = Capture(animation, 0);
    const Pose last = Capture(animation, animation->duration);
    for (size_t i = 0; i < first.bones.size(); ++i) {
      const std::string& bone = data().bones[i].name;
      EXPECT_NEAR(first.bones[i].origin.x, last.bones[i].origin.x, kTolerance) << name << ", bone " << bone;
      EXPECT_NEAR(first.bones[i].origin.y, last.bones[i].origin.y, kTolerance) << name << ", bone " << bone;
      for (auto tip : {&Pose::BoneFrame::xAxisTip, &Pose::BoneFrame::yAxisTip}) {
        EXPECT_NEAR((first.bones[i].*tip).x, (last.bones[i].*tip).x, kTolerance) << name << ", bone " << bone;
        EXPECT_NEAR((first.bones[i].*tip).y, (last.bones[i].*tip).y, kTolerance) << name << ", bone " << bone;
      }
    }
    for (size_t i = 0; i < first.attachments.size(); ++i) {
      const std::string& slot = data().slots[i].name;
      EXPECT_EQ(first.attachments[i], last.attachments[i]) << name << ", slot " << slot;
      EXPECT_EQ(first.colors[i], last.colors[i]) << name << ", slot " << slot;
    }
    EXPECT_EQ(first.drawOrder, last.drawOrder) << name;
  }
}

// Characters and props are placed by the point they stand on; the hit burst by its middle.
TEST_P(RigTest, StandsOnItsOrigin) {
  const Bounds setup = VisibleBounds(nullptr, 0);
  ASSERT_FALSE(setup.IsEmpty());
  if (GetParam().origin == Origin::Centre) {
    EXPECT_NEAR((setup.minX + setup.maxX) / 2, 0, 0.05f);
    EXPECT_NEAR((setup.minY + setup.maxY) / 2, 0, 0.05f);
    return;
  }
  EXPECT_NEAR(setup.minY, 0, 0.03f) << "the lowest part should touch the ground at the origin";
  EXPECT_LT(setup.minX, 0);
  EXPECT_GT(setup.maxX, 0);
  // Nothing sinks through the floor while it moves, in any animation the game plays.
  for (const auto* names : {&GetParam().loops, &GetParam().once}) {
    for (const std::string& name : *names) {
      const Animation* animation = data().FindAnimation(name);
      ASSERT_TRUE(animation) << name;
      for (float t : Samples(*animation, 60)) {
        const Bounds box = VisibleBounds(animation, t);
        if (!box.IsEmpty()) {
          EXPECT_GT(box.minY, -0.03f) << name << " at " << t << " s";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedRigs, RigTest, ::testing::ValuesIn(Rigs()),
                         [](const ::testing::TestParamInfo<RigNeeds>& test) {
                           std::string path = test.param.path;
                           return path.substr(path.rfind('/') + 1);
                         });

// A prop the game switches by its idle loop's events, and the picture each state shows.
struct SwitchingProp {
  const char* path;
  const char* slot;
  /// Shown from an "on" event until the next "off".
  const char* whileOn;
  /// Shown from an "off" event until the next "on".
  const char* whileOff;
};

void PrintTo(const SwitchingProp& prop, std::ostream* out) { *out << prop.path; }

class SwitchingPropTest : public testing_support::EngineTest, public ::testing::WithParamInterface<SwitchingProp> {};

// The game hears "on" and "off" once a loop each and flips the prop's light, screen or tag; the
// rig's own picture must agree with what the game does at every moment in between.
TEST_P(SwitchingPropTest, EventsAlternateAndThePictureFollowsThem) {
  const SwitchingProp& prop = GetParam();
  std::string error;
  auto data = engine().GetResources().Load<SkeletonData>(prop.path, &error);
  ASSERT_TRUE(data) << error;
  const Animation* idle = data->FindAnimation("Normal_Loop");
  ASSERT_TRUE(idle);

  struct Switch {
    float time;
    bool on;
  };
  std::vector<Switch> switches;
  for (const EventKey& key : idle->events) {
    const std::string& name = data->events[static_cast<size_t>(key.event)].name;
    ASSERT_TRUE(name == "on" || name == "off") << "unexpected event '" << name << "'";
    EXPECT_GE(key.time, 0);
    EXPECT_LE(key.time, idle->duration);
    switches.push_back({key.time, name == "on"});
  }
  ASSERT_GE(switches.size(), 2u) << "the loop needs an \"on\" and an \"off\"";
  // Alternating all the way round the loop: each event differs from the one before it,
  // counting the last one of the loop as the one before the first.
  for (size_t i = 0; i < switches.size(); ++i) {
    const Switch& previous = switches[(i + switches.size() - 1) % switches.size()];
    EXPECT_NE(switches[i].on, previous.on) << "event " << i << " at " << switches[i].time << " s";
  }

  Skeleton skeleton(data);
  const Slot* slot = skeleton.FindSlot(prop.slot);
  ASSERT_TRUE(slot) << prop.slot;
  for (size_t i = 0; i < switches.size(); ++i) {
    const float from = switches[i].time;
    const float to = i + 1 < switches.size() ? switches[i + 1].time : switches[0].time + idle->duration;
    const char* expected = switches[i].on ? prop.whileOn : prop.whileOff;
    for (float t : {from + 0.01f, (from + to) / 2, to - 0.01f}) {
      const float loopTime = t > idle->duration ? t - idle->duration : t;
      skeleton.SetToSetupPose();
      idle->Apply(skeleton, loopTime);
      const Attachment* shown = slot->GetAttachment();
      ASSERT_TRUE(shown) << "nothing shown at " << loopTime << " s";
      EXPECT_EQ(shown->name, expected) << "at " << loopTime << " s";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedProps, SwitchingPropTest,
                         ::testing::Values(SwitchingProp{"Skeletons/Lamp/Lamp", "lamp", "on", "off"},
                                           // The screen goes dark exactly while a lamp on the
                                           // same events would be lit.
                                           SwitchingProp{"Skeletons/Tv/Tv", "set", "off", "on"},
                                           SwitchingProp{"Skeletons/Smoke/Smoke", "cloud", "goal", "hazard"}),
                         [](const ::testing::TestParamInfo<SwitchingProp>& test) {
                           std::string path = test.param.path;
                           return path.substr(path.rfind('/') + 1);
                         });

class StartledFigureTest : public RigTest {};

// Played once on a fire loss: whatever spot of the 7.2-unit-wide view the figure sat on, its
// last pose, which the figure then holds, is beyond the view's far edge.
TEST_P(StartledFigureTest, TheOneShotEndsOutOfViewAndHoldsThere) {
  const Animation* away = data().FindAnimation("animation");
  ASSERT_TRUE(away);
  constexpr float kViewWidth = 7.2f;
  const Bounds start = VisibleBounds(away, 0);
  ASSERT_FALSE(start.IsEmpty());
  EXPECT_LT(start.maxX, 1.5f) << "it should start where it sits";

  const Bounds end = VisibleBounds(away, away->duration);
  ASSERT_FALSE(end.IsEmpty());
  EXPECT_GT(end.minX, kViewWidth) << "still in view when the animation ends";

  // Played as the game plays it, the figure stays away long after the end.
  AnimationState state(dataPtr());
  ASSERT_TRUE(state.SetAnimation(0, "animation", false));
  for (int frame = 0; frame < 600; ++frame) state.Update(1.0f / 60);
  Skeleton& skeleton = PoseAt(nullptr, 0);
  state.Apply(skeleton);
  skeleton.UpdateWorldTransform();
  const Bounds held = VisibleBounds(skeleton);
  ASSERT_FALSE(held.IsEmpty());
  EXPECT_GT(held.minX, kViewWidth) << "back in view ten seconds on";
}

INSTANTIATE_TEST_SUITE_P(SecondaryFigures, StartledFigureTest,
                         ::testing::Values(FindRig("Skeletons/Bird/Bird"), FindRig("Skeletons/Cat/Cat")),
                         [](const ::testing::TestParamInfo<RigNeeds>& test) {
                           std::string path = test.param.path;
                           return path.substr(path.rfind('/') + 1);
                         });

}  // namespace
