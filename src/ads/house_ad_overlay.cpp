/*
 * Draws house ads on one prefab-built canvas: a full-screen ad with a countdown, a banner with an
 * expanded view, and a consent form. Create ties the overlay and the shared HouseAdNetwork to each
 * other: Update ticks the network, and the ad buttons answer it with Click, FinishShowing or
 * CollapseBanner. ShowFullScreen resets the state of a showing, Update advances it and BtnClose
 * judges it. The consent form bypasses the network and answers through a callback. A view the
 * prefab leaves unset is skipped.
 */
#include "ads/house_ad_overlay.h"

#include <cmath>
#include <utility>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/render/sprite.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_geometry.h"

namespace game {

using platform::Log;

namespace {
// Not cleared in OnDestroy: Current goes through the Ref, which is what yields null once the
// overlay is gone.
platform::Ref<HouseAdOverlay> current;
// Where the banner's icon starts from the left edge, in the overlay's units.
constexpr float kBannerIconLeft = 25.0f;

std::shared_ptr<platform::Sprite> Art(const std::string& path) {
  if (path.empty()) return nullptr;
  return platform::Resources::Load<platform::Sprite>(path);
}
}  // namespace

HouseAdOverlay* HouseAdOverlay::Create(std::shared_ptr<HouseAdNetwork> network) {
  platform::GameObject* root = platform::Instantiate(platform::Resources::Load<platform::Prefab>("Ads/HouseAdOverlay"));
  ERR_FAIL_IF_V(!root, nullptr, "the house ad overlay 'Ads/HouseAdOverlay' could not be built; ads cannot show");
  HouseAdOverlay* overlay = root->GetComponent<HouseAdOverlay>();
  ERR_FAIL_IF_V(!overlay, nullptr, "'Ads/HouseAdOverlay' has no HouseAdOverlay component");
  platform::DontDestroyOnLoad(root);
  overlay->network_ = std::move(network);
  // The parameter was moved from just above, so the network is reached through network_. A null
  // network is allowed and leaves the overlay without clicks or reports.
  if (overlay->network_) overlay->network_->SetOverlay(overlay);
  current = platform::Ref<HouseAdOverlay>(overlay);
  return overlay;
}

HouseAdOverlay* HouseAdOverlay::Current() { return current.Get(); }

void HouseAdOverlay::OnDestroy() {
  // The network is shared and can outlive the overlay, so it must let go of the pointer Create
  // gave it.
  if (network_) network_->SetOverlay(nullptr);
}

bool HouseAdOverlay::IsCovering() const { return fullScreen.Get() && fullScreen->IsActiveSelf(); }

void HouseAdOverlay::Update() {
  const float dt = platform::Time::GetUnscaledDeltaTime();
  // Ticked before the covering test, because the network's loads must advance with no ad on screen
  // too.
  if (network_) network_->Tick(dt);
  if (!IsCovering()) return;
  shown_ += dt;
  // Rounded up so the number reaches 0 only when the full time is over: with closeAfter_ 5 and
  // shown_ 3.2, 1.8 is left and the text says 2.
  const int left = static_cast<int>(std::ceil(closeAfter_ - shown_));
  if (platform::Text* text = countdown.Get()) {
    if (rewarded_) {
      text->SetText(left > 0 ? "Reward in " + std::to_string(left) : "Reward earned");
    } else {
      text->SetText(left > 0 ? std::to_string(left) : "");
    }
  }
  // A rewarded ad may be closed early, and BtnClose then reports it as not watched; other ads wait
  // for the countdown.
  if (platform::GameObject* close = closeButton.Get()) close->SetActive(rewarded_ || left <= 0);
}

void HouseAdOverlay::ShowFullScreen(const HouseAd& ad, float closeAfter, bool rewarded) {
  shown_ = 0;
  closeAfter_ = closeAfter;
  rewarded_ = rewarded;
  target_ = ad.target;
  if (platform::Image* image = art.Get()) image->sprite = Art(ad.art);
  if (platform::Text* t = headline.Get()) t->SetText(ad.headline);
  if (platform::Text* t = body.Get()) t->SetText(ad.body);
  if (platform::Text* t = callToAction.Get()) t->SetText(ad.callToAction);
  if (platform::GameObject* close = closeButton.Get()) close->SetActive(rewarded || closeAfter <= 0);
  if (platform::GameObject* cover = fullScreen.Get()) cover->SetActive(true);
  // Fills in the countdown text at once. Update returns early unless the cover is active, so this
  // comes after SetActive(true).
  Update();
}

void HouseAdOverlay::BtnClose() {
  // A second press finds the cover already down, so each showing is finished once.
  if (!IsCovering()) return;
  if (!rewarded_ && shown_ < closeAfter_) return;  // the countdown has not run out
  // The cover goes down before the network is told, so IsCovering is already false inside
  // FinishShowing.
  fullScreen->SetActive(false);
  const bool watched = shown_ >= closeAfter_;
  if (network_) network_->FinishShowing(watched);
}

void HouseAdOverlay::BtnAdClick() {
  if (network_) network_->Click(target_);
}

void HouseAdOverlay::ShowBanner(const HouseAd& ad, bool collapsible, float heightPixels) {
  bannerTarget_ = ad.target;
  // The strip is exactly as tall as the device's banner, which is the room the screens keep.
  if (platform::GameObject* b = banner.Get(); b && heightPixels > 0) {
    if (auto* rect = dynamic_cast<platform::RectTransform*>(b->GetTransform())) {
      const platform::Canvas* canvas = platform::FindCanvasOf(*rect);
      // Screen pixels become canvas units: 150 pixels at scale 2.5 give 60 units, hence a 48-unit
      // icon and a text start of 25 + 48 + 30 = 103. Without a canvas or a positive scale, pixels
      // count as units.
      const float units = heightPixels / (canvas && canvas->GetScaleFactor() > 0 ? canvas->GetScaleFactor() : 1.0f);
      rect->SetSizeDelta({rect->GetSizeDelta().x, units});
      const float iconSide = units * 0.8f;
      if (platform::Image* icon = bannerArt.Get()) {
        if (auto* iconRect = dynamic_cast<platform::RectTransform*>(icon->GetTransform())) {
          iconRect->SetSizeDelta({iconSide, iconSide});
        }
      }
      // The line starts right of the icon and stops short of the ad mark.
      if (platform::Text* text = bannerText.Get()) {
        if (auto* textRect = dynamic_cast<platform::RectTransform*>(text->GetTransform())) {
          const float left = kBannerIconLeft + iconSide + 30.0f;
          textRect->SetOffsetMin({left, textRect->GetOffsetMin().y});
          textRect->SetOffsetMax({-80.0f, textRect->GetOffsetMax().y});
        }
      }
      if (platform::GameObject* e = bannerExpanded.Get()) {
        if (auto* expandedRect = dynamic_cast<platform::RectTransform*>(e->GetTransform())) {
          expandedRect->SetAnchoredPosition({expandedRect->GetAnchoredPosition().x, -units});
        }
      }
    }
  }
  if (platform::Image* image = bannerArt.Get()) image->sprite = Art(ad.icon);
  if (platform::Text* text = bannerText.Get()) text->SetText(ad.headline + " - " + ad.callToAction);
  if (platform::Image* image = bannerExpandedArt.Get()) image->sprite = Art(ad.art);
  if (platform::GameObject* b = banner.Get()) b->SetActive(true);
  if (platform::GameObject* e = bannerExpanded.Get()) e->SetActive(collapsible);
}

void HouseAdOverlay::HideBanner() {
  if (platform::GameObject* b = banner.Get()) b->SetActive(false);
  if (platform::GameObject* e = bannerExpanded.Get()) e->SetActive(false);
}

void HouseAdOverlay::BtnBannerClick() {
  if (network_) network_->Click(bannerTarget_);
}

void HouseAdOverlay::BtnCollapse() {
  // Only an open expanded view counts as a collapse, so repeated presses reach the network once.
  if (platform::GameObject* e = bannerExpanded.Get(); e && e->IsActiveSelf()) {
    e->SetActive(false);
    if (network_) network_->CollapseBanner();
  }
}

void HouseAdOverlay::ShowConsent(std::function<void(bool)> chosen) {
  consentChosen_ = std::move(chosen);
  if (platform::GameObject* panel = consentPanel.Get()) panel->SetActive(true);
}

void HouseAdOverlay::BtnConsent() {
  if (platform::GameObject* panel = consentPanel.Get()) panel->SetActive(false);
  // The callback is emptied before it runs, so a second press does nothing and a callback that
  // calls ShowConsent again keeps its new one.
  if (auto chosen = std::exchange(consentChosen_, nullptr)) chosen(true);
}

void HouseAdOverlay::BtnDoNotConsent() {
  if (platform::GameObject* panel = consentPanel.Get()) panel->SetActive(false);
  if (auto chosen = std::exchange(consentChosen_, nullptr)) chosen(false);
}

// The prefab binds views and buttons by these strings, so renaming one here needs the same change
// there.
void HouseAdOverlay::Reflect(platform::TypeBuilder<HouseAdOverlay>& t) {
  t.Field("fullScreen", &HouseAdOverlay::fullScreen)
      .Field("art", &HouseAdOverlay::art)
      .Field("headline", &HouseAdOverlay::headline)
      .Field("body", &HouseAdOverlay::body)
      .Field("callToAction", &HouseAdOverlay::callToAction)
      .Field("countdown", &HouseAdOverlay::countdown)
      .Field("closeButton", &HouseAdOverlay::closeButton)
      .Field("banner", &HouseAdOverlay::banner)
      .Field("bannerArt", &HouseAdOverlay::bannerArt)
      .Field("bannerText", &HouseAdOverlay::bannerText)
      .Field("bannerExpanded", &HouseAdOverlay::bannerExpanded)
      .Field("bannerExpandedArt", &HouseAdOverlay::bannerExpandedArt)
      .Field("consentPanel", &HouseAdOverlay::consentPanel)
      .Method("BtnClose", &HouseAdOverlay::BtnClose)
      .Method("BtnAdClick", &HouseAdOverlay::BtnAdClick)
      .Method("BtnBannerClick", &HouseAdOverlay::BtnBannerClick)
      .Method("BtnCollapse", &HouseAdOverlay::BtnCollapse)
      .Method("BtnConsent", &HouseAdOverlay::BtnConsent)
      .Method("BtnDoNotConsent", &HouseAdOverlay::BtnDoNotConsent);
}

}  // namespace game
