// The desktop's vibration: a brief shake of everything drawn, through the installed slot.
#include <gtest/gtest.h>

#include <cmath>

#include "app/screen_shake_vibration.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/services/vibration.h"
#include "support/test_support.h"

using namespace platform;
using game::ScreenShakeVibration;

namespace {

// Keeps the offsets each frame was drawn with.
class OffsetRecorder : public RenderDevice {
 public:
  int GetWidth() const override { return 100; }
  int GetHeight() const override { return 100; }
  void BeginFrame() override {}
  void Clear(const Rect&, Color) override {}
  // Draw is where the shake becomes visible to a device: the offset arrives beside the draw list,
  // so keeping it is enough and nothing has to be drawn.
  void Draw(const DrawList&, Vector2 offset) override { offsets.push_back(offset); }
  void EndFrame() override {}
  bool ReadPixels(PixelImage&) override { return false; }
  std::vector<Vector2> offsets;
};

using ScreenShakeVibrationTest = testing_support::EngineTest;

TEST_F(ScreenShakeVibrationTest, APeekShakesTheFrameBriefly) {
  OffsetRecorder device;
  engine().GetSystem<RenderSystem>().SetDevice(&device);
  Vibration::service.Install(std::make_shared<ScreenShakeVibration>());
  Vibration::VibratePeek();
  EXPECT_TRUE(engine().GetSystem<RenderSystem>().IsShaking());
  // Six frames make 0.1 s because the engine steps at 60 a second.
  engine().StepFrames(6);  // 0.1 s
  // One offset away from zero is enough, since a shake may cross the centre on some frames.
  bool moved = false;
  for (const Vector2& o : device.offsets) {
    moved = moved || o != Vector2(0, 0);
    // The limit holds for each axis by itself, so a diagonal offset may be longer than kPixels.
    EXPECT_LE(std::abs(o.x), ScreenShakeVibration::kPixels);
    EXPECT_LE(std::abs(o.y), ScreenShakeVibration::kPixels);
  }
  EXPECT_TRUE(moved);
  // By twelve frames, 0.2 s, the shake must be over and the picture back exactly at zero, not left
  // slightly displaced.
  engine().StepFrames(6);
  EXPECT_FALSE(engine().GetSystem<RenderSystem>().IsShaking());
  EXPECT_EQ(device.offsets.back(), Vector2(0, 0));
}

}  // namespace
