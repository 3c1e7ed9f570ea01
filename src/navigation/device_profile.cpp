#include "navigation/device_profile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/main_thread_queue.h"

namespace game {

void ProfileDevice::RunOnUiThread(std::function<void()> task) {
  platform::MainThreadQueue::Main().Post(std::move(task));
}

bool ProfileDevice::Load(const std::string& file, Values& out, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "the device profile '" + file + "' cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string reason;
  if (Parse(text.str(), out, &reason)) return true;
  if (error) *error = "the device profile '" + file + "' " + reason;
  return false;
}

bool ProfileDevice::Parse(std::string_view text, Values& out, std::string* error) {
  auto fail = [&](const char* reason) {
    if (error) *error = reason;
    return false;
  };
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("is not a JSON object");
  Values v;
  try {
    v.name = j.value("name", v.name);
    v.apiLevel = j.value("apiLevel", v.apiLevel);
    v.safeInsetBottom = j.value("safeInsetBottom", v.safeInsetBottom);
    v.layoutInDisplayCutoutMode = j.value("layoutInDisplayCutoutMode", v.layoutInDisplayCutoutMode);
    for (auto [key, field] :
         {std::pair{"smartBannerHeight", &v.smartBannerHeight}, std::pair{"bannerHeight", &v.bannerHeight}}) {
      const auto it = j.find(key);
      if (it == j.end()) continue;
      if (it->is_null()) {
        *field = std::nullopt;
      } else {
        *field = it->get<int>();
      }
    }
  } catch (const nlohmann::json::exception&) {
    return fail("has a member of the wrong kind");
  }
  // A number far outside float range reads as infinity, and NaN compares false everywhere.
  if (v.apiLevel < 0 || !(v.safeInsetBottom >= 0 && v.safeInsetBottom <= 100000) ||
      (v.smartBannerHeight && *v.smartBannerHeight < 0) || (v.bannerHeight && *v.bannerHeight < 0)) {
    return fail("has a value out of range");
  }
  out = std::move(v);
  return true;
}

}  // namespace game
