/*
 * Checks events, turns their parameters into a JSON object and passes them to the EventQueue each
 * service owns. A broken event is logged and dropped whole before it reaches the queue, so no
 * event is stored with part of its parameters. Both services keep a random user id under "user_id"
 * in their queue's store and reuse it on later launches. The main service sets it up in its
 * constructor, the secondary one in Initialize.
 */
#include "platform/services/local_analytics.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// A null `text` marks a value that is not text, which skips the length check. Length is counted in
// bytes: 100 pass, 101 do not.
bool CheckParameter(const std::string& event, const std::string& name, const std::string* text) {
  std::string why;
  if (!AnalyticsLimits::ValidName(name, &why)) {
    Log::Error("analytics event '{}' dropped: parameter name '{}' {}", event, name, why);
    return false;
  }
  if (text && text->size() > AnalyticsLimits::kMaxTextValueLength) {
    Log::Error("analytics event '{}' dropped: the value of '{}' is longer than {} characters", event, name,
               AnalyticsLimits::kMaxTextValueLength);
    return false;
  }
  return true;
}

bool CheckEvent(const std::string& name, size_t parameterCount) {
  std::string why;
  if (!AnalyticsLimits::ValidName(name, &why)) {
    Log::Error("analytics event '{}' dropped: the name {}", name, why);
    return false;
  }
  if (parameterCount > AnalyticsLimits::kMaxParameters) {
    Log::Error("analytics event '{}' dropped: {} parameters, at most {}", name, parameterCount,
               AnalyticsLimits::kMaxParameters);
    return false;
  }
  return true;
}

}  // namespace

// Reports the first rule broken, and `why` may be null. "level_2" passes, "2_level" fails on its
// first character, and "ga_score" fails only at the prefix test, while "gallery" passes because
// the underscore belongs to the prefix.
bool AnalyticsLimits::ValidName(const std::string& name, std::string* why) {
  auto fail = [why](const char* text) {
    if (why) *why = text;
    return false;
  };
  if (name.empty() || name.size() > kMaxNameLength) return fail("must have 1 to 40 characters");
  // The cast is needed because std::isalpha is undefined for negative char values, which bytes
  // above 127 can be.
  if (!std::isalpha(static_cast<unsigned char>(name[0]))) return fail("must start with a letter");
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return fail("may hold only letters, digits and '_'");
  }
  for (const char* prefix : {"firebase_", "google_", "ga_"}) {
    if (name.rfind(prefix, 0) == 0) return fail("uses a reserved prefix");
  }
  return true;
}

LocalAnalytics::LocalAnalytics(EventQueueOptions options) {
  // Overrides whatever the caller put there, before the queue takes its options.
  options.service = "main";
  queue_ = std::make_unique<EventQueue>(options);
  // The app-instance id of the main service, also created once and kept.
  std::string id = queue_->GetMeta("user_id");
  if (id.empty()) {
    id = EventQueue::RandomId();
    queue_->SetMeta("user_id", id);
  }
  queue_->SetUserId(id);
}

// A parameter name given twice counts twice towards the limit of 25, but the later value replaces
// the earlier one in the object.
void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (!CheckEvent(name, parameters.size())) return;
  Json params = Json::object();
  for (const AnalyticsParameter& p : parameters) {
    const std::string* text = std::get_if<std::string>(&p.value);
    if (!CheckParameter(name, p.name, text)) return;
    if (text) {
      params[p.name] = *text;
    } else {
      params[p.name] = std::get<double>(p.value);
    }
  }
  queue_->Add(name, params);
}

LocalSecondaryAnalytics::LocalSecondaryAnalytics(EventQueueOptions options) {
  options.service = "secondary";
  queue_ = std::make_unique<EventQueue>(options);
}

// Later calls return at once, so the id stays the same for the life of the object. `initialized_`
// is set last, after both this object and the queue have the id.
void LocalSecondaryAnalytics::Initialize() {
  if (initialized_) return;
  userId_ = queue_->GetMeta("user_id");
  if (userId_.empty()) {
    userId_ = EventQueue::RandomId();
    queue_->SetMeta("user_id", userId_);
  }
  queue_->SetUserId(userId_);
  initialized_ = true;
}

void LocalSecondaryAnalytics::CustomEvent(const std::string& name,
                                          const std::map<std::string, std::string>& parameters) {
  if (!CheckEvent(name, parameters.size())) return;
  Json params = Json::object();
  for (const auto& [key, value] : parameters) {
    if (!CheckParameter(name, key, &value)) return;
    params[key] = value;
  }
  queue_->Add(name, params);
}

void LocalSecondaryAnalytics::AdRecord(SecondaryAdType type, const std::string& location) {
  AdRecord(std::string(SecondaryAdTypeName(type)), location);
}

void LocalSecondaryAnalytics::AdRecord(const std::string& placementType, const std::string& location) {
  // The event and parameter names are fixed here, so only the two text values need checking.
  if (placementType.size() > AnalyticsLimits::kMaxTextValueLength ||
      location.size() > AnalyticsLimits::kMaxTextValueLength) {
    Log::Error("ad record dropped: a text is longer than {} characters", AnalyticsLimits::kMaxTextValueLength);
    return;
  }
  queue_->Add("ad_record", Json{{"ad_type", placementType}, {"location", location}});
}

}  // namespace platform
