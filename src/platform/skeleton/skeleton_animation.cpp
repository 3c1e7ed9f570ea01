/*
 * Each frame the component moves its animation state forward, writes the result into its skeleton
 * and turns the local poses into world transforms, which Draw then only reads. Build replaces the
 * state's data and the skeleton together and ends in Pose, so a new rig has its transforms before
 * anything asks for a bone. Pose notes the state's version, and LateUpdate compares against it to
 * decide whether the frame needs a second pose.
 */
#include "platform/skeleton/skeleton_animation.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite.h"
#include "platform/skeleton/skeleton_data.h"

namespace platform {

// Starts with an empty skeleton rather than null, so GetSkeleton and Draw can dereference it
// before Awake has run.
SkeletonAnimation::SkeletonAnimation() : skeleton_(std::make_unique<Skeleton>()) {}

SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::Awake() { Build(); }

void SkeletonAnimation::OnEnable() { Renderer::OnEnable(); }

void SkeletonAnimation::OnDisable() { Renderer::OnDisable(); }

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<SkeletonData> data) {
  skeletonData = std::move(data);
  Build();
}

void SkeletonAnimation::Build() {
  state_.SetOwnerName(GetGameObject() ? GetGameObject()->GetName() : "SkeletonAnimation");
  state_.SetData(skeletonData);
  state_.defaultMix = defaultMix;
  skeleton_ = skeletonData ? std::make_unique<Skeleton>(skeletonData) : std::make_unique<Skeleton>();
  if (skeletonData && !animationName.empty()) state_.SetAnimation(0, animationName, loop);
  Pose();
}

void SkeletonAnimation::Pose() {
  // Recorded before the early return, so a figure without data also counts as posed and LateUpdate
  // leaves it alone.
  posedVersion_ = state_.GetVersion();
  if (!skeleton_->GetData()) return;
  // The mirror factors must be set before UpdateWorldTransform, which is where they take effect.
  skeleton_->scaleX = flipX ? -1.0f : 1.0f;
  skeleton_->scaleY = flipY ? -1.0f : 1.0f;
  state_.Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::Update() {
  // A negative factor counts as 0 and freezes the figure: -2 gives a step of 0, while 0.5 turns a
  // 0.02 s frame into 0.01 s.
  state_.Update(Time::GetDeltaTime() * std::max(timeScale, 0.0f));
  Pose();
}

void SkeletonAnimation::LateUpdate() {
  // No time passes here; the state is applied again as it stands.
  if (state_.GetVersion() != posedVersion_) Pose();
}

Vector3 SkeletonAnimation::SkeletonToWorld(Vector2 point) const {
  return GetTransform()->TransformPoint(Vector3(point, 0));
}

Vector3 SkeletonAnimation::GetBoneWorldPosition(const std::string& boneName) const {
  const Bone* bone = skeleton_->FindBone(boneName);
  ERR_FAIL_IF_V(!bone, GetTransform()->GetPosition(), "'{}' has no bone named '{}'", GetGameObject()->GetName(),
                boneName);
  return SkeletonToWorld(bone->GetWorldPosition());
}

void SkeletonAnimation::Draw(DrawList& list, const Camera& camera) const {
  const Matrix4 toWorld = GetTransform()->GetLocalToWorldMatrix();
  for (const Slot* slot : skeleton_->GetDrawOrder()) {
    const Attachment* attachment = slot->GetAttachment();
    if (!attachment || !attachment->sprite) continue;
    const Color tint = skeleton_->color * slot->color;
    if (tint.a <= 0) continue;
    Vector2 corners[4];
    for (int i = 0; i < 4; ++i) {
      // Corners go from bone space to skeleton space, then through the object's matrix to the
      // scene, then to the screen. The 1 in the fourth component lets the matrix's translation
      // apply.
      const Vector2 p = slot->GetBone().LocalToWorld(attachment->corners[i]);
      const Vector3 world(toWorld * Vector4(p, 0, 1));
      corners[i] = Vector2(camera.WorldToScreenPoint(world));
    }
    list.AddQuad(attachment->sprite, corners, tint);
  }
}

void SkeletonAnimation::Reflect(TypeBuilder<SkeletonAnimation>& t) {
  // The renderer base is abstract and has no registry entry of its own to inherit from.
  t.Field("sortingLayerName", &Renderer::sortingLayerName)
      .Field("sortingOrder", &Renderer::sortingOrder)
      .Field("skeletonData", &SkeletonAnimation::skeletonData)
      .Field("animationName", &SkeletonAnimation::animationName)
      .Field("loop", &SkeletonAnimation::loop)
      .Field("timeScale", &SkeletonAnimation::timeScale)
      .Field("flipX", &SkeletonAnimation::flipX)
      .Field("flipY", &SkeletonAnimation::flipY)
      .Field("defaultMix", &SkeletonAnimation::defaultMix);
}

}  // namespace platform
