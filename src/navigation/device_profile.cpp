#include "navigation/device_profile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/main_thread_queue.h"

namespace game {

void ProfileDevice::RunOnUiThread(std::function<void()> task) { platform::MainThreadQueue::Main().Post(std::move(task)); }

bool ProfileDevice::Load(const std::string& file, Values& out, std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error) *error = "the device profile '" + file + "' " + reason;
    return false;
  };
  std::ifstream in(file);
  if (!in) return fail("cannot be read");
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("is not a JSON object");
  Values v;
  try {
    v.name = j.value("name", v.name);
    v.apiLevel = j.value("apiLevel", v.apiLevel);
    v.safeInsetBottom = j.value("safeInsetBottom", v.safeInsetBottom);
    v.layoutInDisplayCutoutMode = j.value("layoutInDisplayCutoutMode", v.layoutInDisplayCutoutMode);
    for (auto [key, field] : {std::pair{"smartBannerHeight", &v.smartBannerHeight}, std::pair{"bannerHeight", &v.bannerHeight}}) {
      if (!j.contains(key)) continue;
      if (j[key].is_null()) {
        *field = std::nullopt;
      } else {
        *field = j[key].get<int>();
      }
    }
  } catch (const nlohmann::json::exception&) {
    return fail("has a member of the wrong kind");
  }
  if (v.apiLevel < 0 || v.safeInsetBottom < 0 || (v.smartBannerHeight && *v.smartBannerHeight < 0) ||
      (v.bannerHeight && *v.bannerHeight < 0)) {
    return fail("has a negative value");
  }
  out = std::move(v);
  return true;
}

}  // namespace game
