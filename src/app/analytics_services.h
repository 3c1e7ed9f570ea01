#pragma once
// Installation of the local analytics, remote-configuration and bootstrap services, with their
// stores in the player's data folder (or in memory for a headless run without --prefs).

#include <string>

namespace game {

struct AppOptions;

/// Installs the bootstrap, both analytics services and remote configuration for this run.
void InstallAnalyticsServices(const AppOptions& options);

/// The folder the services keep their stores in; empty means memory only.
std::string ServicesDataFolder(const AppOptions& options);

}  // namespace game
