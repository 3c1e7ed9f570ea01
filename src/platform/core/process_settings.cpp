/*
 * Stores the last requested log switch, which reaches Log only through ApplyToProcess().
 */
#include "platform/core/process_settings.h"

#include "platform/core/log.h"
#include "platform/core/statics.h"

namespace platform {

namespace {
Static<std::optional<bool>> requestedLogEnabled{std::nullopt};
}  // namespace

void ProcessSettings::SetLogEnabled(bool enabled) { requestedLogEnabled = enabled; }

std::optional<bool> ProcessSettings::GetRequestedLogEnabled() { return requestedLogEnabled.get(); }

void ProcessSettings::ApplyToProcess() {
  // Tests presence, not value: a wish of false is applied, no wish changes nothing.
  if (const std::optional<bool> wish = requestedLogEnabled.get()) Log::SetEnabled(*wish);
}

}  // namespace platform
