/*
 * Builds a complete running game for each test and plays it through queued pointer events and
 * stepped frames. The constructor sets up the engine, its fakes and a small catalogue; `LoadLevel`
 * must then run before the accessors or pointer helpers are used, since those rely on objects of
 * the loaded scene. Pointer helpers take world positions, convert them through the main camera,
 * queue one event and step a frame so that it is handled. They share `pointer_`, which tells
 * `Release` where to lift the finger.
 */
#include "game_fixture.h"

#include "app/game_registration.h"
#include "data/data_controller.h"
#include "data/data_param.h"
#include "data/persistent_objects.h"
#include "gameplay/game_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/preferences.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/skeleton/skeleton_data.h"
#include "support/fake_services.h"

using namespace platform;

GameTest::GameTest() {
  Log::SetConsoleOutput(false);
  engine_ = std::make_unique<Engine>();
  auto audio = std::make_unique<NullAudioBackend>();
  // Taken before the move empties `audio`. The engine's audio system owns the backend from then
  // on, so this pointer is valid only as long as the engine lives.
  audio_ = audio.get();
  engine_->GetSystem<AudioSystem>().SetBackend(std::move(audio));
  testing_support::InstallFake<testing_support::FakeReachability>(Network::service);
  game::InstallGame(*engine_);
  game::CreatePersistentObjects();
  PlayTemplates(1, 4);
}

// Entries are numbered from 1 whatever the first template is: 3 to 5 gives {1, 3}, {2, 4}, {3, 5}
// and a `maxLevel` of 3. A level already loaded is not reloaded.
void GameTest::PlayTemplates(int first, int last) {
  game::CreateLevel catalogue;
  for (int n = first; n <= last; ++n) catalogue.info.push_back({n - first + 1, n});
  game::DataParam::createLevel = catalogue;
  game::DataController::Get()->maxLevel = last - first + 1;
}

GameTest::~GameTest() { engine_.reset(); }

// The engine goes first, while the console is still muted, so messages logged during its shutdown
// stay out of the test output.
void GameTest::TearDown() {
  engine_.reset();
  Log::SetConsoleOutput(true);
}

void GameTest::LoadLevel(int position, int frames) {
  // Stored before the load so that the scene starts up with this position already current.
  game::DataController::Get()->saveData.currentLevel = position;
  engine_->GetSceneLoader().LoadNow("GamePlay", LoadSceneMode::Single);
  Step(frames);
}

Vector2 GameTest::ToScreen(Vector2 world) const {
  return Vector2(Camera::GetMain()->WorldToScreenPoint(Vector3(world, 0)));
}

void GameTest::PressAt(Vector2 world) {
  pointer_ = world;
  engine_->QueueInput(InputEvent::PointerDown(ToScreen(world)));
  Step();
}

void GameTest::MoveTo(Vector2 world) {
  pointer_ = world;
  engine_->QueueInput(InputEvent::PointerMove(ToScreen(world)));
  Step();
}

void GameTest::Release() {
  engine_->QueueInput(InputEvent::PointerUp(ToScreen(pointer_)));
  Step();
}

// Arrival is judged by the finger, not the hand, which may lag behind. A waypoint gets at most 240
// moves: at 0.1 units a frame that covers 24 units, after which the drag goes on to the next point
// regardless.
void GameTest::DragThrough(const std::vector<Vector2>& waypoints, float stepPerFrame,
                           const std::function<void()>& onFrame) {
  Vector2 finger(hand().GetTransform()->GetPosition());
  PressAt(finger);
  for (const Vector2& target : waypoints) {
    for (int frame = 0; frame < 240 && !Approximately(finger, target); ++frame) {
      finger = MoveTowards(finger, target, stepPerFrame);
      MoveTo(finger);
      if (onFrame) onFrame();
      // Leaves with the pointer still down, after `onFrame` has seen the frame of the hit.
      if (hand().isLose) return;
    }
    // The still frames let the hand catch up. A loss during them ends the drag only at the next
    // move.
    for (int frame = 0; frame < 20; ++frame) {
      Step();
      if (onFrame) onFrame();
    }
  }
}

void GameTest::FinishLevel() {
  Release();
  // Capped at 1200 frames, 20 s at 60 a second, so a panel that never settles fails the assertion
  // below instead of hanging.
  for (int frame = 0; frame < 20 * 60 && !screen().IsPanelSettled(); ++frame) Step();
  ASSERT_TRUE(screen().IsPanelSettled());
}

game::HandControl& GameTest::hand() { return *game::HandControl::Get(); }
game::GameController& GameTest::screen() { return *game::GameController::Get(); }
game::LevelManager& GameTest::level() { return *game::LevelManager::Get(); }

GameObject* GameTest::LevelObject(const std::string& path) {
  Transform* t = game::LevelManager::Get()->GetTransform()->Find(path);
  return t ? t->GetGameObject() : nullptr;
}

std::shared_ptr<SkeletonData> GameTest::TestRig() {
  static const char* kRig = R"({
    "name": "TestRig",
    "bones": [{"name": "root"}],
    "slots": [{"name": "body", "bone": "root", "attachment": "body",
               "attachments": {"body": {"sprite": "Skeletons/Sample/body"}}}],
    "events": {"on": {}, "off": {}},
    "animations": {
      "Normal_Loop": {"duration": 2, "events": [{"time": 0.5, "name": "on"}, {"time": 1.5, "name": "off"}]},
      "Win": {"duration": 1}, "Lose": {"duration": 1}, "Lose2": {"duration": 1}, "Lose3": {"duration": 1},
      "animation": {"duration": 1}, "action2": {"duration": 1}
    }
  })";
  std::string error;
  // Resources come from the current engine, so one must be alive. A parse error is recorded as a
  // failure with its text, and the caller still receives the null result.
  auto data = SkeletonData::FromText(kRig, "TestRig.json", Engine::Current().GetResources(), &error);
  EXPECT_TRUE(data) << error;
  return data;
}

// The timeout applies to each waypoint separately: 4 s allows 240 frames. Either result leaves the
// pointer held, so callers let go themselves.
bool SteerThrough(GameTest& test, const std::vector<Vector2>& waypoints, float timeout) {
  game::HandControl& hand = test.hand();
  const Vector2 start(hand.GetTransform()->GetPosition());
  test.PressAt(start);
  Vector2 finger = start;
  for (const Vector2& target : waypoints) {
    const int frames = static_cast<int>(timeout * 60);
    bool reached = false;
    for (int i = 0; i < frames && !reached; ++i) {
      // 0.2 units a frame is 12 units a second at 60 frames.
      finger = MoveTowards(finger, target, 0.2f);
      test.MoveTo(finger);
      // The hand itself must come within 0.15 units; the finger being there is not enough, as an
      // obstacle may hold the hand back.
      reached = glm::length(Vector2(hand.GetTransform()->GetPosition()) - target) < 0.15f;
    }
    if (!reached) return false;
  }
  return true;
}
