#include "analytics/my_firebase.h"

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/process_settings.h"
#include "platform/core/time.h"

namespace game {

using platform::Log;

void MyFirebase::Awake() {
  // Both are wishes for the run; the app applies them to the process (frame pacing, log switch).
  platform::Time::SetTargetFrameRate(60);
  platform::ProcessSettings::SetLogEnabled(debug);
  instance.Claim(this);
  platform::DontDestroyOnLoad(GetGameObject());
}

std::string MyFirebase::ZeroFill(int value) {
  if (value < 10) return "00";
  if (value < 100) return "0";
  return "";
}

void MyFirebase::PLAY_LEVEL_EVENT(int value) { Log::Debug("analytics: play_level_{}{}", ZeroFill(value), value); }

void MyFirebase::WIN_LEVEL_EVENT(int value) { Log::Debug("analytics: win_level_{}{}", ZeroFill(value), value); }

void MyFirebase::LOSE_LEVEL_EVENT(int value) { Log::Debug("analytics: lose_level_{}{}", ZeroFill(value), value); }

void MyFirebase::SUM_INTER_ALL_GAME(const std::string& value) {
  Log::Debug("analytics: inter_show_all_game_{}", value);
}

void MyFirebase::SUM_INTER_ALL_GAME_SUCCESS(const std::string& value) {
  Log::Debug("analytics: inter_show_all_game_sucess_{}", value);
}

void MyFirebase::SUM_VIDEO_CLICK() { Log::Debug("analytics: video_click_all_game"); }

void MyFirebase::SUM_VIDEO_SHOW_NAME(const std::string& value) {
  Log::Debug("analytics: video_show_all_game_{}", value);
}

void MyFirebase::SUM_VIDEO_SHOW_SUCCESS_NAME(const std::string& value) {
  Log::Debug("analytics: video_show_all_game_sucess_{}", value);
}

void MyFirebase::SUM_OPENADS_ALL_GAME(const std::string& value) { Log::Debug("analytics: sum_app_open ({})", value); }

void MyFirebase::SUM_BANNER_ALL_GAME_SUCCESS() { Log::Debug("analytics: banner_show_all_game_sucess"); }

void MyFirebase::AdImpression(double value) {
  Log::Debug("analytics: ad_impression admob collapsible_banner USD {}", value);
}

void MyFirebase::Reflect(platform::TypeBuilder<MyFirebase>& t) {
  t.Field("testLv", &MyFirebase::testLv)
      .Field("debug", &MyFirebase::debug)
      .Field("anAds", &MyFirebase::anAds)
      .Field("anUI", &MyFirebase::anUI);
}

}  // namespace game
