// The result camera: grows 1.5x the zoom speed per step past the overshoot, then settles back
// to its target; with a negative zoom it settles straight down.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"

using platform::Camera;

namespace {

class ResultCameraTest : public GameTest {
 protected:
  void SetUp() override {
    LoadLevel(0);
    camera = Camera::GetMain();
    start = camera->orthographicSize;
    screen().panelEnd->SetActive(true);
  }
  Camera* camera = nullptr;
  float start = 0;
};

TEST_F(ResultCameraTest, DefaultSettingsGrowPastTheOvershootThenSettle) {
  platform::LogCapture log;
  screen().SetZoomInfo(level().pointWin.Get(), start + 10, 10, 1);
  screen().OnUpdateResult(0.02f);
  EXPECT_NEAR(camera->orthographicSize, start + 0.3f, 1e-4);
  // With a move fraction of 1 the camera is on its point after the first step.
  const platform::Vector3 point = level().pointWin->GetPosition();
  EXPECT_NEAR(camera->GetTransform()->GetPosition().x, point.x, 1e-4);
  EXPECT_NEAR(camera->GetTransform()->GetPosition().y, point.y, 1e-4);

  int growing = 1;
  while (screen().GetZoomPhase() == 0 && growing < 100) {
    screen().OnUpdateResult(0.02f);
    ++growing;
  }
  EXPECT_EQ(screen().GetZoomPhase(), 1);
  EXPECT_GE(camera->orthographicSize, start + 10.5f);
  EXPECT_LT(camera->orthographicSize, start + 10.5f + 0.3f);
  EXPECT_TRUE(log.Contains("======done zoom in"));

  const float peak = camera->orthographicSize;
  screen().OnUpdateResult(0.02f);
  EXPECT_NEAR(camera->orthographicSize, peak - 0.125f, 1e-4);
  while (screen().GetZoomPhase() == 1) screen().OnUpdateResult(0.02f);
  EXPECT_LE(camera->orthographicSize, start + 10);
  EXPECT_GT(camera->orthographicSize, start + 10 - 0.125f);
  EXPECT_TRUE(log.Contains("======done zoom out"));
  const float settled = camera->orthographicSize;
  screen().OnUpdateResult(0.02f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, settled);  // phase 2 is the end
}

TEST_F(ResultCameraTest, NegativeZoomSettlesDownAtTheSettlingRate) {
  screen().SetZoomInfo(nullptr, start - 2, 6, 0.5f);
  EXPECT_FLOAT_EQ(screen().GetMaxOrthoTemp(), start - 1.5f);
  screen().OnUpdateResult(0.02f);
  EXPECT_EQ(screen().GetZoomPhase(), 1);  // the first step already passes the overshoot size
  int steps = 0;
  while (screen().GetZoomPhase() != 2 && steps < 1000) {
    const float before = camera->orthographicSize;
    screen().OnUpdateResult(0.02f);
    EXPECT_NEAR(before - camera->orthographicSize, 6 * 0.02f / 1.6f, 1e-4);
    ++steps;
  }
  EXPECT_LE(camera->orthographicSize, start - 2);
}

TEST_F(ResultCameraTest, NothingMovesUntilTheEndPanelShows) {
  screen().panelEnd->SetActive(false);
  screen().SetZoomInfo(nullptr, start + 10, 10, 1);
  screen().OnUpdateResult(0.02f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, start);
}

}  // namespace
