#pragma once
// Shared helpers of the test programs: small recording components and a fixture that gives
// each test a fresh engine.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace testing_support {

/// The top of the build tree the running test program belongs to (where reelhand and the
/// tools are built): the folder whose share/reelhand/assets the program found.
std::string BuildDir();

/// A fresh engine per test, with quiet console logging.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;
  /// Ends the engine while the test's own members still exist (its hooks may write to them).
  void TearDown() override;
  platform::Engine& engine() { return *engine_; }

 private:
  std::unique_ptr<platform::Engine> engine_;
};

/// Records every hook it receives into a shared journal as "name:Hook".
class Recorder : public platform::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::string label;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) {
    if (journal) journal->push_back(label + ":" + hook);
  }
};

}  // namespace testing_support
