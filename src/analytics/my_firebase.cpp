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

void MyFirebase::Reflect(platform::TypeBuilder<MyFirebase>& t) {
  t.Field("testLv", &MyFirebase::testLv)
      .Field("debug", &MyFirebase::debug)
      .Field("anAds", &MyFirebase::anAds)
      .Field("anUI", &MyFirebase::anUI);
}

}  // namespace game
