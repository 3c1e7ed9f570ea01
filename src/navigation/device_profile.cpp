/*
 * Reads a phone description from JSON and answers device queries from it, with pixel sizes scaled
 * to the game's screen. Load fetches the file and leaves the checking to Parse, which fills a
 * local record and hands it over only once the members it reads have passed. Scaling happens at
 * each query, so the results follow a change of screen width.
 */
#include "navigation/device_profile.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/number_check.h"

namespace game {

void ProfileDevice::RunOnUiThread(std::function<void()> task) {
  platform::MainThreadQueue::Main().Post(std::move(task));
}

float ProfileDevice::ToScreen() const {
  if (!platform::Engine::HasCurrent()) return 1;
  // Parse rejects widths below 1; a Values built by hand must keep to that too, since the width is
  // the divisor here.
  return static_cast<float>(platform::Screen::GetWidth()) / static_cast<float>(values_.screenWidth);
}

std::optional<int> ProfileDevice::OnScreen(std::optional<int> height) const {
  if (!height) return std::nullopt;
  // Rounds to the nearest pixel, halves away from zero: 75 at a scale of 0.5 is 37.5 and becomes
  // 38.
  return static_cast<int>(std::lround(static_cast<float>(*height) * ToScreen()));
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
  // Parse's reasons start with a verb so that they complete this sentence.
  if (error) *error = "the device profile '" + file + "' " + reason;
  return false;
}

bool ProfileDevice::Parse(std::string_view text, Values& out, std::string* error) {
  auto fail = [&](const char* reason) {
    if (error) *error = reason;
    return false;
  };
  // The last argument turns exceptions off, so malformed text comes back as a discarded value.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("is not a JSON object");
  // Starts from the defaults, which a missing member keeps.
  Values v;
  // Numbers are checked before they are converted: a float such as 2.9e34 has no int value, and
  // a double beyond float range has no float one.
  auto readInt = [&j](const char* key, int& field) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned, so each kind is checked in its own
    // 64-bit type: 3000000000 is an integer but does not fit an int.
    const bool fits = it->is_number_unsigned() ? platform::FitsInteger<int>(it->get<std::uint64_t>())
                                               : platform::FitsInteger<int>(it->get<std::int64_t>());
    if (fits) field = it->get<int>();
    return fits;
  };
  auto readFloat = [&j](const char* key, float& field) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || !platform::FitsFloat(it->get<double>())) return false;
    field = static_cast<float>(it->get<double>());
    return true;
  };
  auto readBanner = [&j, &readInt](const char* key, std::optional<int>& field) {
    const auto it = j.find(key);
    if (it == j.end()) return true;
    // Null and missing differ: null clears the height, while a missing member keeps the default of
    // 150.
    if (it->is_null()) {
      field = std::nullopt;
      return true;
    }
    int height = 0;
    if (!readInt(key, height)) return false;
    field = height;
    return true;
  };
  if (const auto it = j.find("name"); it != j.end()) {
    if (!it->is_string()) return fail("has a member of the wrong kind");
    v.name = it->get<std::string>();
  }
  if (!readInt("apiLevel", v.apiLevel) || !readInt("screenWidth", v.screenWidth) ||
      !readFloat("safeInsetBottom", v.safeInsetBottom) ||
      !readInt("layoutInDisplayCutoutMode", v.layoutInDisplayCutoutMode) ||
      !readBanner("smartBannerHeight", v.smartBannerHeight) || !readBanner("bannerHeight", v.bannerHeight)) {
    return fail("has a member of the wrong kind");
  }
  // A number far outside float range reads as infinity, and NaN compares false everywhere.
  if (v.apiLevel < 0 || v.screenWidth <= 0 || v.screenWidth > 100000 ||
      !(v.safeInsetBottom >= 0 && v.safeInsetBottom <= 100000) || (v.smartBannerHeight && *v.smartBannerHeight < 0) ||
      (v.bannerHeight && *v.bannerHeight < 0)) {
    return fail("has a value out of range");
  }
  // Written only after the last check, which is what leaves the caller's values intact on failure.
  out = std::move(v);
  return true;
}

}  // namespace game
