#pragma once
// The services settings file: the app id, the analytics upload address and the remote
// configuration address, read by the local services bootstrap and the services it starts.

#include <string>

namespace platform {

struct ServicesSettings {
  std::string appId;
  /// Where batches of analytics events are posted; empty keeps them on the device.
  std::string analyticsUploadUrl;
  /// The remote configuration document (http, https or file address); empty means no fetch.
  std::string remoteConfigUrl;
};

/// Reads `path`; false with `error` set when the file is missing, not JSON, or has no app id.
bool LoadServicesSettings(const std::string& path, ServicesSettings& settings, std::string* error);

}  // namespace platform
