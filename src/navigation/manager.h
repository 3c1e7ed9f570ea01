#pragma once
// The process-wide coordinator of navigation screens: a main screen loaded in single mode, a
// stack of screens loaded additively above it (each over a dimming shield), the fades between
// main screens through ManagerObject, and a loading screen kept aside from the stack. It sets
// itself up on first use and from then on watches every scene load.

#include <any>
#include <deque>
#include <string>
#include <vector>

#include "navigation/manager_data.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/core/statics.h"
#include "platform/math/math.h"

namespace game {

class Controller;
class ManagerObject;

class Manager {
 public:
  using Data = ManagerData;
  using Callback = ManagerCallback;

  /// Replaces the main screen: fades the shield in, then loads `sceneName` in single mode.
  static void Load(const std::string& sceneName, std::any data = {});
  /// Loads the current main scene again; nothing before a main scene is known.
  static void Reload();
  /// Opens `sceneName` on top of the stack; nothing happens until its scene has loaded.
  static void Add(const std::string& sceneName, std::any data = {}, Callback onShown = {}, Callback onHidden = {});
  /// Closes the front-most screen: re-activates the one below, then hides the top.
  static void Close();
  /// Shows or hides the loading screen (`OnActive(data)` when shown); nothing without one.
  static void LoadingAnimation(bool active, std::any data = {});
  /// True while the persistent shield is up or the loading screen is shown.
  static bool IsActiveShield();
  /// The top of the stack, or null (also for an entry without a controller).
  static Controller* TopController();

  static int stackCount();
  static Controller* MainController();
  static const std::string& LoadingSceneName();
  /// Stores the name and loads that scene additively; it becomes the loading screen.
  static void SetLoadingSceneName(const std::string& sceneName);
  static ManagerObject* Object();

  static platform::Color ShieldColor();
  static void SetShieldColor(platform::Color color);
  static float SceneFadeInDuration();
  static void SetSceneFadeInDuration(float seconds);
  static float SceneFadeOutDuration();
  static void SetSceneFadeOutDuration(float seconds);
  static float SceneAnimationDuration();
  static void SetSceneAnimationDuration(float seconds);

  // Called from inside the framework.
  /// The show animation of `controller` has ended.
  static void OnShown(Controller* controller);
  /// The hide animation of `controller` has ended; unloads the top.
  static void OnHidden(Controller* controller);
  /// End of the fade-in: the main screen is shown.
  static void OnFadedIn();
  /// End of the fade-out: the old main screen is hidden and the new one loaded.
  static void OnFadedOut();
  static void ActivatePreviousController(bool active);
  /// Activates or deactivates the screen directly below `controller`.
  static void ActivatePreviousController(Controller* controller, bool active);
  /// Pops the top entry and unloads its scene.
  static void Unload();
  /// The engine's scene-loaded notification.
  static void OnSceneLoaded(platform::Scene scene, platform::LoadSceneMode mode);
  /// The first root object of `scene` carrying a Controller; only roots are searched.
  static Controller* GetController(platform::Scene scene);

  /// Sets the framework up if this is its first use since the engine started.
  static void EnsureInitialised();

 private:
  static inline platform::Static<bool> initialised_{false};
  static inline platform::Static<std::vector<platform::Ref<Controller>>> m_ControllerStack{};
  static inline platform::Static<std::deque<Data>> m_DataQueue{};
  static inline platform::Static<bool> m_LoadingActive{false};
  static inline platform::Static<std::string> m_MainSceneName{};
  static inline platform::Static<platform::Ref<Controller>> m_MainController{};
  static inline platform::Static<std::string> m_LoadingSceneName{};
  static inline platform::Static<platform::Ref<Controller>> m_LoadingController{};
  static inline platform::Static<platform::Color> shieldColor_{platform::Color(0.235f, 0.235f, 0.235f, 0.5f)};
  static inline platform::Static<float> fadeIn_{1.0f};
  static inline platform::Static<float> fadeOut_{0.283f};
  static inline platform::Static<float> animation_{0.283f};
  static inline platform::Static<platform::Ref<ManagerObject>> object_{};
};

}  // namespace game
