/*
 * Turns banner height and safe inset from screen pixels into canvas units and writes them to the
 * offsets of its own rectangle, on enabling and again in each LateUpdate.
 */
#include "ads/ad_room.h"

#include <cmath>

#include "ads/app_open_ad_manager.h"
#include "navigation/banner.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"

namespace game {

float AdRoom::TopPixels() const { return keepBannerRoom ? AppOpenAdManager::BannerRoomPixels() : 0.0f; }

float AdRoom::BottomPixels() const { return keepSafeInsetBottom ? Banner::GetSafeInsetBottom() : 0.0f; }

void AdRoom::OnEnable() { Apply(); }

void AdRoom::LateUpdate() { Apply(); }

void AdRoom::Apply() {
  auto* rect = dynamic_cast<platform::RectTransform*>(GetTransform());
  if (!rect) return;
  const platform::Canvas* canvas = platform::FindCanvasOf(*rect);
  // Offsets are in canvas units: 150 pixels at scale 1.5 become 100. With no canvas or a zero
  // scale, 1 is used, which avoids a division by zero.
  const float scale = canvas && canvas->GetScaleFactor() > 0 ? canvas->GetScaleFactor() : 1.0f;
  const float top = TopPixels() / scale;
  const float bottom = BottomPixels() / scale;
  const platform::Vector2 min = rect->GetOffsetMin();
  const platform::Vector2 max = rect->GetOffsetMax();
  // Only a change is written, so a still screen is not laid out again every frame.
  if (std::abs(min.y - bottom) > 0.01f) rect->SetOffsetMin({min.x, bottom});
  // Top room is stored as a negative offset, so max.y of -100 and a top of 100 sum to zero when
  // nothing has moved.
  if (std::abs(max.y + top) > 0.01f) rect->SetOffsetMax({max.x, -top});
}

void AdRoom::Reflect(platform::TypeBuilder<AdRoom>& t) {
  t.Field("keepBannerRoom", &AdRoom::keepBannerRoom).Field("keepSafeInsetBottom", &AdRoom::keepSafeInsetBottom);
}

}  // namespace game
