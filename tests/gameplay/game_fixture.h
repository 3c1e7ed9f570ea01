#pragma once
// A fresh engine with the whole game installed, an in-memory preference store, a silent audio
// device that records what would be heard, and the network reported reachable; helpers load
// a level of the shipped catalogue and drive the pointer like a finger.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"
#include "platform/math/math.h"

namespace game {
class GameController;
class HandControl;
class LevelManager;
}  // namespace game

namespace platform {
class SkeletonData;
}

class GameTest : public ::testing::Test {
 public:
  GameTest();
  ~GameTest() override;
  void TearDown() override;

  platform::Engine& engine() { return *engine_; }
  /// Loads "GamePlay" at catalogue position `position` and runs a few frames.
  void LoadLevel(int position, int frames = 3);
  /// Makes the catalogue play templates `first` to `last` at positions 0 onwards, whatever
  /// order the shipped catalogue puts them in (the fixture starts with 1 to 4).
  void PlayTemplates(int first, int last);
  void Step(int frames = 1) { engine_->StepFrames(frames); }
  void StepSeconds(float seconds) { engine_->StepSeconds(seconds); }

  /// The pointer, in world units of the main camera.
  void PressAt(platform::Vector2 world);
  void MoveTo(platform::Vector2 world);
  void Release();
  /// Drags the finger from a press on the hand through `waypoints`, `stepPerFrame` world units a
  /// frame with 20 still frames at each point, calling `onFrame` after every frame; stops once
  /// the hand is hit.
  void DragThrough(const std::vector<platform::Vector2>& waypoints, float stepPerFrame,
                   const std::function<void()>& onFrame = {});
  /// Lets go and plays until the end panel has settled.
  void FinishLevel();

  game::HandControl& hand();
  game::GameController& screen();
  game::LevelManager& level();
  /// An object of the level in play by its path of names below the level's root; null if absent.
  static platform::GameObject* LevelObject(const std::string& path);
  platform::NullAudioBackend& audio() { return *audio_; }

  /// A rig with every animation the game plays ("Normal_Loop" firing "on" at 0.5 s and "off"
  /// at 1.5 s of a 2 s loop, "Win", "Lose", "Lose2", "Lose3", "animation", "action2").
  static std::shared_ptr<platform::SkeletonData> TestRig();

 protected:
  platform::Vector2 ToScreen(platform::Vector2 world) const;
  std::unique_ptr<platform::Engine> engine_;
  platform::NullAudioBackend* audio_ = nullptr;
  platform::Vector2 pointer_{0, 0};
};

/// Steers the hand through `waypoints` with the pointer held, as a finger would; false when the
/// hand gets nowhere near a waypoint within `timeout` seconds.
bool SteerThrough(GameTest& test, const std::vector<platform::Vector2>& waypoints, float timeout = 4);
