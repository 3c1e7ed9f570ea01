/*
 * Sends game events to two analytics services and loads remote configuration into shared statics.
 * OnEnable starts the secondary service and an asynchronous chain: dependency check, defaults,
 * FetchDataAsync, FetchComplete, PublishRemoteValues, then DataController's consent flow. Steps
 * that return to the component go through a Ref and do nothing once it is destroyed.
 * fireBaseInitDone, set when the check succeeds, gates main-service events apart from
 * BannerRevenueEvent; the secondary service has its own readiness test. A gated event sent too
 * early is dropped for that service, not queued.
 */
#include "analytics/my_firebase.h"

#include <charconv>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "data/data_controller.h"
#include "data/data_param.h"
#include "platform/core/component_registry.h"
#include "platform/core/field_codec.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/process_settings.h"
#include "platform/core/time.h"
#include "platform/services/analytics_service.h"
#include "platform/services/secondary_analytics.h"
#include "platform/services/services_bootstrap.h"

namespace platform {

template <>
struct FieldCodec<game::RemoteDefaultInfo> {
  // Unknown members are reported, so a misspelt name in a prefab does not pass unnoticed; a
  // missing member leaves its field as it was.
  static void Read(const Json& j, game::RemoteDefaultInfo& out, PrefabContext& ctx) {
    if (!j.is_object()) ctx.Fail("expects a remote default {\"key\": ..., \"value\": ...}");
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() != "key" && it.key() != "value")
        ctx.Fail("has the unknown remote-default member '" + it.key() + "'");
    }
    if (j.contains("key")) FieldCodec<std::string>::Read(j["key"], out.key, ctx);
    if (j.contains("value")) FieldCodec<std::string>::Read(j["value"], out.value, ctx);
  }
};

}  // namespace platform

namespace game {

using platform::Log;
using platform::MainAnalytics;
using platform::SecondaryAnalytics;

namespace {

// The flag is an atomic rather than a Static, so it is put back by hand with every Engine.
const bool kResetInitDone = [] {
  platform::Statics::Add([] { MyFirebase::fireBaseInitDone = false; });
  return true;
}();

// The acquire pairs with the release store in OnEnable. It does not vouch for `app`, which arrives
// separately in a task posted to the main thread.
bool MainReady() { return MyFirebase::fireBaseInitDone.load(std::memory_order_acquire); }

platform::SecondaryAnalyticsService* SecondaryIfReady() {
  platform::SecondaryAnalyticsService& s = SecondaryAnalytics::service.Get();
  return s.IsInitialized() ? &s : nullptr;
}

}  // namespace

void MyFirebase::Awake() {
  // Wishes for the run; the app applies the frame rate and the log switch to the process.
  platform::Time::SetTargetFrameRate(60);
  platform::ProcessSettings::SetLogEnabled(debug);
  // Remote numbers are read by ParseDecimal, which always takes a point, as "en-us" does.
  numberCulture = std::string("en-us");
  // OnEnable goes on only in the component holding this slot, so the claim has to be settled here
  // first.
  instance.Claim(this);
  platform::DontDestroyOnLoad(GetGameObject());
}

void MyFirebase::OnEnable() {
  // Disabling and enabling again must not start a second chain, and a component that lost the
  // claim starts none.
  if (enabledOnce_ || instance.Get() != this) return;
  enabledOnce_ = true;

  platform::SecondaryAnalyticsService& secondary = SecondaryAnalytics::service.Get();
  secondary.Initialize();
  secondaryUserId = secondary.GetUserId();
  Log::Debug("secondary analytics user id: {}", secondaryUserId.get());

  // The completion may come on a worker thread: it gets copies of what it reads and reaches
  // this component only through tasks posted to the main thread.
  std::map<std::string, std::string> defaults;
  for (const RemoteDefaultInfo& info : remoteDefault) {
    if (!defaults.emplace(info.key, info.value).second) {
      Log::Error("the remote default key '{}' is listed twice; the first value is kept", info.key);
    }
  }
  // The services are taken here, on the main thread: the slots are main-thread only. Both live
  // for the run, and the bootstrap joins its worker before it goes.
  platform::Ref<MyFirebase> self(this);
  platform::ServicesBootstrapService* bootstrap = &platform::ServicesBootstrap::service.Get();
  platform::RemoteConfigService* config = &platform::RemoteConfig::DefaultInstance();
  bootstrap->CheckAndFixDependenciesAsync([self, defaults, bootstrap, config](platform::DependencyStatus status) {
    if (status != platform::DependencyStatus::Available) {
      Log::Error("the services bootstrap did not succeed: {}", platform::DependencyStatusName(status));
      return;
    }
    platform::ServicesApp defaultApp = bootstrap->DefaultInstance();
    platform::MainThreadQueue::Main().Post([self, defaultApp] {
      // PublishRemoteValues picks its config by app, so this is posted before the defaults start
      // the steps that lead there.
      if (MyFirebase* firebase = self.Get()) firebase->app = defaultApp;
    });
    // InitRemoteConfig: install the defaults; their completion comes on the main thread.
    config->SetDefaultsAsync(defaults, [self] {
      if (MyFirebase* firebase = self.Get()) firebase->FetchDataAsync();
    });
    // Written directly from the completion's thread, which is why the flag is atomic. A failed
    // check returns before this, and main events stay off.
    fireBaseInitDone.store(true, std::memory_order_release);
  });
}

// Installs the defaults and fetches without the dependency check OnEnable makes first. A repeated
// key keeps its first value, here without a log line.
void MyFirebase::InitRemoteConfig() {
  std::map<std::string, std::string> defaults;
  for (const RemoteDefaultInfo& info : remoteDefault) defaults.emplace(info.key, info.value);
  platform::Ref<MyFirebase> self(this);
  platform::RemoteConfig::DefaultInstance().SetDefaultsAsync(defaults, [self] {
    if (MyFirebase* firebase = self.Get()) firebase->FetchDataAsync();
  });
}

void MyFirebase::FetchDataAsync() {
  Log::Debug("Fetching data...");
  platform::Ref<MyFirebase> self(this);
  platform::RemoteConfig::DefaultInstance().FetchAsync(std::chrono::seconds(0), [self](platform::FetchTask task) {
    if (MyFirebase* firebase = self.Get()) firebase->FetchComplete(task);
  });
}

// Each of the three ways out starts the consent flow once, so an unfinished or failed fetch does
// not hold it back. On success the remote values are published first, even when no DataController
// is registered.
void MyFirebase::FetchComplete(platform::FetchTask fetchTask) {
  DataController* data = DataController::Get();
  auto callGdpr = [data] {
    ERR_FAIL_IF(!data, "no DataController is registered; the consent flow cannot start");
    data->CallGDPR();
  };
  if (!fetchTask.isCompleted) {
    Log::Debug("Retrieval hasn't finished.");
    callGdpr();
    return;
  }
  platform::RemoteConfigService& config = platform::RemoteConfig::DefaultInstance();
  const platform::FetchInfo info = config.GetInfo();
  if (info.lastFetchStatus == platform::LastFetchStatus::Success) {
    const auto fetchTime = info.fetchTime;
    config.ActivateAsync([fetchTime](bool) {
      Log::Debug("Remote data loaded and ready for use. Last fetch time {}.",
                 std::chrono::duration_cast<std::chrono::seconds>(fetchTime.time_since_epoch()).count());
    });
    PublishRemoteValues();
    callGdpr();
    Log::Debug("remote values: timeDelayShowAds {} timeDelayShowCollapsibleBanner {} timeDelayLoadNative {}",
               timeDelayShowAds.get(), timeDelayShowCollapsibleBanner.get(), DataParam::timeDelayLoadNative.get());
    return;
  }
  // A failed fetch publishes nothing, so the delays keep what they had; the two declared in this
  // class start at 60 seconds.
  Log::Debug("{} was unsuccessful\n{}: {}", "FetchComplete", "LastFetchStatus",
             platform::LastFetchStatusName(info.lastFetchStatus));
  callGdpr();
}

// Entries are matched by position, not by key: 0 is timeDelayShowAds, 1 wwwLevel, 2
// timeDelayShowCollapsibleBanner and 3 timeDelayLoadNative. Reordering remoteDefault in the prefab
// therefore changes which value each one gets. Entries past the fourth are installed as defaults
// but not read here.
void MyFirebase::PublishRemoteValues() {
  ERR_FAIL_IF(remoteDefault.size() < 4, "remoteDefault holds {} entries, 4 are needed; the remote values are not read",
              remoteDefault.size());
  platform::RemoteConfigService& config = platform::RemoteConfig::GetInstance(app);
  // A value that is not a number keeps the current one; the others are still read.
  auto readNumber = [&config](const std::string& key, platform::Static<float>& target) {
    const std::string text = config.GetValue(key);
    float parsed = 0.0f;
    if (ParseDecimal(text, parsed)) {
      target = parsed;
    } else {
      Log::Warning("the remote value '{}' of '{}' is not a number; {} stays", text, key, target.get());
    }
  };
  readNumber(remoteDefault[0].key, timeDelayShowAds);
  DataParam::wwwLevel = config.GetValue(remoteDefault[1].key);
  readNumber(remoteDefault[2].key, timeDelayShowCollapsibleBanner);
  readNumber(remoteDefault[3].key, DataParam::timeDelayLoadNative);
}

void MyFirebase::OnApplicationPause(bool paused) {
  // Only going to the background flushes: a mobile system may end a paused process without a quit
  // callback, and queued events could be lost.
  if (!paused) return;
  MainAnalytics::service.Get().Flush();
  SecondaryAnalytics::service.Get().Flush();
}

void MyFirebase::OnApplicationQuit() {
  MainAnalytics::service.Get().Flush();
  SecondaryAnalytics::service.Get().Flush();
}

// Gives the prefix only, so that prefix and number make at least three digits: 7 gives 00 for 007,
// 42 gives 0 for 042, and 150 gets none.
std::string MyFirebase::ZeroFill(int value) {
  if (value < 10) return "00";
  if (value < 100) return "0";
  return "";
}

// Accepts one finite number with optional blanks around it and leaves `out` untouched on false,
// which lets readNumber keep the current value. The general format also takes exponents, so 1e2
// reads as 100.
bool MyFirebase::ParseDecimal(const std::string& text, float& out) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  size_t end = text.find_last_not_of(" \t\r\n");
  if (begin == std::string::npos) return false;
  const char* first = text.data() + begin;
  const char* last = text.data() + end + 1;
  // from_chars refuses a leading plus, so it is skipped here; a lone plus leaves an empty range
  // and fails.
  if (*first == '+') ++first;
  float value = 0.0f;
  // from_chars never consults the locale: a comma-decimal device still reads "45.5" as 45.5.
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  // The whole text must be used up, so 45s fails. from_chars accepts inf and nan, which isfinite
  // then turns down, and a number too large for a float sets ec.
  if (ec != std::errc() || ptr != last || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// For level 7 played, the main service gets the event play_level_007, while the secondary gets
// play_level_ with 007 as its parameter. The readiness tests are independent, so either service
// can get the event alone.
void MyFirebase::LevelEvent(const char* word, int value) {
  nameTempParam = ZeroFill(value);
  const std::string padded = nameTempParam.get() + std::to_string(value);
  const std::string name = std::string(word) + padded;
  if (MainReady()) {
    MainAnalytics::LogEvent(name);
    Log::Debug("analytics: {}", name);
  }
  if (auto* secondary = SecondaryIfReady()) secondary->CustomEvent(word, {{word, padded}});
}

void MyFirebase::PLAY_LEVEL_EVENT(int value) { LevelEvent("play_level_", value); }

void MyFirebase::WIN_LEVEL_EVENT(int value) { LevelEvent("win_level_", value); }

void MyFirebase::LOSE_LEVEL_EVENT(int value) { LevelEvent("lose_level_", value); }

// The main service gets the placement inside the event name; the secondary gets a fixed name with
// the placement as a parameter.
void MyFirebase::SUM_INTER_ALL_GAME(const std::string& value) {
  if (MainReady()) MainAnalytics::LogEvent("inter_show_all_game_" + value);
  if (auto* secondary = SecondaryIfReady()) secondary->CustomEvent("inter_show_all_game", {{"intershow", value}});
}

void MyFirebase::SUM_INTER_ALL_GAME_SUCCESS(const std::string& value) {
  if (MainReady()) MainAnalytics::LogEvent("inter_show_all_game_sucess_" + value);
  if (auto* secondary = SecondaryIfReady()) {
    secondary->CustomEvent("inter_show_all_game_sucess", {{"intersuccess", value}});
    secondary->AdRecord(platform::SecondaryAdType::Interstitial, value);
  }
}

void MyFirebase::SUM_VIDEO_CLICK() {
  if (MainReady()) MainAnalytics::LogEvent("video_click_all_game");
  if (auto* secondary = SecondaryIfReady()) secondary->CustomEvent("video_click_all_game", {});
}

void MyFirebase::SUM_VIDEO_SHOW_NAME(const std::string& value) {
  if (MainReady()) MainAnalytics::LogEvent("video_show_all_game_" + value);
  if (auto* secondary = SecondaryIfReady()) {
    secondary->CustomEvent("video_show_all_game_", {{"video_show_all_game_", value}});
  }
}

void MyFirebase::SUM_VIDEO_SHOW_SUCCESS_NAME(const std::string& value) {
  if (MainReady()) MainAnalytics::LogEvent("video_show_all_game_sucess_" + value);
  if (auto* secondary = SecondaryIfReady()) {
    secondary->CustomEvent("video_show_all_game_sucess_", {{"video_show_all_game_sucess_", value}});
    secondary->AdRecord(platform::SecondaryAdType::Reward, value);
  }
}

// The placement reaches only the secondary service, through the ad record; both event names stay
// fixed.
void MyFirebase::SUM_OPENADS_ALL_GAME(const std::string& value) {
  if (MainReady()) MainAnalytics::LogEvent("sum_app_open");
  if (auto* secondary = SecondaryIfReady()) {
    secondary->CustomEvent("sum_app_open", {});
    secondary->AdRecord(std::string("AOA"), value);
  }
}

void MyFirebase::SUM_BANNER_ALL_GAME_SUCCESS() {
  if (MainReady()) MainAnalytics::LogEvent("banner_show_all_game_sucess");
  if (auto* secondary = SecondaryIfReady()) {
    secondary->CustomEvent("banner_show_all_game_sucess", {});
    secondary->AdRecord(platform::SecondaryAdType::Banner, "");
  }
}

// Micros are millionths: 2500000 becomes about 2.5. The product is formed in float and widened
// afterwards, so the double holds float precision, about seven significant digits.
double MyFirebase::RevenueValue(long long valueMicros) {
  return static_cast<double>(static_cast<float>(valueMicros) * 0.000001f);
}

// Goes to the main service alone and without the MainReady test. The currency is fixed, so
// valueMicros must be in millionths of a US dollar.
void MyFirebase::BannerRevenueEvent(long long valueMicros) {
  MainAnalytics::LogEvent("ad_impression", {{"ad_source", std::string("admob")},
                                            {"ad_format", std::string("collapsible_banner")},
                                            {"currency", std::string("USD")},
                                            {"value", RevenueValue(valueMicros)}});
}

void MyFirebase::Reflect(platform::TypeBuilder<MyFirebase>& t) {
  t.Field("testLv", &MyFirebase::testLv)
      .Field("debug", &MyFirebase::debug)
      .Field("anAds", &MyFirebase::anAds)
      .Field("anUI", &MyFirebase::anUI)
      .Field("remoteDefault", &MyFirebase::remoteDefault);
}

}  // namespace game
