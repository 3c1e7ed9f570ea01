/*
 * Loads the settings from a JSON file, stopping at the first problem with a message that starts
 * with the quoted path. Unknown keys are ignored.
 */
#include "platform/services/services_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform {

bool LoadServicesSettings(const std::string& path, ServicesSettings& settings, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "'" + path + "' " + why;
    return false;
  };
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text yields a discarded value, which the object check
  // below rejects too.
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (!j.is_object()) return fail("is not a JSON object");
  // Filled apart from the caller's settings, which therefore stay untouched when a later check
  // fails.
  ServicesSettings read;
  for (auto [key, target] : {std::pair{"appId", &read.appId}, std::pair{"analyticsUploadUrl", &read.analyticsUploadUrl},
                             std::pair{"remoteConfigUrl", &read.remoteConfigUrl}}) {
    // An absent key keeps its empty default; only the app id is required, further down.
    if (!j.contains(key)) continue;
    if (!j[key].is_string()) return fail(std::string("has a '") + key + "' that is not text");
    *target = j[key].get<std::string>();
  }
  if (read.appId.empty()) return fail("has no 'appId'");
  settings = read;
  return true;
}

}  // namespace platform
