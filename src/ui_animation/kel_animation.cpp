/*
 * Ties tweens to their component through an id built from its address, so killing by id leaves
 * other components' tweens running.
 */
#include "ui_animation/kel_animation.h"

#include <fmt/format.h>

#include "platform/core/game_object.h"
#include "platform/tween/tweens.h"

namespace game {

bool KelAnimation::IsActive() const { return GetGameObject()->IsActiveInHierarchy(); }

std::string KelAnimation::TweenId() const { return fmt::format("KelAnimation@{}", static_cast<const void*>(this)); }

void KelAnimation::KillTweens() const { platform::Tweens::KillById(TweenId()); }

}  // namespace game
