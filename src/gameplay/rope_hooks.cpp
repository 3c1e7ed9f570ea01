/*
 * Passes the rope's three events on to the level and to the obstacles it touches. Awake subscribes
 * the handlers and OnDestroy takes the same three off again. A new piece goes to
 * LevelManager::SetLstPiece, and a destruction sends null through the same call. A wrap retags the
 * obstacle and leaves a WrappedObstacle on the piece, whose OnDestroy later undoes the tag and the
 * outline.
 */
#include "gameplay/rope_hooks.h"

#include "gameplay/box_detected_wrap.h"
#include "gameplay/level_manager.h"
#include "gameplay/tags.h"
#include "gameplay/wrapped_obstacle.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/rope/rope.h"

namespace game {

using namespace platform;

void RopeHooks::Awake() {
  if (!rope) rope = Ref<Rope>(GetComponent<Rope>());
  if (!rope) return;
  rope->pieceCreated.Add(Delegate<void(GameObject*)>::Bind<&RopeHooks::PieceCreated>(this));
  rope->piecesDestroyed.Add(Delegate<void()>::Bind<&RopeHooks::PiecesDestroyed>(this));
  rope->pieceWrapped.Add(Delegate<void(GameObject*, GameObject*)>::Bind<&RopeHooks::PieceWrapped>(this));
  subscribed_ = true;
}

void RopeHooks::OnDestroy() {
  if (!subscribed_ || !rope) return;
  // Each delegate is rebuilt from the same method and object as in Awake, as that pair is what
  // identifies the handler to remove.
  rope->pieceCreated.Remove(Delegate<void(GameObject*)>::Bind<&RopeHooks::PieceCreated>(this));
  rope->piecesDestroyed.Remove(Delegate<void()>::Bind<&RopeHooks::PiecesDestroyed>(this));
  rope->pieceWrapped.Remove(Delegate<void(GameObject*, GameObject*)>::Bind<&RopeHooks::PieceWrapped>(this));
}

void RopeHooks::PieceCreated(GameObject* piece) {
  if (LevelManager* level = LevelManager::Get()) level->SetLstPiece(piece);
}

void RopeHooks::PiecesDestroyed() {
  if (LevelManager* level = LevelManager::Get()) level->SetLstPiece(nullptr);
}

void RopeHooks::PieceWrapped(GameObject* piece, GameObject* obstacle) {
  // Only an obstacle not held already registers: a second piece on it changes nothing.
  if (!obstacle || !obstacle->CompareTag(tags::kBoxNormal)) return;
  auto* wrap = obstacle->GetComponent<BoxDetectedWrap>();
  if (!wrap) return;
  obstacle->SetTag(tags::kBoxWrapped);
  wrap->SetOutline(1);
  // The piece now carries the release: when it is destroyed, this component goes with it and makes
  // the obstacle wrappable again.
  piece->AddComponent<WrappedObstacle>()->obstacle = Ref<BoxDetectedWrap>(wrap);
}

void WrappedObstacle::OnDestroy() {
  // The obstacle can be gone before the piece, and then there is nothing to restore.
  if (!obstacle) return;
  obstacle->GetGameObject()->SetTag(tags::kBoxNormal);
  obstacle->SetOutline(0);
}

void RopeHooks::Reflect(TypeBuilder<RopeHooks>& t) { t.Field("rope", &RopeHooks::rope); }

}  // namespace game
