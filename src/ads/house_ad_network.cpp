/*
 * Plays the part of a mediation SDK, a banner and native ad network and a consent tool inside the
 * game. Load requests only arm countdowns; Tick runs them down, rolls for failure and fill, picks
 * an ad and reports to the handlers or listeners. Show passes a ready full-screen ad to the
 * overlay, which ends the showing through FinishShowing, and that sends the closing notifications.
 * Initialization, consent updates and form loads answer through the main-thread queue instead of
 * from inside the call. The stored consent choice decides which ads may be picked.
 */
#include "ads/house_ad_network.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "ads/house_ad_overlay.h"
#include "navigation/banner.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/preferences.h"
#include "platform/services/url_opener.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/graphic.h"

namespace game {

using platform::AdFormat;
using platform::AdNotification;
using platform::Log;

bool HouseAdSettings::Parse(const std::string& text) {
  // With exceptions off, malformed text yields a discarded value, which is not an object, so the
  // method returns false before any setting has changed.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return false;
  // A missing member or one of another type leaves the setting alone. The number is converted to
  // the setting's own type, so 1500.9 for bannerRevenueMicros becomes 1500.
  auto number = [&j](const char* key, auto& out) {
    if (j.contains(key) && j[key].is_number()) out = j[key].get<std::decay_t<decltype(out)>>();
  };
  number("latencySeconds", latencySeconds);
  number("fillRate", fillRate);
  number("bannerFillRate", bannerFillRate);
  number("nativeFillRate", nativeFillRate);
  number("loadFailureRate", loadFailureRate);
  number("interstitialCountdown", interstitialCountdown);
  number("rewardedLength", rewardedLength);
  number("appOpenExpiryHours", appOpenExpiryHours);
  number("interstitialExpiryHours", interstitialExpiryHours);
  number("rewardedExpiryHours", rewardedExpiryHours);
  number("bannerRevenueMicros", bannerRevenueMicros);
  if (j.contains("failDisplay") && j["failDisplay"].is_boolean()) failDisplay = j["failDisplay"].get<bool>();
  // Rates are compared with a roll from 0 up to but not including 1, so 1.4 is cut to 1, which
  // always succeeds, and -0.2 to 0, which never does.
  fillRate = std::clamp(fillRate, 0.0f, 1.0f);
  bannerFillRate = std::clamp(bannerFillRate, 0.0f, 1.0f);
  nativeFillRate = std::clamp(nativeFillRate, 0.0f, 1.0f);
  loadFailureRate = std::clamp(loadFailureRate, 0.0f, 1.0f);
  latencySeconds = std::clamp(latencySeconds, 0.0f, 600.0f);
  if (j.contains("ads") && j["ads"].is_array()) {
    // An array in the file replaces the list instead of adding to it. If it ends up empty, the
    // constructor puts in a built-in ad.
    ads.clear();
    for (const auto& a : j["ads"]) {
      if (!a.is_object()) continue;
      HouseAd ad;
      ad.art = a.value("art", "");
      ad.icon = a.value("icon", "");
      ad.headline = a.value("headline", "");
      ad.body = a.value("body", "");
      ad.callToAction = a.value("callToAction", "");
      ad.target = a.value("target", "");
      ad.personalised = a.value("personalised", false);
      ads.push_back(std::move(ad));
    }
  }
  return true;
}

// Each mode overwrites just the fields it needs and keeps the rest, so it has to be applied after
// Parse. "nofill", for example, leaves loadFailureRate as it was, and some loads may still report
// a network error instead of no fill.
bool HouseAdSettings::ApplyMode(const std::string& mode) {
  if (mode == "fill") {
    fillRate = bannerFillRate = nativeFillRate = 1;
    loadFailureRate = 0;
    failDisplay = false;
  } else if (mode == "nofill") {
    fillRate = bannerFillRate = nativeFillRate = 0;
  } else if (mode == "slow") {
    latencySeconds = 8;
  } else if (mode == "fail-display") {
    // Show looks at failDisplay only once an ad is ready, so the fill rates are raised to let
    // loads get that far.
    fillRate = bannerFillRate = nativeFillRate = 1;
    failDisplay = true;
  } else {
    return false;
  }
  return true;
}

HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings, std::uint32_t seed)
    : settings_(std::move(settings)), random_(seed ? seed : 1) {
  // The list must hold at least one ad, because PickAd divides by its size and falls back on its
  // first element. This one is not personalised, so it can be served without consent.
  if (settings_.ads.empty()) {
    settings_.ads.push_back({"Ads/house_kitchen", "Ads/house_icon", "Reelhand", "Reach, wrap and bring it home.",
                             "Play", "https://example.com/reelhand", false});
  }
}

bool HouseAdNetwork::Roll(float chance) {
  random_ = random_ * 1664525u + 1013904223u;  // one seeded source, so runs replay exactly
  // The upper 24 bits give a value in [0, 1) that a float holds exactly. With random_ at
  // 0x80000000 the value is 0.5, which passes a chance of 0.6 but not one of 0.5. Every call
  // advances the sequence, so adding or removing a roll anywhere changes all later outcomes of a
  // seeded run.
  return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24) < chance;
}

bool HouseAdNetwork::PersonalisedAllowed() {
  if (platform::PlayerPrefs::GetInt("IABTCF_gdprApplies", 0) == 0) return true;
  const std::string purposes = platform::PlayerPrefs::GetString("IABTCF_PurposeConsents", "");
  // Storing (1), basic ads (2) and personalised ads profile and selection (3, 4).
  return purposes.size() >= 4 && purposes.compare(0, 4, "1111") == 0;
}

const HouseAd& HouseAdNetwork::PickAd() {
  const bool personalised = PersonalisedAllowed();
  for (std::size_t tries = 0; tries < settings_.ads.size(); ++tries) {
    // One cursor serves all formats in turn, and a skipped ad moves it on as well. With three ads,
    // the second personalised and no consent, the picks run first, third, first, third.
    const HouseAd& ad = settings_.ads[nextAd_++ % settings_.ads.size()];
    if (personalised || !ad.personalised) return ad;
  }
  return settings_.ads[0];
}

void HouseAdNetwork::Initialize(std::function<void()> initialized) {
  platform::MainThreadQueue::Main().Post([initialized = std::move(initialized)] {
    if (initialized) initialized();
  });
}

void HouseAdNetwork::Subscribe(AdFormat format, Handler handler) { handlers_[format].push_back(std::move(handler)); }

void HouseAdNetwork::Deliver(AdFormat format, AdNotification kind, std::string error) {
  platform::AdEvent e;
  e.format = format;
  e.kind = kind;
  // The id is the one passed to the latest Load of this format; it is empty if the format was
  // never loaded.
  e.unitId = slots_[format].unitId;
  e.error = std::move(error);
  if (kind == AdNotification::RewardReceived) {
    e.rewardLabel = "reward";
    e.rewardAmount = 1;
  }
  Log::Debug("house ads: {} {}", platform::AdFormatName(format), platform::AdNotificationName(kind));
  for (const Handler& h : handlers_[format]) h(e);
}

void HouseAdNetwork::Load(AdFormat format, const std::string& unitId) {
  Slot& slot = slots_[format];
  slot.unitId = unitId;
  // A running load keeps its countdown, and an ad that IsReady accepts is kept without a second
  // Loaded notification. The IsReady call also drops an expired ad, which then gets replaced here.
  if (slot.loading || (slot.ready && IsReady(format, unitId))) return;
  slot.loading = true;
  slot.ready = false;
  slot.remaining = settings_.latencySeconds;
}

double HouseAdNetwork::ExpiryHours(AdFormat format) const {
  switch (format) {
    case AdFormat::AppOpen: return settings_.appOpenExpiryHours;
    case AdFormat::Interstitial: return settings_.interstitialExpiryHours;
    case AdFormat::Rewarded: return settings_.rewardedExpiryHours;
  }
  return 1;
}

bool HouseAdNetwork::IsReady(AdFormat format, const std::string&) {
  Slot& slot = slots_[format];
  if (!slot.ready) return false;
  // Asking has a side effect: an expired ad is discarded. At 4 hours the limit is 14400 seconds,
  // and an ad of exactly that age is already too old.
  if (platform::WallClock::SecondsSince(slot.loadedAt) >= ExpiryHours(format) * 3600.0) {
    Log::Debug("house ads: the loaded {} ad expired", platform::AdFormatName(format));
    slot.ready = false;
    return false;
  }
  // One full-screen ad at a time: while one is up, no format is ready, so a second Show ends in
  // DisplayFailed.
  return !showing_;
}

void HouseAdNetwork::Show(AdFormat format, const std::string& unitId) {
  if (!IsReady(format, unitId)) {
    // This failure reaches the handlers before Show returns, unlike the display failure below,
    // which is posted.
    Deliver(format, AdNotification::DisplayFailed, "no ad ready");
    return;
  }
  Slot& slot = slots_[format];
  // The ad is used up whatever happens next, so a failed display needs a new Load too.
  slot.ready = false;
  if (settings_.failDisplay || !overlay_) {
    platform::MainThreadQueue::Main().Post(
        [this, format] { Deliver(format, AdNotification::DisplayFailed, "display failed"); });
    return;
  }
  // Set before the overlay is called, since FinishShowing ignores a report that arrives while
  // nothing is showing.
  showing_ = true;
  showingFormat_ = format;
  // Copied, because a Load during the showing can put another ad into the slot.
  showingAd_ = slot.ad;
  const bool rewarded = format == AdFormat::Rewarded;
  const float closeAfter = rewarded                      ? settings_.rewardedLength
                           : format == AdFormat::AppOpen ? 0.0f
                                                         : settings_.interstitialCountdown;
  overlay_->ShowFullScreen(showingAd_, closeAfter, rewarded);
  // The ad's activity covers the game's, as on a phone: the game is paused first.
  if (platform::Engine::HasCurrent()) platform::Engine::Current().QueueInput(platform::InputEvent::Pause(true));
  platform::MainThreadQueue::Main().Post([this, format] { Deliver(format, AdNotification::Displayed); });
}

void HouseAdNetwork::FinishShowing(bool watched) {
  // A repeated report of the same ending is ignored, so the reward and Hidden go out once per
  // showing.
  if (!showing_) return;
  // Cleared before the handlers run, because one of them may show the next ad at once and IsReady
  // would refuse it. The format is copied for the same reason: such a Show overwrites
  // showingFormat_.
  showing_ = false;
  const AdFormat format = showingFormat_;
  // The reward goes out ahead of Hidden, so a handler already knows at closing whether it was
  // earned.
  if (format == AdFormat::Rewarded && watched) Deliver(format, AdNotification::RewardReceived);
  Deliver(format, AdNotification::Hidden);
  // The game's activity comes back after the ad's is gone.
  if (platform::Engine::HasCurrent()) platform::Engine::Current().QueueInput(platform::InputEvent::Pause(false));
}

void HouseAdNetwork::Click(const std::string& target) {
  // Only a full-screen ad reports a click here; a tap on the banner with nothing showing just
  // opens the target.
  if (showing_) Deliver(showingFormat_, AdNotification::Clicked);
  if (!target.empty()) platform::Browser::OpenURL(target);
}

void HouseAdNetwork::Tick(float realSeconds) {
  // Handlers called from this loop may call Load; inserting into a std::map leaves the running
  // iteration valid.
  for (auto& [format, slot] : slots_) {
    if (!slot.loading) continue;
    slot.remaining -= realSeconds;
    if (slot.remaining > 0) continue;
    // Cleared before delivery, so a handler can answer LoadFailed with another Load, which would
    // otherwise be ignored as already running.
    slot.loading = false;
    // The fill roll is drawn only when the failure roll passes. With a failure rate of 0.1 and a
    // fill rate of 0.5, 10% of loads end in a network error, 45% in no fill and 45% in an ad.
    if (Roll(settings_.loadFailureRate)) {
      Deliver(format, AdNotification::LoadFailed, "network error");
    } else if (!Roll(settings_.fillRate)) {
      Deliver(format, AdNotification::LoadFailed, "no fill");
    } else {
      // The slot is complete before Loaded goes out, so a handler may call Show straight away.
      slot.ready = true;
      slot.loadedAt = platform::WallClock::Now();
      slot.ad = PickAd();
      Deliver(format, AdNotification::Loaded);
    }
  }
  if (bannerLoading_) {
    bannerRemaining_ -= realSeconds;
    if (bannerRemaining_ <= 0) {
      bannerLoading_ = false;
      // On no fill the earlier bannerAd_ and bannerFilled_ stay, so a banner on screen keeps its
      // old ad.
      if (!Roll(settings_.bannerFillRate)) {
        if (banner_.loadFailed) banner_.loadFailed("no fill");
      } else {
        bannerAd_ = PickAd();
        bannerFilled_ = true;
        // Read before the callback, which may itself call ShowBanner. A banner first shown there
        // has been displayed already, and a second DisplayBanner would report its revenue twice;
        // one hidden there must stay hidden.
        const bool wasVisible = bannerVisible_;
        if (banner_.loaded) banner_.loaded();
        // A view already on screen shows its new ad at once, expanded again for a collapsible
        // request, as a real banner view does.
        if (wasVisible && bannerVisible_) DisplayBanner();
      }
    }
  }
  // Finished ids are collected first, because erasing entries or running listeners that request
  // new ads inside the loop above could upset the iteration.
  std::vector<int> done;
  for (auto& [id, pending] : natives_) {
    pending.remaining -= realSeconds;
    if (pending.remaining <= 0) done.push_back(id);
  }
  for (int id : done) {
    PendingNative pending = std::move(natives_[id]);
    natives_.erase(id);
    if (!Roll(settings_.nativeFillRate)) {
      if (pending.listener.loadFailed) pending.listener.loadFailed("no fill");
      continue;
    }
    const HouseAd& ad = PickAd();
    // Stored before the loaded callback, so views registered from it lead to a known ad. The entry
    // stays until DestroyNative, and the listener is copied because it is still called below.
    nativeAds_[id] = LoadedNative{ad, pending.listener};
    platform::NativeAdContent content{id, ad.headline, ad.body, ad.callToAction, ad.icon, "Ads/ad_choices", ad.target};
    if (pending.listener.loaded) pending.listener.loaded(content);
    // Our panels are on screen whenever they are placed; count the impression at once.
    if (pending.listener.impression) pending.listener.impression();
  }
}

void HouseAdNetwork::Initialize(std::function<void(const std::string&)> done) {
  platform::MainThreadQueue::Main().Post([done = std::move(done)] {
    if (done) done("house network ready");
  });
}

platform::AdSize HouseAdNetwork::AnchoredAdaptiveSize(int screenWidth) {
  // The device's own banner height, the one the screens keep free for it.
  return {screenWidth, static_cast<int>(Banner::GetBannerHeight())};
}

void HouseAdNetwork::CreateBanner(const std::string&, platform::AdSize size, platform::BannerListener listener) {
  banner_ = std::move(listener);
  bannerSize_ = size;
  bannerExists_ = true;
}

void HouseAdNetwork::LoadBanner(const platform::AdRequest& request) {
  if (!bannerExists_) return;
  auto it = request.extras.find("collapsible");
  // Only the value "top" asks for the expanded view; any other value, or none, gives a plain
  // banner.
  bannerCollapsible_ = it != request.extras.end() && it->second == "top";
  bannerLoading_ = true;
  // Unlike Load, a repeated request starts the countdown afresh.
  bannerRemaining_ = settings_.latencySeconds;
}

// A call before the first fill is not remembered: bannerVisible_ stays false, so the owner has to
// call again once the ad has loaded.
void HouseAdNetwork::ShowBanner() {
  // A view that never received an ad shows nothing and earns nothing, as a real banner view.
  if (!bannerExists_ || !bannerFilled_ || !overlay_) return;
  bannerVisible_ = true;
  DisplayBanner();
}

void HouseAdNetwork::DisplayBanner() {
  overlay_->ShowBanner(bannerAd_, bannerCollapsible_, static_cast<float>(bannerSize_.height));
  if (bannerCollapsible_ && banner_.opened) banner_.opened();
  bannerCollapsible_ = false;  // the expanded view comes once per collapsible request
  // The revenue of the impression follows it, as a real view reports it after showing.
  platform::MainThreadQueue::Main().Post([this] {
    // The listener is read when the posted task runs, so a banner destroyed in the meantime
    // reports nothing. The default of 1500 micro-units stands for 0.0015 of the currency unit.
    if (banner_.paid) banner_.paid(settings_.bannerRevenueMicros);
  });
}

void HouseAdNetwork::CollapseBanner() {
  if (banner_.closed) banner_.closed();
}

void HouseAdNetwork::HideBanner() {
  // With this cleared, a load that finishes later fills the banner without putting it back on
  // screen.
  bannerVisible_ = false;
  if (overlay_) overlay_->HideBanner();
}

void HouseAdNetwork::DestroyBanner() {
  HideBanner();
  bannerExists_ = false;
  bannerFilled_ = false;
  banner_ = {};
}

int HouseAdNetwork::LoadNative(const std::string&, const platform::AdRequest&, platform::NativeListener listener) {
  // Ids start at 1, which leaves 0 free to mean no request. The listener runs from Tick at the
  // earliest, so the caller has the id before any result arrives.
  natives_[++nextNative_] = PendingNative{settings_.latencySeconds, std::move(listener)};
  return nextNative_;
}

namespace {

// Catches taps on a view of a native ad, as a real network's view registration does.
class HouseNativeClick : public platform::Component, public platform::IPointerClickHandler {
 public:
  std::function<void()> onClick;
  void OnPointerClick(platform::PointerEventData&) override {
    if (onClick) onClick();
  }
};

}  // namespace

void HouseAdNetwork::RegisterNativeView(int adId, const std::string& part, platform::GameObject* view) {
  if (!view) return;
  Log::Debug("house ads: native {} shows its {} in '{}'", adId, part, view->GetName());
  // AdChoices opens the network's own information page on a real network; ours has none.
  if (part == "adchoices") return;
  // A graphic that is not a raycast target lets taps pass through, and the catcher below would get
  // none.
  if (auto* graphic = view->GetComponent<platform::Graphic>()) graphic->raycastTarget = true;
  auto* click = view->GetComponent<HouseNativeClick>();
  // Panels are reused from one ad to the next, so an existing catcher is kept and its action
  // replaced. A tap then counts once, for the newest ad.
  if (!click) click = view->AddComponent<HouseNativeClick>();
  std::weak_ptr<HouseAdNetwork*> network = self_;
  click->onClick = [network, adId] {
    if (auto alive = network.lock()) (*alive)->ClickNative(adId);
  };
}

void HouseAdNetwork::ClickNative(int adId) {
  auto it = nativeAds_.find(adId);
  if (it == nativeAds_.end()) return;
  // Copies: the listener may destroy the ad.
  const std::string target = it->second.ad.target;
  const std::function<void()> clicked = it->second.listener.clicked;
  if (clicked) clicked();
  if (!target.empty()) platform::Browser::OpenURL(target);
}

void HouseAdNetwork::DestroyNative(int adId) { nativeAds_.erase(adId); }

// ---- consent ---------------------------------------------------------------------------

namespace {

class HouseConsentForm : public platform::ConsentForm {
 public:
  void Show(std::function<void(const std::string&)> dismissed) override {
    HouseAdOverlay* overlay = HouseAdOverlay::Current();
    if (!overlay) {
      // No choice is stored on this path, so the status stays as it was and the form can be asked
      // for again.
      if (dismissed) dismissed("no overlay to show the form on");
      return;
    }
    overlay->ShowConsent([dismissed](bool consent) {
      // Stored before the callback, so a status read inside it already gives Obtained.
      HouseConsent::StoreChoice(consent);
      if (dismissed) dismissed("");
    });
  }
};

}  // namespace

HouseConsent::HouseConsent(bool eea, std::string deviceId) : eea_(eea), deviceId_(std::move(deviceId)) {}

void HouseConsent::Update(const platform::ConsentRequestParameters& parameters,
                          std::function<void(const std::string&)> done) {
  const auto& ids = parameters.debugSettings.testDeviceHashedIds;
  if (parameters.debugSettings.debugGeography == platform::DebugGeography::EEA &&
      std::find(ids.begin(), ids.end(), deviceId_) != ids.end()) {
    // The flag is only ever raised here; a later request without the debug geography does not
    // lower it again.
    eea_ = true;  // the debug geography applies to the listed test devices only
  }
  // Replaces a 1 left by an earlier choice, so that PersonalisedAllowed no longer looks at the
  // stored purposes.
  if (!eea_) platform::PlayerPrefs::SetInt("IABTCF_gdprApplies", 0);
  platform::MainThreadQueue::Main().Post([done = std::move(done)] {
    if (done) done("");
  });
}

void HouseConsent::LoadConsentForm(
    std::function<void(std::shared_ptr<platform::ConsentForm>, const std::string&)> done) {
  platform::MainThreadQueue::Main().Post([done = std::move(done)] {
    if (done) done(std::make_shared<HouseConsentForm>(), "");
  });
}

platform::ConsentStatus HouseConsent::GetConsentStatus() {
  if (!eea_) return platform::ConsentStatus::NotRequired;
  // What counts is that the key exists, not its value: a stored "no" is Obtained as well, and the
  // player is not asked again at the next launch.
  return platform::PlayerPrefs::HasKey(kChoiceKey) ? platform::ConsentStatus::Obtained
                                                   : platform::ConsentStatus::Required;
}

// A refusal therefore still lets ads be requested; it only narrows what PickAd may choose.
bool HouseConsent::CanRequestAds() { return GetConsentStatus() != platform::ConsentStatus::Required; }

void HouseConsent::StoreChoice(bool consent) {
  platform::PlayerPrefs::SetString(kChoiceKey, consent ? "yes" : "no");
  // PersonalisedAllowed reads the purposes below only when this is not 0, so a refusal would have
  // no effect without it.
  platform::PlayerPrefs::SetInt("IABTCF_gdprApplies", 1);
  // Ten purposes, one digit each; a refusal keeps only what serving any ad needs (none here).
  platform::PlayerPrefs::SetString("IABTCF_PurposeConsents", consent ? "1111111111" : "0000000000");
  // A local record of the choice in the key's place; our own network is its only reader.
  platform::PlayerPrefs::SetString("IABTCF_TCString",
                                   consent ? "reelhand-local.consent.1111111111" : "reelhand-local.consent.0000000000");
  // Written out at once, so the choice is not lost if the game is closed abruptly.
  platform::PlayerPrefs::Save();
}

}  // namespace game
