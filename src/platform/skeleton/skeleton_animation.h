#pragma once
// Draws an animated figure: a skeleton from a SkeletonData resource, played by an
// AnimationState that advances in scaled game time every frame, its attachments drawn in draw
// order as textured quads tinted by their slot colours.

#include "platform/core/reflect.h"
#include "platform/math/math.h"
#include "platform/render/renderer.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class SkeletonData;

class SkeletonAnimation : public Renderer {
 public:
  SkeletonAnimation();
  ~SkeletonAnimation() override;

  /// The rig; data names it by resource path ("Skeletons/Sample/Sample"). Read when the
  /// component wakes; later changes go through SetSkeletonData.
  std::shared_ptr<SkeletonData> skeletonData;
  /// Played on track 0 when the skeleton is built; empty starts in the setup pose.
  std::string animationName;
  bool loop = true;
  /// Multiplies game time for this figure; not below 0.
  float timeScale = 1;
  /// Mirror the figure about its origin; read every frame.
  bool flipX = false;
  bool flipY = false;
  /// Crossfade seconds between animations, handed to the animation state when it is built.
  float defaultMix = 0;

  /// Replaces the rig (null empties the figure), restarts `animationName` and poses it at once.
  void SetSkeletonData(std::shared_ptr<SkeletonData> data);
  /// The state that plays this figure's animations; owned by this component.
  AnimationState& GetAnimationState() { return state_; }
  const AnimationState& GetAnimationState() const { return state_; }
  /// The posed skeleton; empty until data is set. Owned by this component and replaced by
  /// SetSkeletonData, so hold bones by name rather than by reference across that call.
  Skeleton& GetSkeleton() { return *skeleton_; }
  const Skeleton& GetSkeleton() const { return *skeleton_; }
  /// Where bone `boneName` is in the scene (world units), for attaching things; this object's
  /// position, with a logged error, when the bone does not exist.
  Vector3 GetBoneWorldPosition(const std::string& boneName) const;
  /// A point from skeleton space to the scene.
  Vector3 SkeletonToWorld(Vector2 point) const;

  /// Builds the skeleton from `skeletonData` and starts `animationName`.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Advances the animations by this frame's scaled time (events fire here) and poses.
  void Update() override;
  /// Poses again when a script changed the animations after this figure's Update.
  void LateUpdate() override;
  void Draw(DrawList& list, const Camera& camera) const override;

  static void Reflect(TypeBuilder<SkeletonAnimation>& t);

 private:
  void Build();
  void Pose();

  std::unique_ptr<Skeleton> skeleton_;
  AnimationState state_;
  std::uint64_t posedVersion_ = 0;
};

}  // namespace platform
