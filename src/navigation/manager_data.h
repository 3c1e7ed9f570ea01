#pragma once
// One request to show a screen: its payload and callbacks, waiting for the screen's scene.

#include <any>
#include <functional>
#include <string>

#include "platform/core/scene.h"

namespace game {

/// A notification without arguments or result.
using ManagerCallback = std::function<void()>;

struct ManagerData {
  ManagerData() = default;
  ManagerData(std::any data_, std::string sceneName_, ManagerCallback onShown_, ManagerCallback onHidden_)
      : data(std::move(data_)),
        onShown(std::move(onShown_)),
        onHidden(std::move(onHidden_)),
        sceneName(std::move(sceneName_)) {}

  /// Payload handed to the screen's OnActive; empty for none.
  std::any data;
  /// Called once the screen's show animation has ended.
  ManagerCallback onShown;
  /// Called once the screen's hide animation has ended, before its scene is unloaded.
  ManagerCallback onHidden;
  /// Filled in when the scene has loaded; used to unload it.
  platform::Scene scene;
  std::string sceneName;
};

/// The payload as text: a string payload, or empty for anything else.
std::string PayloadText(const std::any& data);

}  // namespace game
