/*
 * Plays levels in the real engine with a simulated finger and reports whether each can be won and
 * whether touching a hazard loses it. Every level is loaded twice: the first run follows the hint
 * points to the goal and releases, the second searches a path to a hazard and steers into it. Both
 * share the same steering, which turns world positions into pointer events and steps the engine
 * frame by frame. The win run also gathers measures that are weighed into a difficulty, so that a
 * report can point out where the level order gets easier.
 */
#include "gameplay/level_validator.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <queue>
#include <set>
#include <sstream>

#include "data/data_controller.h"
#include "data/data_param.h"
#include "gameplay/fixed_joystick.h"
#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/tags.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/rope/rope.h"

namespace game {

using namespace platform;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
// Cell centres lie closer together than the clearance radius below, so the circles tested at
// neighbouring cells overlap and a small obstacle between two centres is still found.
constexpr float kGrid = 0.2f;
constexpr float kHandClearance = 0.32f;
// Wrap points of one obstacle closer together than this are one turn of the rope.
constexpr float kTurnSpan = 0.5f;

std::string Format(float v) {
  std::ostringstream s;
  s.setf(std::ios::fixed);
  s.precision(1);
  s << v;
  return s.str();
}

// Appends to one string: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal prepended to
// a temporary string ("(" + Format(...)).
std::string Where(const Vector2& p) {
  std::string text = "(";
  text += Format(p.x);
  text += ", ";
  text += Format(p.y);
  text += ')';
  return text;
}
}  // namespace

LevelValidator::LevelValidator(Engine& engine) : engine_(engine) {}

// Time moves only in steps of 1/60 s, and the timeouts are counted in these frames, so they do not
// depend on how fast the machine runs.
void LevelValidator::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_.Step(kFrame);
}

Vector2 LevelValidator::HandPosition() const {
  HandControl* hand = HandControl::Get();
  return hand ? Vector2(hand->GetTransform()->GetPosition()) : Vector2(0);
}

Vector2 LevelValidator::ToScreen(const Vector2& world) const {
  Camera* camera = Camera::GetMain();
  return camera ? Vector2(camera->WorldToScreenPoint(Vector3(world, 0))) : world;
}

bool LevelValidator::Load(int position) {
  DataController* data = DataController::instance.get().Get();
  if (!data) return false;
  // This writes to the live save data, so the last position validated remains the current level
  // there.
  data->saveData.currentLevel = position;
  // A hazard run ends without a Release and leaves this flag set. Clearing it makes the next Steer
  // press again, on the new scene's hand.
  pressed_ = false;
  engine_.GetSceneLoader().LoadNow("GamePlay", LoadSceneMode::Single);
  Frames(40);  // the buttons slide in and everything starts
  return HandControl::Get() != nullptr && LevelManager::Get() != nullptr;
}

void LevelValidator::Press() {
  // Press on the hand itself, so the finger and the hand's target coincide.
  handAtPress_ = HandPosition();
  pressWorld_ = handAtPress_;
  pointerWorld_ = pressWorld_;
  engine_.QueueInput(InputEvent::PointerDown(ToScreen(pressWorld_)));
  pressed_ = true;
  Frames(2);
}

// Only queues the event; the caller has to step a frame for the hand to react.
void LevelValidator::MovePointerTo(const Vector2& world) {
  pointerWorld_ = world;
  engine_.QueueInput(InputEvent::PointerMove(ToScreen(world)));
}

void LevelValidator::Release() {
  engine_.QueueInput(InputEvent::PointerUp(ToScreen(pointerWorld_)));
  pressed_ = false;
  Frames(2);
}

// Returns true when the last waypoint is reached, but also when steering ends early through a loss
// or a finished level, so callers still have to check the outcome. `waypoints` must not be empty,
// since its last entry is the target to wait for.
bool LevelValidator::Steer(const std::vector<Vector2>& waypoints, std::string& detail) {
  if (!pressed_) Press();
  auto steeringOver = [] {
    HandControl* hand = HandControl::Get();
    return !hand || hand->isLose || hand->isDone || !hand->joystick || !hand->joystick->IsEnabled();
  };
  // The finger runs through the waypoints at an even pace and does not wait for the hand; the
  // hand aims at where it was at the press plus the finger's travel since.
  const float step = fingerSpeed * kFrame;
  for (const Vector2& waypoint : waypoints) {
    const Vector2 finger = pressWorld_ + (waypoint - handAtPress_);
    while (!Approximately(pointerWorld_, finger)) {
      MovePointerTo(MoveTowards(pointerWorld_, finger, step));
      Frames(1);
      if (!HandControl::Get()) {
        detail = "the hand went away";
        return false;
      }
      if (steeringOver()) return true;
    }
  }
  // Then the finger holds still until the hand has caught up with it.
  const Vector2 target = waypoints.back();
  Vector2 lastHand = HandPosition();
  int stillFrames = 0;
  // The timeout covers only this wait for the hand to catch up, not the finger's travel before it.
  for (int frame = 0; frame < legTimeout / kFrame; ++frame) {
    if (steeringOver()) return true;
    const Vector2 p = HandPosition();
    if (glm::length(p - target) <= 0.12f) return true;
    // Only consecutive still frames count: a single movement of 0.001 units or more starts again
    // from 0. The 46th still frame in a row, about 0.77 s, reports the hand as stuck well before a
    // long timeout would.
    stillFrames = glm::length(p - lastHand) < 1e-3f ? stillFrames + 1 : 0;
    lastHand = p;
    if (stillFrames > 45) {
      detail = "the hand is stuck at " + Where(p) + " on its way to " + Where(target);
      return false;
    }
    Frames(1);
  }
  detail = "the hand did not reach " + Where(target) + " (it is at " + Where(HandPosition()) + ")";
  return false;
}

// Walks the rope's current points and returns the first active hazard trigger that a segment
// passes through, or null. It has to run while the rope is still laid out, so before the release.
const Collider* LevelValidator::HazardOnRope() {
  HandControl* hand = HandControl::Get();
  LevelManager* level = LevelManager::Get();
  if (!hand || !level || !hand->_ropeEntity) return nullptr;
  const std::vector<Vector2>& points = hand->_ropeEntity->GetPoints();
  for (Collider* c : level->GetGameObject()->GetComponentsInChildren<Collider>(false)) {
    if (!c->IsTrigger() || !c->IsSimulated() || tags::HazardKind(c->GetTag()) == 0) continue;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Vector2 a = points[i], b = points[i + 1];
      // A segment of 0.48 units is cut into 9 parts of about 0.053, and both its ends are tested.
      // The minimum of 1 keeps the division below valid for points that coincide.
      const int samples = std::max(1, static_cast<int>(glm::length(b - a) / 0.05f));
      for (int k = 0; k <= samples; ++k) {
        if (c->OverlapPoint(a + (b - a) * (static_cast<float>(k) / static_cast<float>(samples)))) return c;
      }
    }
  }
  return nullptr;
}

// A settled panel ends the wait for a win and a loss alike; the caller reads the hand's flags to
// tell which it was.
bool LevelValidator::WaitForOutcome(std::string& detail) {
  const int frames = static_cast<int>(outcomeTimeout / kFrame);
  for (int i = 0; i < frames; ++i) {
    GameController* screen = GameController::Get();
    if (screen && screen->IsPanelSettled()) return true;
    Frames(1);
  }
  HandControl* hand = HandControl::Get();
  detail = "the level did not settle (isWin " + std::to_string(hand && hand->isWin) + ", isLose " +
           std::to_string(hand && hand->isLose) + ", isDone " + std::to_string(hand && hand->isDone) + ")";
  return false;
}

int LevelValidator::HazardsNear(const std::vector<Vector2>& route) {
  LevelManager* level = LevelManager::Get();
  if (!level || route.empty()) return 0;
  // A set of objects, so a hazard met at many samples, or through several colliders of one object,
  // counts once.
  std::set<const GameObject*> near;
  auto look = [&](const Vector2& p) {
    for (Collider* c : Physics2D::OverlapCircleAll(p, kHandWidth, Physics2D::kAllLayers)) {
      if (!c->IsTrigger() || tags::HazardKind(c->GetTag()) == 0) continue;
      if (!c->GetTransform()->IsChildOf(level->GetTransform())) continue;
      near.insert(c->GetGameObject());
    }
  };
  look(route.front());
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    const Vector2 a = route[i], b = route[i + 1];
    const int samples = std::max(1, static_cast<int>(glm::length(b - a) / 0.1f));
    // Starts at 1 because point `a` was already looked at, either as the front of the route or as
    // the end of the previous leg.
    for (int k = 1; k <= samples; ++k) look(a + (b - a) * (static_cast<float>(k) / static_cast<float>(samples)));
  }
  return static_cast<int>(near.size());
}

// Weighted sum in which the rope term is the used share of the limit. For example, 3 wraps, 2
// hazards, 60 of 120 pieces, a route of 20 and 12 s give 3 + 3 + 2 + 5 + 3 = 16. A limit of 0
// drops the rope term instead of dividing by it.
float LevelValidator::Difficulty(const Measure& m) {
  const float rope = m.ropeLimit > 0 ? static_cast<float>(m.ropeUsed) / static_cast<float>(m.ropeLimit) : 0.0f;
  return static_cast<float>(m.wraps) + 1.5f * static_cast<float>(m.hazardsNear) + 4.0f * rope + m.routeLength / 4.0f +
         m.botSeconds / 4.0f;
}

// Returns the indices that fall more than `breather` below their direct predecessor. With a
// breather of 2, {5, 9, 6} yields index 2, as 6 is less than 7. A long slide of smaller falls is
// not listed, because each step is judged alone.
std::vector<int> LevelValidator::OrderDrops(const std::vector<float>& difficulties, float breather) {
  std::vector<int> drops;
  for (size_t i = 1; i < difficulties.size(); ++i) {
    if (difficulties[i] < difficulties[i - 1] - breather) drops.push_back(static_cast<int>(i));
  }
  return drops;
}

std::string LevelValidator::FormatMeasure(const Measure& m) {
  std::string text = "route ";
  text += Format(m.routeLength);
  text += ", wraps " + std::to_string(m.wraps);
  text += ", rope " + std::to_string(m.ropeUsed) + "/" + std::to_string(m.ropeLimit);
  text += ", hazards near " + std::to_string(m.hazardsNear);
  text += ", bot ";
  text += Format(m.botSeconds);
  text += "s, difficulty ";
  text += Format(Difficulty(m));
  return text;
}

// Order matters here: the rope is measured and checked for hazards while the finger is still down,
// since a win retracts it after the release. `measure` is filled along the way and may be partly
// set when this returns false.
bool LevelValidator::PlayWin(std::string& detail, Measure& measure) {
  LevelManager* level = LevelManager::Get();
  std::vector<Vector2> waypoints;
  for (const Ref<GameObject>& point : level->ArrayHintPoints) {
    if (point) waypoints.emplace_back(point->GetTransform()->GetPosition());
  }
  if (waypoints.empty()) {
    detail = "the level has no hint points";
    return false;
  }
  for (size_t i = 0; i + 1 < waypoints.size(); ++i) measure.routeLength += glm::length(waypoints[i + 1] - waypoints[i]);
  measure.hazardsNear = HazardsNear(waypoints);
  const float start = Time::GetTime();
  if (!Steer(waypoints, detail)) return false;
  if (HandControl* hand = HandControl::Get(); hand && hand->_ropeEntity) {
    // A round obstacle holds the rope at a row of close points along its outline: they make
    // one turn. Corners of the same box far apart are turns of their own.
    const std::vector<GameObject*> wrapped = hand->_ropeEntity->GetWrapObjects();
    const std::vector<Vector2> at = hand->_ropeEntity->GetWrapPoints();
    for (size_t i = 0; i < wrapped.size() && i < at.size(); ++i) {
      // Each point is compared with the one before it, not with the first of its row. Points at 0,
      // 0.3 and 0.6 along one obstacle therefore stay a single turn although the row is longer
      // than kTurnSpan. A null object always starts a new turn.
      const bool sameTurn =
          i > 0 && wrapped[i] && wrapped[i] == wrapped[i - 1] && glm::length(at[i] - at[i - 1]) < kTurnSpan;
      if (!sameTurn) ++measure.wraps;
    }
    measure.ropeUsed = hand->_ropeEntity->GetPieceCount();
    measure.ropeLimit = hand->_ropeEntity->GetMaxPieceCount();
  }
  // What the player sees as they let go: a rope that went round the hazards the hand went round.
  if (const Collider* crossed = HazardOnRope()) {
    detail = "the rope crosses the hazard '" + crossed->GetGameObject()->GetName() + "' at the goal";
    return false;
  }
  Release();
  if (!WaitForOutcome(detail)) return false;
  HandControl* hand = HandControl::Get();
  if (!GameController::IsWon(hand->isWin, hand->count)) {
    detail = "the level was lost (kind " + std::to_string(hand->animLose) + ", " + std::to_string(hand->GetCoutWin()) +
             " of " + std::to_string(hand->countNeedToWin) + " rewards)";
    return false;
  }
  // Covers the press, the steering and the wait until the result panel has settled.
  measure.botSeconds = Time::GetTime() - start;
  detail = "won in " + Format(measure.botSeconds) + "s";
  return true;
}

bool LevelValidator::Blocked(const Vector2& p, const void* goal) const {
  HandControl* hand = HandControl::Get();
  // Shapes only the rope wraps round are no obstacle to the hand.
  const unsigned mask = Physics2D::kAllLayers & ~(1u << tags::kRopeOnlyLayer);
  for (Collider* c : Physics2D::OverlapCircleAll(p, kHandClearance, mask)) {
    if (c->GetGameObject() == hand->GetGameObject() || c->GetTransform()->IsChildOf(hand->GetTransform())) continue;
    // Exempts just this one collider; another collider on the same object still blocks.
    if (c == goal) continue;
    if (!c->IsTrigger()) return true;
    if (tags::HazardKind(c->GetTag()) != 0) return true;  // other hazards are avoided too
  }
  return false;
}

// Returns the legs from `from` to `to`, or an empty list when no way exists. A main camera is
// required, and cells outside its view are never searched.
std::vector<Vector2> LevelValidator::FindPath(const Vector2& from, const Vector2& to, const void* goal) const {
  // Breadth-first search over a grid that covers the camera's view.
  Camera* camera = Camera::GetMain();
  const float halfW = camera->GetHalfWidth(), halfH = camera->orthographicSize;
  const Vector2 origin = Vector2(camera->GetTransform()->GetPosition()) - Vector2(halfW, halfH);
  const int cols = static_cast<int>(2 * halfW / kGrid) + 1, rows = static_cast<int>(2 * halfH / kGrid) + 1;
  auto cellOf = [&](const Vector2& p) {
    // Adding 0.5 before the cut rounds to the nearest cell, and the clamp moves a point outside
    // the view to the border cell.
    return glm::ivec2(std::clamp(static_cast<int>((p.x - origin.x) / kGrid + 0.5f), 0, cols - 1),
                      std::clamp(static_cast<int>((p.y - origin.y) / kGrid + 0.5f), 0, rows - 1));
  };
  auto centre = [&](glm::ivec2 c) { return origin + Vector2(c) * kGrid; };
  const glm::ivec2 start = cellOf(from), end = cellOf(to);
  // Each cell holds the index of the cell it was reached from, or a marker: -2 not seen yet, -1
  // the start, -3 blocked. Marking blocked cells saves repeating the physics query from their
  // other neighbours.
  std::vector<int> previous(static_cast<size_t>(cols * rows), -2);
  auto index = [cols](glm::ivec2 c) { return c.y * cols + c.x; };
  std::queue<glm::ivec2> open;
  open.push(start);
  previous[static_cast<size_t>(index(start))] = -1;
  while (!open.empty()) {
    const glm::ivec2 c = open.front();
    open.pop();
    if (c == end) break;
    for (const glm::ivec2 d : {glm::ivec2(1, 0), glm::ivec2(-1, 0), glm::ivec2(0, 1), glm::ivec2(0, -1)}) {
      const glm::ivec2 n = c + d;
      if (n.x < 0 || n.y < 0 || n.x >= cols || n.y >= rows) continue;
      int& seen = previous[static_cast<size_t>(index(n))];
      if (seen != -2) continue;
      // The end cell is let through untested, so a target close to a wall or another hazard can
      // still be reached.
      if (n != end && Blocked(centre(n), goal)) {
        seen = -3;
        continue;
      }
      seen = index(c);
      open.push(n);
    }
  }
  std::vector<Vector2> path;
  // An end cell still at -2 was never reached. If start and end share a cell the value is -1, and
  // the path is that one cell.
  if (previous[static_cast<size_t>(index(end))] < -1) return path;
  for (int at = index(end); at >= 0; at = previous[static_cast<size_t>(at)])
    path.push_back(centre({at % cols, at / cols}));
  std::reverse(path.begin(), path.end());
  // Keep every few cells: the steering follows straight legs between them.
  std::vector<Vector2> legs;
  // Index 0 is the cell the hand is already in. A path of 8 cells gives cells 3 and 6, then the
  // exact target in place of its cell's centre.
  for (size_t i = 3; i < path.size(); i += 3) legs.push_back(path[i]);
  legs.push_back(to);
  return legs;
}

// Returns true with `hadHazard` false and `detail` untouched when the level has no hazard.
// Otherwise the first one found stands for the level, and the run must lose by that hazard's own
// kind.
bool LevelValidator::PlayHazard(std::string& detail, bool& hadHazard) {
  hadHazard = false;
  const Collider* hazard = nullptr;
  int kind = 0;
  for (Collider* c : LevelManager::Get()->GetGameObject()->GetComponentsInChildren<Collider>(false)) {
    if (c->IsTrigger() && tags::HazardKind(c->GetTag()) != 0) {
      hazard = c;
      kind = tags::HazardKind(c->GetTag());
      break;
    }
  }
  if (!hazard) return true;
  hadHazard = true;
  const Vector2 target(hazard->GetTransform()->GetPosition());
  std::vector<Vector2> path = FindPath(HandPosition(), target, hazard);
  if (path.empty()) {
    detail = "no way to the hazard '" + hazard->GetGameObject()->GetName() + "'";
    return false;
  }
  // Touching the hazard turns steering off, which Steer reports as true, so the hand need not
  // reach the hazard's centre.
  if (!Steer(path, detail)) return false;
  if (!WaitForOutcome(detail)) return false;
  HandControl* hand = HandControl::Get();
  if (!GameController::IsLost(hand->isWin, hand->isLose, hand->count) || hand->animLose != kind) {
    detail = "touching '" + hazard->GetGameObject()->GetName() + "' (" + hazard->GetTag() + ") did not lose as kind " +
             std::to_string(kind) + " (kind " + std::to_string(hand->animLose) + ")";
    return false;
  }
  detail = "lost to " + hazard->GetTag();
  return true;
}

LevelValidator::Result LevelValidator::ValidatePosition(int position) {
  Result result;
  const auto& rows = DataParam::createLevel.get().info;
  // Looked up for the report text only; a position past the end of the table shows as template -1.
  const int prefab = position < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(position)].prefab : -1;
  std::string head = "level " + std::to_string(position + 1) + " (template " + std::to_string(prefab) + "): ";
  if (!Load(position)) {
    result.line = head + "FAIL could not load";
    return result;
  }
  std::string win;
  Measure measure;
  if (!PlayWin(win, measure)) {
    result.line = head + "FAIL win run: " + win;
    return result;
  }
  // The win run has finished the level, so the hazard run needs a fresh one.
  if (!Load(position)) {
    result.line = head + "FAIL could not load again";
    return result;
  }
  std::string hazard;
  bool hadHazard = false;
  if (!PlayHazard(hazard, hadHazard)) {
    result.line = head + win + "; FAIL hazard run: " + hazard;
    return result;
  }
  // Set only after both runs have passed, so a failed level carries no measure and stays out of
  // the order check.
  result.measure = measure;
  result.ok = true;
  result.line = head + "ok, " + win + (hadHazard ? ", " + hazard : ", no hazard");
  return result;
}

// Returns the number of failed levels, plus the number of order falls when `report` is set, so 0
// means nothing to complain about. Each result is flushed at once, which keeps the output of a
// long run up to date.
int LevelValidator::Run(std::ostream& out, std::optional<int> onlyPosition, bool report) {
  DataController* data = DataController::instance.get().Get();
  const int count = data ? data->maxLevel : 0;
  int passed = 0, failed = 0;
  std::vector<float> difficulties;
  std::vector<int> positions;
  for (int p = 0; p < count; ++p) {
    if (onlyPosition && *onlyPosition != p) continue;
    const Result r = ValidatePosition(p);
    out << r.line;
    if (report && r.measure) {
      out << "\n    " << FormatMeasure(*r.measure);
      difficulties.push_back(Difficulty(*r.measure));
      positions.push_back(p);
    }
    out << "\n" << std::flush;
    (r.ok ? passed : failed)++;
  }
  out << passed << " passed, " << failed << " failed\n";
  if (!report) return failed;
  // Only neighbours in the catalogue are compared: a level that failed leaves a gap.
  int drops = 0;
  for (int i : OrderDrops(difficulties)) {
    // `i` indexes the measured levels, not the catalogue. With positions {0, 1, 3}, entry 2 would
    // compare level 4 with level 2, so that pair is skipped.
    if (positions[static_cast<size_t>(i)] != positions[static_cast<size_t>(i) - 1] + 1) continue;
    ++drops;
    out << "order: level " << positions[static_cast<size_t>(i)] + 1 << " is easier than level "
        << positions[static_cast<size_t>(i) - 1] + 1 << " by "
        << Format(difficulties[static_cast<size_t>(i) - 1] - difficulties[static_cast<size_t>(i)])
        << ", more than a breather (" << Format(kBreather) << ")\n";
  }
  out << "order: " << (drops == 0 ? "rises" : std::to_string(drops) + " fall(s) of more than a breather") << "\n";
  return failed + drops;
}

}  // namespace game
