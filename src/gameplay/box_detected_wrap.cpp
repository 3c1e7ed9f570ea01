/*
 * Swaps the obstacle's material for one from the current level's list. Without a renderer
 * SetOutline does nothing; without a level, or with an index outside `mats`, it logs a warning and
 * the present material stays.
 */
#include "gameplay/box_detected_wrap.h"

#include "gameplay/level_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"

namespace game {

void BoxDetectedWrap::SetOutline(int indexOutline) {
  if (!mySprite) return;
  LevelManager* level = LevelManager::Get();
  if (!level || indexOutline < 0 || indexOutline >= static_cast<int>(level->mats.size())) {
    platform::Log::Warning("BoxDetectedWrap '{}': the level has no outline material {}", GetGameObject()->GetName(),
                           indexOutline);
    return;
  }
  mySprite->material = level->mats[static_cast<size_t>(indexOutline)];
}

void BoxDetectedWrap::Reflect(platform::TypeBuilder<BoxDetectedWrap>& t) {
  t.Field("mySprite", &BoxDetectedWrap::mySprite);
}

}  // namespace game
