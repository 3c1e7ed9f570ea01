#include "app/analytics_services.h"

#include <filesystem>
#include <memory>

#include "app/command_line.h"
#include "platform/backend/sdl_platform.h"
#include "platform/core/log.h"
#include "platform/core/resource_root.h"
#include "platform/services/analytics_service.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/local_services_bootstrap.h"
#include "platform/services/remote_config.h"
#include "platform/services/secondary_analytics.h"
#include "platform/services/services_bootstrap.h"
#include "platform/services/services_settings.h"

namespace game {

using namespace platform;

std::string ServicesDataFolder(const AppOptions& options) {
  if (!options.prefsFile.empty()) {
    const std::filesystem::path parent = std::filesystem::absolute(options.prefsFile).parent_path();
    return parent.string() + "/";
  }
  // A headless run without --prefs never touches the player's folder.
  if (options.mode != AppOptions::Mode::Window) return {};
  return SdlPlatform::GetPreferenceFolder();
}

void InstallAnalyticsServices(const AppOptions& options) {
  const std::string settingsPath =
      options.servicesFile.empty()
          ? (options.assetsDir.empty() ? DefaultResourceRoot() : options.assetsDir) + "/Services/services.json"
          : options.servicesFile;
  ServicesBootstrap::service.Install(std::make_shared<LocalServicesBootstrap>(settingsPath));

  // The services read the same file; a missing one leaves them without addresses, and the
  // bootstrap reports it.
  ServicesSettings settings;
  LoadServicesSettings(settingsPath, settings, nullptr);
  std::string configUrl = settings.remoteConfigUrl;
  // A relative file address is relative to the settings file.
  if (configUrl.rfind("file://", 0) == 0 && configUrl.size() > 7 && configUrl[7] != '/') {
    const std::filesystem::path folder = std::filesystem::absolute(settingsPath).parent_path();
    configUrl = "file://" + (folder / configUrl.substr(7)).string();
  }

  const std::string folder = ServicesDataFolder(options);
  // A prefs file given on the command line names its stores after it, so two test runs with
  // two files never share a store.
  std::string stem = "services";
  if (!options.prefsFile.empty()) stem = std::filesystem::path(options.prefsFile).stem().string() + ".services";

  EventQueueOptions queue;
  queue.uploadUrl = settings.analyticsUploadUrl;
  queue.appId = settings.appId;
  queue.offline = options.offline;
  EventQueueOptions mainQueue = queue, secondaryQueue = queue;
  if (!folder.empty()) {
    mainQueue.databasePath = folder + stem + ".main.sqlite";
    secondaryQueue.databasePath = folder + stem + ".secondary.sqlite";
  }
  MainAnalytics::service.Install(std::make_shared<LocalAnalytics>(mainQueue));
  SecondaryAnalytics::service.Install(std::make_shared<LocalSecondaryAnalytics>(secondaryQueue));

  LocalRemoteConfigOptions config;
  config.url = configUrl;
  config.offline = options.offline;
  if (!folder.empty()) config.statePath = folder + stem + ".remote_config.json";
  RemoteConfig::service.Install(std::make_shared<LocalRemoteConfig>(config));
}

}  // namespace game
