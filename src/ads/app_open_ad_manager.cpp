/*
 * Runs the game's ads over two services: mediation for interstitial, rewarded and app-open ads,
 * the ad network for the banner and the native panel. OnEnable starts mediation, and its callback
 * subscribes and loads the three formats; InitAdsAfterGDPR starts the network separately. A show
 * call only opens an ad, while reloads, rewards and pacing happen in the event handlers.
 * ResumeFromAds joins these paths: showing a full-screen ad sets it, so coming back from that ad
 * does not open an app-open ad on top. SDK callbacks hold a Ref to the manager and do nothing once
 * it is gone.
 */
#include "ads/app_open_ad_manager.h"

#include <utility>

#include "analytics/my_firebase.h"
#include "data/data_param.h"
#include "navigation/banner.h"
#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/services/wall_clock.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace game {

using platform::AdEvent;
using platform::AdFormat;
using platform::AdNotification;
using platform::Log;

namespace {

platform::MediationSdkService& Mediation() { return platform::MediationSdk::service.Get(); }
platform::AdNetworkSdkService& Network() { return platform::AdNetworkSdk::service.Get(); }

// With no MyFirebase instance yet, ads count as on. Rewarded ads do not ask this, so they stay
// available when the other formats are off.
bool AdsOff() {
  MyFirebase* firebase = MyFirebase::Get();
  return firebase && firebase->anAds;
}

bool LoadingSceneActive() { return platform::SceneManager::GetActiveScene().GetName() == "Loading"; }

// An empty list gives an empty id instead of reading past its end.
std::string First(const std::vector<std::string>& list) { return list.empty() ? std::string() : list[0]; }

// Shared by the first banner load and the timed reload, so both ask for the same kind of banner.
platform::AdRequest CollapsibleRequest() {
  platform::AdRequest request;
  request.extras["collapsible"] = "top";
  return request;
}

}  // namespace

void AppOpenAdManager::Awake() {
  // The run's one manager lives across every scene load, or the first level load would take
  // every ad request and native panel with it; a later copy is ignored.
  if (!instance.Claim(this)) return;
  platform::DontDestroyOnLoad(GetGameObject());
  // Native panels park hidden under the first child, so they ride along across scenes.
  if (GetTransform()->GetChildCount() == 0) platform::GameObject::Create("NativeParking", GetTransform());
  // Runs after the parking child exists, because the panel is built under it. A list that already
  // has slots is kept.
  if (nativeAds.empty()) BuildNativeSlot();
}

void AppOpenAdManager::BuildNativeSlot() {
  // Slot 0 is the game's own drawing of a native ad: icon, headline, body and call to action.
  auto prefab = platform::Resources::Load<platform::Prefab>("Ads/NativePanel");
  if (!prefab) return;  // a build without the panel art shows no native ad
  platform::GameObject* panel = prefab->Instantiate(NativeParking());
  ERR_FAIL_IF(!panel, "the native panel 'Ads/NativePanel' could not be built");
  platform::Transform* root = panel->GetTransform();
  // T appears only in the return type and cannot be deduced, hence the explicit operator() calls
  // below. A missing child gives an empty Ref, and later users check for that, so art lacking one
  // part still shows the others.
  auto find = [root]<class T>(const char* path) -> platform::Ref<T> {
    platform::Transform* child = root->Find(path);
    return platform::Ref<T>(child ? child->GetGameObject()->GetComponent<T>() : nullptr);
  };
  NativeAdsInfo slot;
  slot.panel = platform::Ref<platform::GameObject>(panel);
  slot.adIcon = find.template operator()<platform::RawImage>("Icon");
  slot.adChoices = find.template operator()<platform::RawImage>("AdChoices");
  slot.adHeadlineText = find.template operator()<platform::Text>("Headline");
  slot.adBodyText = find.template operator()<platform::Text>("Body");
  slot.adCallToActionText = find.template operator()<platform::Text>("CallToAction/Label");
  slot.nativeId = "house-native";
  // These two sprites stay in the slot as the fallback for an ad that brings no usable image of
  // its own.
  slot.adIconTexture = platform::Resources::Load<platform::Sprite>("Ads/house_icon");
  slot.adChoicesTexture = platform::Resources::Load<platform::Sprite>("Ads/ad_choices");
  if (platform::RawImage* icon = slot.adIcon.Get()) icon->texture = slot.adIconTexture;
  if (platform::RawImage* choices = slot.adChoices.Get()) choices->texture = slot.adChoicesTexture;
  panel->SetActive(false);
  nativeAds.push_back(std::move(slot));
}

// Starts the SDK once per run: started_ stops a re-enabled manager from subscribing its handlers
// twice, and the Get() test turns away a copy whose claim failed in Awake.
void AppOpenAdManager::OnEnable() {
  if (started_ || Get() != this) return;
  started_ = true;
  maxSdkKey = First(MaxSdkKey);
  idBanner = adtest ? IDBANNERCOLLAPSIBLEANDROIDTEST : IDBANNERCOLLAPSIBLEANDROID;
  Log::Debug("======ads: starting the mediation SDK");
  platform::MediationSdkService& sdk = Mediation();
  sdk.SetSdkKey(maxSdkKey);
  platform::Ref<AppOpenAdManager> self(this);
  sdk.Initialize([self] {
    AppOpenAdManager* manager = self.Get();
    if (!manager) return;
    manager->SetupFormat(AdFormat::Interstitial);
    manager->SetupFormat(AdFormat::Rewarded);
    manager->SetupFormat(AdFormat::AppOpen);
    Log::Debug("======ads: mediation SDK initialised");
  });
  // Both waits count from start-up, so the first timed banner reload also has to sit out a full
  // interval.
  const auto now = platform::WallClock::Now();
  DataParam::timeDelayShowCollapsible = now;
  DataParam::beginShowInter = now;
}

// Each case keeps the same order: choose the id, subscribe the handler, then load. Loading first
// could let an early event pass with nobody listening, and the load needs the id.
void AppOpenAdManager::SetupFormat(AdFormat format) {
  platform::Ref<AppOpenAdManager> self(this);
  // Wraps a member handler as a plain callback that looks the manager up at each event, so one
  // arriving after its destruction is dropped.
  auto forward = [self](void (AppOpenAdManager::*handler)(const AdEvent&)) {
    return [self, handler](const AdEvent& e) {
      if (AppOpenAdManager* manager = self.Get()) (manager->*handler)(e);
    };
  };
  switch (format) {
    case AdFormat::Interstitial:
      idInter = First(IDINTER);
      Mediation().Subscribe(format, forward(&AppOpenAdManager::OnInterstitial));
      LoadInterstitialAd();
      break;
    case AdFormat::Rewarded:
      idReward = First(IDREWARD);
      Mediation().Subscribe(format, forward(&AppOpenAdManager::OnRewarded));
      LoadRewardedAd();
      break;
    case AdFormat::AppOpen:
      idAOA = First(IDAOA);
      Mediation().Subscribe(format, forward(&AppOpenAdManager::OnAppOpen));
      LoadAOA();
      break;
  }
}

void AppOpenAdManager::LoadInterstitialAd() {
  Log::Debug("======ads: loading an interstitial");
  Mediation().Load(AdFormat::Interstitial, idInter);
}

void AppOpenAdManager::LoadRewardedAd() { Mediation().Load(AdFormat::Rewarded, idReward); }

void AppOpenAdManager::LoadAOA() {
  Log::Debug("======ads: loading an app-open ad");
  Mediation().Load(AdFormat::AppOpen, idAOA);
}

// Asks for readiness before pacing, so even a call that comes too early starts a load when no ad
// is there. A request that finds no ad is not queued; the caller has to ask again later.
void AppOpenAdManager::ShowInter(const std::string& _nameInter) {
  if (AdsOff()) return;
  if (!Mediation().IsReady(AdFormat::Interstitial, idInter)) {
    LoadInterstitialAd();
    return;
  }
  // The only pacing: the wall-clock interval since the last interstitial closed (or start-up).
  const double elapsed = platform::WallClock::SecondsSince(DataParam::beginShowInter);
  // With an interval of 30, a call 12 seconds after the last close returns here, and one at
  // exactly 30 goes on to show.
  if (elapsed < static_cast<double>(MyFirebase::timeDelayShowAds.get())) return;
  Mediation().Show(AdFormat::Interstitial, idInter);
  ResumeFromAds = true;
  nameInter = _nameInter;
}

// With no ad ready, a load starts and _Action is neither run nor kept. Otherwise the action is
// stored until the SDK's events decide whether it has been earned.
void AppOpenAdManager::ShowReward(std::function<void()> _Action, const std::string& name) {
  if (!Mediation().IsReady(AdFormat::Rewarded, idReward)) {
    LoadRewardedAd();
    return;
  }
  Log::Debug("======ads: showing a rewarded ad for '{}'", name);
  Mediation().Show(AdFormat::Rewarded, idReward);
  rewardAc_ = std::move(_Action);
  // Clears what the previous showing left behind. A reward event repeated after its close would
  // leave the flag set and pay for this ad unwatched, and a leftover late action would run in
  // place of this showing's own.
  reward = false;
  lateReward_ = nullptr;
  ResumeFromAds = true;
  nameVideo = name;
  MyFirebase::SUM_VIDEO_CLICK();
}

// Has no time interval, unlike interstitials: it needs only ads to be on and one to be ready.
void AppOpenAdManager::ShowAdIfAvaiable(const std::string& _nameAOA) {
  if (AdsOff()) return;
  if (!Mediation().IsReady(AdFormat::AppOpen, idAOA)) {
    LoadAOA();
    return;
  }
  Log::Debug("======ads: showing an app-open ad for '{}'", _nameAOA);
  Mediation().Show(AdFormat::AppOpen, idAOA);
  ResumeFromAds = true;
  nameAOA = _nameAOA;
}

void AppOpenAdManager::OnInterstitial(const AdEvent& e) {
  switch (e.kind) {
    case AdNotification::Loaded: Log::Debug("ads: interstitial loaded"); break;
    case AdNotification::LoadFailed: Log::Debug("ads: interstitial failed to load: {}", e.error); break;
    case AdNotification::Displayed:
      Log::Debug("ads: interstitial displayed at '{}'", nameInter);
      MyFirebase::SUM_INTER_ALL_GAME(nameInter);
      break;
    case AdNotification::DisplayFailed: Log::Debug("ads: interstitial failed to display: {}", e.error); break;
    case AdNotification::Hidden:
      Log::Debug("ads: interstitial closed");
      LoadInterstitialAd();
      // Pacing counts from the close, so the time spent watching is not taken off the interval.
      DataParam::beginShowInter = platform::WallClock::Now();
      StartCoroutine(DelayCanShowAOA());
      MyFirebase::SUM_INTER_ALL_GAME_SUCCESS(nameInter);
      break;
    default: break;
  }
}

// Handles both event orders. Reward then close: the flag is set, and the close runs the action.
// Close then reward: the close parks the action in lateReward_, and the reward event runs it. A
// close with no reward at all leaves the action parked until the next showing discards it.
void AppOpenAdManager::OnRewarded(const AdEvent& e) {
  switch (e.kind) {
    case AdNotification::Loaded: Log::Debug("ads: rewarded ad loaded"); break;
    case AdNotification::LoadFailed: Log::Debug("ads: rewarded ad failed to load: {}", e.error); break;
    case AdNotification::Displayed:
      Log::Debug("ads: rewarded ad displayed at '{}'", nameVideo);
      MyFirebase::SUM_VIDEO_SHOW_NAME(nameVideo);
      break;
    case AdNotification::DisplayFailed: Log::Debug("ads: rewarded ad failed to display"); break;
    case AdNotification::RewardReceived:
      if (lateReward_) {
        // The reward came after the close: the player watched it all, so the action still runs once.
        auto action = std::exchange(lateReward_, nullptr);
        Log::Debug("ads: late reward for '{}'", lateRewardName_);
        if (action) action();
        MyFirebase::SUM_VIDEO_SHOW_SUCCESS_NAME(lateRewardName_);
      } else {
        reward = true;
      }
      break;
    case AdNotification::Hidden:
      if (reward) {
        reward = false;  // once per showing, even if the SDK repeats its reward
        RunReward();
      } else {
        // At this point a skipped ad and a reward still on its way look the same, so the action is
        // parked rather than run or thrown away.
        lateReward_ = rewardAc_.get();
        lateRewardName_ = nameVideo;
      }
      Log::Debug("ads: rewarded ad closed");
      LoadRewardedAd();
      StartCoroutine(DelayCanShowAOA());
      break;
    default: break;
  }
}

void AppOpenAdManager::RunReward() {
  // Calls a local copy, so an action that starts another rewarded ad can replace rewardAc_ without
  // destroying the function being run.
  if (std::function<void()> action = rewardAc_.get()) action();
  Log::Debug("ads: reward granted for '{}'", nameVideo);
  MyFirebase::SUM_VIDEO_SHOW_SUCCESS_NAME(nameVideo);
}

void AppOpenAdManager::OnAppOpen(const AdEvent& e) {
  switch (e.kind) {
    case AdNotification::Displayed:
      Log::Debug("ads: app-open ad displayed at '{}'", nameAOA);
      MyFirebase::SUM_OPENADS_ALL_GAME(nameAOA);
      break;
    case AdNotification::Hidden:
      Log::Debug("ads: app-open ad closed");
      LoadAOA();
      // The flag drops at once here, while the other two formats wait half a second through
      // DelayCanShowAOA.
      ResumeFromAds = false;
      break;
    case AdNotification::LoadFailed: Log::Debug("ads: app-open ad failed to load: {}", e.error); break;
    default: break;
  }
}

// Acts on the return to the app, not on leaving it. A full-screen ad can itself pause the app, so
// a return while ResumeFromAds is set is taken as coming back from an ad and shows nothing.
void AppOpenAdManager::OnApplicationPause(bool paused) {
  if (paused || Get() != this) return;
  if (ResumeFromAds) return;
  if (LoadingSceneActive()) return;
  ShowAdIfAvaiable("BackToGame");
}

// Keeps the flag up for half a second after an ad closes, so a resume callback arriving just
// behind the close still finds it set. Real time is used so that the wait does not depend on the
// game clock.
platform::Routine AppOpenAdManager::DelayCanShowAOA() {
  co_await platform::WaitForSecondsRealtime{0.5f};
  ResumeFromAds = false;
}

// With ads off the network is never started from here, so neither the banner nor the native ad is
// requested. Both requests wait for the ready callback.
void AppOpenAdManager::InitAdsAfterGDPR() {
  if (AdsOff()) return;
  platform::Ref<AppOpenAdManager> self(this);
  Network().Initialize([self](const std::string& status) {
    AppOpenAdManager* manager = self.Get();
    if (!manager) return;
    manager->RequestNativeAd0();
    manager->InitBannerAdapter();
    Log::Debug("ads: ad network ready: {}", status);
  });
}

// The view has to exist before a banner can be loaded into it; an existing one is reused.
void AppOpenAdManager::InitBannerAdapter() {
  if (!Network().HasBanner()) CreateBannerView();
  adRequest = CollapsibleRequest();
  Network().LoadBanner(adRequest);
  Log::Debug("ads: collapsible banner requested");
}

// Replaces any earlier view, so there is one banner at a time, sized to the current screen width.
// It only creates the view and its listeners; InitBannerAdapter loads the ad.
void AppOpenAdManager::CreateBannerView() {
  platform::AdNetworkSdkService& network = Network();
  if (network.HasBanner()) network.DestroyBanner();
  adaptiveSize = network.AnchoredAdaptiveSize(platform::Screen::GetWidth());
  platform::Ref<AppOpenAdManager> self(this);
  platform::BannerListener listener;
  listener.loaded = [self] {
    if (AppOpenAdManager* m = self.Get()) m->OnBannerLoaded();
  };
  listener.loadFailed = [](const std::string& error) { Log::Debug("ads: banner failed to load: {}", error); };
  listener.closed = [self] {
    if (AppOpenAdManager* m = self.Get()) m->OnBannerCollapsed();
  };
  // Opened means expanded here: until the closed event clears the flag, AutoShowBannerAdaptive
  // asks for no new banner.
  listener.opened = [self] {
    if (AppOpenAdManager* m = self.Get()) m->collapsibleBannerIsExpand = true;
  };
  listener.paid = [self](std::int64_t micros) {
    if (AppOpenAdManager* m = self.Get()) m->OnBannerPaid(micros);
  };
  network.CreateBanner(idBanner, adaptiveSize, std::move(listener));
}

void AppOpenAdManager::OnBannerLoaded() {
  // Set even on the loading scene, where the banner is then hidden, so a later ShowBanner can
  // bring up this ad without another load.
  bannerLoaded_ = true;
  if (LoadingSceneActive()) {
    bannerOK = false;
    Network().HideBanner();
    return;
  }
  ShowBanner();
  Log::Debug("ads: banner loaded");
}

// The reload interval starts again from the moment the player collapses the banner.
void AppOpenAdManager::OnBannerCollapsed() {
  collapsibleBannerIsExpand = false;
  DataParam::timeDelayShowCollapsible = platform::WallClock::Now();
}

double AppOpenAdManager::BannerRevenueValue(std::int64_t micros) { return MyFirebase::RevenueValue(micros); }

// Room follows bannerOK, so it falls to zero when the banner is hidden, and is zero before a
// manager exists. Whether the banner is expanded plays no part, so the layout does not jump when
// it opens.
float AppOpenAdManager::BannerRoomPixels() {
  const AppOpenAdManager* manager = Get();
  return manager && manager->bannerOK ? Banner::GetBannerHeight() : 0.0f;
}

void AppOpenAdManager::OnBannerPaid(std::int64_t micros) { MyFirebase::BannerRevenueEvent(micros); }

void AppOpenAdManager::ShowBanner() {
  // The bannerOK test means a reload of a banner already on screen is not counted as a second
  // showing.
  if (AdsOff() || bannerOK) return;
  // A view without an ad shows nothing; counting it as shown would report a banner nobody saw.
  if (!Network().HasBanner() || !bannerLoaded_) return;
  Network().ShowBanner();
  bannerOK = true;
  MyFirebase::SUM_BANNER_ALL_GAME_SUCCESS();
}

// Leaves bannerLoaded_ alone, so the same ad can be shown again later.
void AppOpenAdManager::HideBanner() {
  Network().HideBanner();
  bannerOK = false;
}

void AppOpenAdManager::AutoShowBannerAdaptive() {
  if (AdsOff() || collapsibleBannerIsExpand) return;
  const double elapsed = platform::WallClock::SecondsSince(DataParam::timeDelayShowCollapsible);
  // With an interval of 30, a collapse 20 seconds ago returns here; from 30 on, a fresh
  // collapsible ad is requested.
  if (elapsed < static_cast<double>(MyFirebase::timeDelayShowCollapsibleBanner.get())) return;
  if (!Network().HasBanner()) {
    Log::Debug("ads: no banner view yet; the banner cannot be reloaded");
    return;
  }
  adRequest = CollapsibleRequest();
  Network().LoadBanner(adRequest);
  Log::Debug("ads: collapsible banner asked for again");
}

// Refreshes slot 0 in a cycle: an impression starts DelayShowNativeAds, which waits and comes back
// here for the next ad.
void AppOpenAdManager::RequestNativeAd0() {
  if (nativeAds.empty()) return;
  idNative = adtest ? nativeIdAdsTest : nativeAds[0].nativeId;
  NativeAdsInfo& slot = nativeAds[0];
  // Reopens the slot for the coming ad, since OnNativeLoaded ignores results while this is true.
  // The filled flag is left as it was, so a panel filled earlier can still be shown while the new
  // ad loads.
  slot.loaded = false;
  if (slot.nativeAd) {
    Log::Debug("ads: letting go of the previous native ad");
    // The old ad is released by its id before the slot forgets it; after the reset that id would
    // be lost.
    Network().DestroyNative(slot.nativeAd->id);
    slot.nativeAd.reset();
  }
  platform::Ref<AppOpenAdManager> self(this);
  auto loader = std::make_shared<int>(0);
  platform::NativeListener listener;
  listener.loaded = [self, loader](const platform::NativeAdContent& ad) {
    if (AppOpenAdManager* m = self.Get()) m->OnNativeLoaded(*loader, ad);
  };
  listener.impression = [self] {
    AppOpenAdManager* m = self.Get();
    if (!m) return;
    Log::Debug("ads: native impression");
    m->StartCoroutine(m->DelayShowNativeAds());
  };
  listener.clicked = [] { Log::Debug("ads: native ad clicked"); };
  listener.loadFailed = [self](const std::string& error) {
    if (AppOpenAdManager* m = self.Get()) m->OnNativeFailed(error);
  };
  *loader = slot.adLoaderNative = Network().LoadNative(idNative, platform::AdRequest{}, std::move(listener));
  Log::Debug("ads: native ad requested for '{}'", idNative);
}

void AppOpenAdManager::OnNativeLoaded(int /*loader*/, const platform::NativeAdContent& ad) {
  NativeAdsInfo& slot = nativeAds[0];
  // Only the first result after a request is taken; a repeated one would overwrite the ad whose id
  // must later be released.
  if (slot.loaded) return;
  slot.nativeAd = ad;
  slot.loaded = true;
  // An empty path and a sprite that fails to load both end in the slot's own fallback image.
  auto image = [](const std::string& path, const std::shared_ptr<platform::Sprite>& fallback) {
    if (!path.empty()) {
      if (auto sprite = platform::Resources::Load<platform::Sprite>(path)) return sprite;
    }
    return fallback;
  };
  if (platform::RawImage* icon = slot.adIcon.Get()) icon->texture = image(ad.iconPath, slot.adIconTexture);
  if (platform::RawImage* choices = slot.adChoices.Get())
    choices->texture = image(ad.adChoicesPath, slot.adChoicesTexture);
  if (platform::Text* headline = slot.adHeadlineText.Get()) headline->SetText(ad.headline);
  if (platform::Text* cta = slot.adCallToActionText.Get()) cta->SetText(ad.callToAction);
  if (platform::Text* body = slot.adBodyText.Get()) body->SetText(ad.body);
  // Gives null for a part the panel art lacks, so the registrations below need no checks of their
  // own.
  auto view = [](auto& ref) { return ref.Get() ? ref.Get()->GetGameObject() : nullptr; };
  Network().RegisterNativeView(ad.id, "icon", view(slot.adIcon));
  Network().RegisterNativeView(ad.id, "adchoices", view(slot.adChoices));
  Network().RegisterNativeView(ad.id, "headline", view(slot.adHeadlineText));
  Network().RegisterNativeView(ad.id, "cta", view(slot.adCallToActionText));
  slot.filled = true;
  // A panel asked for before its ad arrived opens now. The anchor is tested again because it may
  // have been destroyed during the wait.
  if (nativeWantedIndex_ == 0 && nativeWantedAnchor_) DisplayNativePanel(0, nativeWantedAnchor_.Get());
}

// Puts the fallback images back but leaves the texts and the filled flag unchanged; a panel
// waiting for an ad goes on waiting.
void AppOpenAdManager::OnNativeFailed(const std::string& error) {
  NativeAdsInfo& slot = nativeAds[0];
  if (platform::RawImage* icon = slot.adIcon.Get()) icon->texture = slot.adIconTexture;
  if (platform::RawImage* choices = slot.adChoices.Get()) choices->texture = slot.adChoicesTexture;
  Log::Debug("ads: native ad failed to load: {}", error);
}

platform::Routine AppOpenAdManager::DelayShowNativeAds() {
  co_await platform::WaitForSeconds{DataParam::timeDelayLoadNative.get()};
  RequestNativeAd0();
}

// The first child is the parking place that Awake makes sure of; without any child the manager
// itself serves, so the result is not null.
platform::Transform* AppOpenAdManager::NativeParking() const {
  platform::Transform* self = GetTransform();
  return self->GetChildCount() > 0 ? self->GetChild(0) : self;
}

namespace {
// Passing false keeps local values instead of the world placement, and the resets then put the
// panel exactly on its new parent at normal size, whatever its last anchor was.
void PlacePanel(platform::GameObject* panel, platform::Transform* parent) {
  panel->GetTransform()->SetParent(parent, false);
  panel->GetTransform()->SetLocalScale({1, 1, 1});
  panel->GetTransform()->SetLocalPosition({0, 0, 0});
}
}  // namespace

// Every call first hides and parks all panels, then shows at most one, so switching anchors needs
// no separate hide. Parking also takes a panel out from under a scene's anchor, which would
// destroy it along with the scene. The index and anchor are checked only when a panel is to be
// shown and ads are on.
void AppOpenAdManager::ActiveNativeAds(bool show, int index, platform::Transform* point) {
  platform::Transform* parking = NativeParking();
  for (NativeAdsInfo& slot : nativeAds) {
    platform::GameObject* panel = slot.panel.Get();
    if (!panel) continue;
    panel->SetActive(false);
    PlacePanel(panel, parking);
  }
  // Withdraws any earlier waiting request, or an ad arriving after a hide would still open its
  // panel.
  nativeWantedIndex_ = -1;
  nativeWantedAnchor_ = nullptr;
  if (show && !AdsOff()) {
    ERR_FAIL_IF(index < 0 || index >= static_cast<int>(nativeAds.size()), "native slot {} does not exist", index);
    ERR_FAIL_IF(!point, "no anchor for native panel {}", index);
    // An empty frame would only cover the screen's buttons: it waits for its ad.
    if (nativeAds[static_cast<size_t>(index)].filled) {
      DisplayNativePanel(index, point);
    } else {
      nativeWantedIndex_ = index;
      nativeWantedAnchor_ = platform::Ref<platform::Transform>(point);
    }
  }
  Log::Debug("ads: native panel {} {}", index, show ? "display" : "hide");
}

// Expects a valid index: ActiveNativeAds checks it first, and OnNativeLoaded passes 0. Clearing
// the wait keeps a later refresh from placing the panel a second time.
void AppOpenAdManager::DisplayNativePanel(int index, platform::Transform* point) {
  nativeWantedIndex_ = -1;
  nativeWantedAnchor_ = nullptr;
  if (platform::GameObject* panel = nativeAds[static_cast<size_t>(index)].panel.Get()) {
    panel->SetActive(true);
    PlacePanel(panel, point);
  }
}

// Exposes only the configured ids and the test switch. The ids in use, such as idInter and
// idBanner, are left out because they are derived from these at start-up.
void AppOpenAdManager::Reflect(platform::TypeBuilder<AppOpenAdManager>& t) {
  t.Field("MaxSdkKey", &AppOpenAdManager::MaxSdkKey)
      .Field("IDINTER", &AppOpenAdManager::IDINTER)
      .Field("IDAOA", &AppOpenAdManager::IDAOA)
      .Field("IDREWARD", &AppOpenAdManager::IDREWARD)
      .Field("adtest", &AppOpenAdManager::adtest)
      .Field("IDBANNERCOLLAPSIBLEANDROID", &AppOpenAdManager::IDBANNERCOLLAPSIBLEANDROID)
      .Field("IDBANNERCOLLAPSIBLEANDROIDTEST", &AppOpenAdManager::IDBANNERCOLLAPSIBLEANDROIDTEST);
}

}  // namespace game
