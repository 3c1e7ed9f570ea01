#pragma once
// Draws each frame, last in the frame loop: for every enabled camera in depth order it clears
// the camera's rectangle and draws the renderers its culling mask takes (by sorting layer, then
// sorting order, then the order they were enabled), then the interface layers that use that
// camera; the overlay layers come last, by sorting order. Draw lists are all the device sees.

#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "platform/render/draw_list.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace platform {

class Camera;
class RenderDevice;

class RenderSystem : public EngineSystem {
 public:
  /// What one camera (or the overlay, with a null camera) clears and draws.
  struct Pass {
    /// The camera drawing (borrowed, valid for the frame); null for the overlay.
    const Camera* camera = nullptr;
    /// Whether the area is first filled with `clearColor`.
    bool clears = false;
    Color clearColor = Color::Black();
    /// The camera's pixel rectangle (the whole screen for the overlay).
    Rect area;
    /// What is drawn, in order.
    DrawList list;
  };

  /// Made by Engine::GetSystem; draws nothing until it has a device.
  explicit RenderSystem(Engine& engine);

  /// The device frames are drawn on; borrowed, it must outlive its use here. Without one
  /// (the default) Render does nothing.
  void SetDevice(RenderDevice* device) { device_ = device; }
  /// The device in use, or null.
  RenderDevice* GetDevice() const { return device_; }

  /// Builds this frame's passes in drawing order without touching the device.
  const std::vector<Pass>& BuildFrame();
  /// The passes of the last frame built.
  const std::vector<Pass>& GetPasses() const { return passes_; }

  /// Builds the frame and draws it on the device; the screen follows the device's size.
  void Render() override;

  /// Shakes everything drawn for `seconds` of real time, by up to `amplitude` pixels, fading
  /// out; a new shake replaces one in progress.
  void Shake(float seconds, float amplitude);
  /// The offset applied to the current frame, in pixels.
  Vector2 GetShakeOffset() const { return shakeOffset_; }
  /// True while a shake is in progress.
  bool IsShaking() const { return shakeLeft_ > 0; }

 private:
  int RankOf(const std::string& sortingLayer);
  void AdvanceShake(float seconds);

  Engine& engine_;
  RenderDevice* device_ = nullptr;
  std::vector<Pass> passes_;
  std::set<std::string> warnedLayers_;
  float shakeLeft_ = 0;
  float shakeLength_ = 0;
  float shakeAmplitude_ = 0;
  Vector2 shakeOffset_{0, 0};
  std::uint32_t shakeSeed_ = 0x9E3779B9u;
};

}  // namespace platform
