/*
 * Collects cameras, renderers and screen layers into an ordered list of passes, then plays those
 * passes on the device. BuildFrame needs no device and leaves its result in `passes_`, which
 * Render walks straight afterwards. Screen shake is kept apart from the passes: it is advanced
 * once per rendered frame and applied only as an offset when a list is drawn.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer.h"

namespace platform {

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}

// Looks up a layer's place in the project's order. An unknown name takes the rank of "Default",
// and the set of names already warned about limits the log to one warning per name instead of one
// per frame.
int RenderSystem::RankOf(const std::string& sortingLayer) {
  const int rank = engine_.GetProjectSettings().SortingLayerRank(sortingLayer);
  if (rank >= 0) return rank;
  if (warnedLayers_.insert(sortingLayer).second) {
    Log::Warning(
        "RenderSystem: sorting layer '{}' is not defined; drawing it with \"Default\" "
        "(add it with ProjectSettings::AddSortingLayer)",
        sortingLayer);
  }
  return engine_.GetProjectSettings().SortingLayerRank("Default");
}

const std::vector<RenderSystem::Pass>& RenderSystem::BuildFrame() {
  // The returned reference points at this member, so passes kept from an earlier call are gone
  // after this.
  passes_.clear();
  const ScreenState& screen = engine_.GetScreen();
  const Rect whole(0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height));

  // Copies: a renderer or layer that enables or disables something while drawing must not
  // change the lists being walked.
  std::vector<Camera*> cameras = Camera::GetAllCameras();
  // Stable, so cameras of equal depth keep the order in which they were listed.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  struct Entry {
    const Renderer* renderer;
    int rank;
    int order;
    unsigned layerBit;
  };
  std::vector<Entry> renderers;
  renderers.reserve(Renderer::GetAll().size());
  for (const Renderer* r : Renderer::GetAll()) {
    // The rank is looked up once per renderer here, not in each comparison of the sort. Masking
    // with 31 keeps the shift inside the 32 bits of the culling mask.
    renderers.push_back({r, RankOf(r->sortingLayerName), r->sortingOrder, 1u << (r->GetGameObject()->GetLayer() & 31)});
  }
  // Rank decides before order: rank 1 with order 0 draws after rank 0 with order 50. Full ties
  // keep the order of enabling, which needs the stable sort.
  std::stable_sort(renderers.begin(), renderers.end(), [](const Entry& a, const Entry& b) {
    return a.rank != b.rank ? a.rank < b.rank : a.order < b.order;
  });

  std::vector<ScreenLayer*> layers;
  for (ScreenLayer* layer : ScreenLayer::GetAll()) {
    if (layer->IsLayerVisible()) layers.push_back(layer);
  }
  std::stable_sort(layers.begin(), layers.end(), [](const ScreenLayer* a, const ScreenLayer* b) {
    return a->GetSortingOrder() < b->GetSortingOrder();
  });

  for (const Camera* camera : cameras) {
    Pass& pass = passes_.emplace_back();
    pass.camera = camera;
    pass.area = camera->GetPixelRect().Intersect(whole);
    pass.clears = camera->clearFlags == Camera::ClearFlags::SolidColor;
    pass.clearColor = camera->backgroundColor;
    // A camera that fills the screen needs no clip; a smaller one is clipped so its drawing cannot
    // spill outside its rectangle.
    const bool clip = !(pass.area == whole);
    if (clip) pass.list.PushClip(pass.area);
    for (const Entry& e : renderers) {
      if (camera->cullingMask & e.layerBit) e.renderer->Draw(pass.list, *camera);
    }
    for (ScreenLayer* layer : layers) {
      if (!layer->IsOverlay() && layer->GetRenderCamera() == camera) layer->DrawLayer(pass.list);
    }
    if (clip) pass.list.PopClip();
  }

  // Keeps a null camera and does not clear, so it draws over what the cameras left. Layers that
  // are not overlays but have no camera land here too.
  Pass& overlay = passes_.emplace_back();
  overlay.area = whole;
  for (ScreenLayer* layer : layers) {
    if (layer->IsOverlay() || !layer->GetRenderCamera()) layer->DrawLayer(overlay.list);
  }
  return passes_;
}

void RenderSystem::Shake(float seconds, float amplitude) {
  // Setting both to the same length starts the fade at full strength. A negative time counts as
  // zero and so ends any shake.
  shakeLeft_ = shakeLength_ = std::max(seconds, 0.0f);
  shakeAmplitude_ = std::max(amplitude, 0.0f);
}

void RenderSystem::AdvanceShake(float seconds) {
  if (shakeLeft_ <= 0) {
    shakeOffset_ = {0, 0};
    return;
  }
  // A small private generator, so shaking never moves the game's seeded random sequence.
  auto next = [this] {
    // Xorshift: a zero seed would stay zero for good, so the seed must start nonzero. The low 16
    // bits are then mapped from 0..65535 to -1..1.
    shakeSeed_ ^= shakeSeed_ << 13;
    shakeSeed_ ^= shakeSeed_ >> 17;
    shakeSeed_ ^= shakeSeed_ << 5;
    return static_cast<float>(shakeSeed_ & 0xFFFF) / 65535.0f * 2.0f - 1.0f;
  };
  // Fades linearly: amplitude 10 with 0.25 of 0.5 seconds left gives at most 5 pixels each way.
  // The offset is rounded to whole pixels.
  const float strength = shakeAmplitude_ * (shakeLength_ > 0 ? shakeLeft_ / shakeLength_ : 0);
  shakeOffset_ = {std::round(next() * strength), std::round(next() * strength)};
  shakeLeft_ -= seconds;
}

void RenderSystem::Render() {
  if (!device_) return;
  // Must come before BuildFrame, which takes the full-screen rectangle from the engine's screen
  // size.
  if (device_->GetWidth() != engine_.GetScreen().width || device_->GetHeight() != engine_.GetScreen().height) {
    Screen::SetSize(device_->GetWidth(), device_->GetHeight());
  }
  // Unscaled time lets a shake run out even while game time is slowed or stopped.
  AdvanceShake(engine_.GetTimeState().unscaledDeltaTime);
  BuildFrame();
  device_->BeginFrame();
  for (const Pass& pass : passes_) {
    if (pass.clears) device_->Clear(pass.area, pass.clearColor);
    // The offset moves the drawing but not the cleared area above.
    device_->Draw(pass.list, shakeOffset_);
  }
  device_->EndFrame();
}

}  // namespace platform
