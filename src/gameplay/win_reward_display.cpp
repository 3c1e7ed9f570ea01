/*
 * Fills the win panel's images with reward sprites and animates them. OnEnable collects the
 * sprites, lays the used slots out in a centred row and records their rest positions. Update
 * derives scale and height from the time since then, so it relies on shown_, base_ and startTime_
 * being set there first. The clock is unscaled, so a changed time scale does not slow the
 * animation.
 */
#include "gameplay/win_reward_display.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gameplay/carried_rewards.h"
#include "gameplay/hand_control.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace game {

using namespace platform;

namespace {

// Every picture a reward shows, in drawing order: a holder brings its catch along.
void AddSprites(const GameObject& reward, std::vector<std::shared_ptr<Sprite>>& out) {
  std::vector<const SpriteRenderer*> renderers;
  for (const SpriteRenderer* r : reward.GetComponentsInChildren<SpriteRenderer>()) {
    if (r->sprite && r->IsEnabled()) renderers.push_back(r);
  }
  // The highest sortingOrder comes first and ties keep the order they were found in, so a reward's
  // front picture is the last to be dropped when slots run out.
  std::stable_sort(renderers.begin(), renderers.end(),
                   [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder > b->sortingOrder; });
  for (const SpriteRenderer* r : renderers) {
    // A sprite shared by several renderers or rewards takes one slot only.
    if (std::find(out.begin(), out.end(), r->sprite) == out.end()) out.push_back(r->sprite);
  }
}

// Out-back: overshoots a little and settles at 1.
float PopEase(float t) {
  t = Clamp01(t);
  const float s = 1.9f;
  const float u = t - 1;
  // At t = 0 this is 1 - 2.9 + 1.9 = 0, at t = 0.5 it is 1 - 0.3625 + 0.475 = 1.1125, past full
  // size, and at t = 1 it is 1.
  return 1 + (s + 1) * u * u * u + s * u * u;
}

}  // namespace

void WinRewardDisplay::OnEnable() {
  std::vector<std::shared_ptr<Sprite>> sprites;
  if (const CarriedRewards* carried = CarriedRewards::Get()) {
    for (const Ref<GameObject>& reward : carried->GetCarried()) {
      if (reward) AddSprites(*reward, sprites);
    }
  }
  // The fallback also applies when rewards were carried but none had an enabled sprite.
  if (sprites.empty()) {
    if (const HandControl* hand = HandControl::Get(); hand && hand->_reward) AddSprites(*hand->_reward, sprites);
  }
  shown_ = static_cast<int>(std::min(sprites.size(), slots.size()));
  base_.assign(slots.size(), Vector3(0, 0, 0));
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i]) continue;
    GameObject* slot = slots[i]->GetGameObject();
    const bool used = static_cast<int>(i) < shown_;
    slot->SetActive(used);
    if (!used) continue;
    slots[i]->sprite = sprites[i];
    slots[i]->preserveAspect = true;
    // Centres the row on 0: two rewards at spacing 220 land at -110 and 110, a single one at 0.
    const float x = (static_cast<float>(i) - static_cast<float>(shown_ - 1) * 0.5f) * spacing;
    if (auto* rect = dynamic_cast<RectTransform*>(slot->GetTransform())) {
      rect->SetAnchoredPosition({x, rect->GetAnchoredPosition().y});
    }
    // Read after the anchored move, because Update writes absolute positions from it and would
    // otherwise bring the old x back.
    base_[i] = slot->GetTransform()->GetLocalPosition();
    slot->GetTransform()->SetLocalScale({0, 0, 1});
  }
  startTime_ = Time::GetUnscaledTime();
}

void WinRewardDisplay::Update() {
  const float age = Time::GetUnscaledTime() - startTime_;
  for (int i = 0; i < shown_; ++i) {
    if (!slots[static_cast<size_t>(i)]) continue;
    Transform* t = slots[static_cast<size_t>(i)]->GetTransform();
    // The second reward follows the first a moment later.
    const float local = age - 0.12f * static_cast<float>(i);
    // Before a slot's turn local is negative and PopEase clamps it to 0, which keeps the slot
    // invisible. A popDuration of 0 skips the pop and the division.
    const float k = popDuration > 0 ? PopEase(local / popDuration) : 1.0f;
    t->SetLocalScale({k, k, 1});
    // The sine starts from 0 when the pop ends, so the bob begins without a jump.
    const float bob = local > popDuration ? std::sin((local - popDuration) * 3.2f) * 8 : 0;
    const Vector3 b = base_[static_cast<size_t>(i)];
    t->SetLocalPosition({b.x, b.y + bob, b.z});
  }
}

void WinRewardDisplay::Reflect(TypeBuilder<WinRewardDisplay>& t) {
  t.Field("slots", &WinRewardDisplay::slots)
      .Field("spacing", &WinRewardDisplay::spacing)
      .Field("popDuration", &WinRewardDisplay::popDuration);
}

}  // namespace game
