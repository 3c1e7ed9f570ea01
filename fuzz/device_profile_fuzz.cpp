// Fuzzes the device profile reader behind --device: any text either reads as a profile with
// sane values or is refused without touching the values it was given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "navigation/device_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  game::ProfileDevice::Values values;
  values.apiLevel = -7;  // a marker a refusal must leave in place
  if (!game::ProfileDevice::Parse(text, values, nullptr)) {
    if (values.apiLevel != -7) std::abort();
    return 0;
  }
  if (values.apiLevel < 0 || !(values.safeInsetBottom >= 0)) std::abort();
  if (values.smartBannerHeight && *values.smartBannerHeight < 0) std::abort();
  return 0;
}
