/*
 * Copies the level's hint points when enabled, draws the dashes between them in Start and loops a
 * tween that carries the hand along them. Update waits for a press, then kills the tween by its id
 * and switches off both this object and the hand.
 */
#include "gameplay/dotted_line_demo.h"

#include "gameplay/game_controller.h"
#include "gameplay/level_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/dotted_line.h"
#include "platform/tween/tweens.h"

namespace game {

using namespace platform;

void DottedLineDemo::OnEnable() {
  m_arrayHintPoints.clear();
  if (LevelManager* level = LevelManager::Get()) m_arrayHintPoints = level->ArrayHintPoints;
  ShowHandFollowPathHint();
}

void DottedLineDemo::Start() {
  DottedLine* drawer = DottedLine::Instance();
  for (size_t k = 0; k + 1 < m_arrayHintPoints.size(); ++k) {
    // A missing point ends the line there, while the hand's path below just skips it and joins its
    // neighbours.
    if (!drawer || !m_arrayHintPoints[k] || !m_arrayHintPoints[k + 1]) break;
    const Vector3 a = m_arrayHintPoints[k]->GetTransform()->GetPosition();
    const Vector3 b = m_arrayHintPoints[k + 1]->GetTransform()->GetPosition();
    drawer->DrawDottedLine({a.x, a.y}, {b.x, b.y}, static_cast<int>(k));
  }
  ShowHandFollowPathHint();
}

void DottedLineDemo::ShowHandFollowPathHint() {
  if (GetTransform()->GetChildCount() == 0 || !handCreatedFromGameManger) return;
  handCreatedFromGameManger->GetGameObject()->SetActive(true);
  pathval.clear();
  for (const Ref<GameObject>& point : m_arrayHintPoints) {
    // Positions are copied, so points that move later do not bend a path already running.
    if (point) pathval.push_back(point->GetTransform()->GetPosition());
  }
  if (pathval.empty()) {
    Log::Warning("DottedLineDemo: the level has no hint points");
    return;
  }
  float length = 0;
  for (size_t i = 0; i + 1 < pathval.size(); ++i) length += glm::length(Vector2(pathval[i + 1] - pathval[i]));
  // Works out at 0.3 seconds per world unit, so a path of 5 units takes 1.5 seconds. A single
  // point has no length and gets a fixed half second.
  const float duration = pathval.size() == 1 ? 0.5f : length * 0.5f + length * -0.4f * 0.5f;
  handCreatedFromGameManger->SetPosition(pathval.front());
  Tweens::Path(handCreatedFromGameManger.Get(), pathval, duration, path, PathMode::Full3D, 10)
      .SetLoops(-1, LoopType::Restart)
      .SetId(kTweenId);
}

void DottedLineDemo::Update() {
  if (!Input::GetMouseButtonDown(0)) return;
  // The tween loops without end, so it has to be stopped explicitly.
  if (Tweens::IsTweening(kTweenId)) Tweens::KillById(kTweenId);
  GetGameObject()->SetActive(false);
  if (handCreatedFromGameManger) handCreatedFromGameManger->GetGameObject()->SetActive(false);
}

void DottedLineDemo::Reflect(TypeBuilder<DottedLineDemo>& t) {
  t.Field("m_gameControl", &DottedLineDemo::m_gameControl)
      .Field("handCreatedFromGameManger", &DottedLineDemo::handCreatedFromGameManger)
      .Field("path", &DottedLineDemo::path);
}

}  // namespace game
