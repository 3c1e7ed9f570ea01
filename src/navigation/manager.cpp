/*
 * Keeps the stack of open screens and pairs loaded scenes with the records queued when they were
 * requested. Load queues a record and starts the fade-out, after which OnFadedOut replaces the
 * scene; Add loads a scene on top instead. Both lead to OnSceneLoaded, which gives the record to
 * the scene's controller, prepares its canvas and shows it or fades the main screen in. Close
 * starts the hide, and OnHidden later pops and unloads the screen. The state is static and is set
 * up by EnsureInitialised on first use.
 */
#include "navigation/manager.h"

#include "navigation/controller.h"
#include "navigation/manager_object.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace game {

using platform::Ref;
using platform::Scene;

// Matches the stored type exactly: std::string, or the const char* that a string literal is stored
// as. A null pointer, an empty payload or another type gives an empty string.
std::string PayloadText(const std::any& data) {
  if (const auto* s = std::any_cast<std::string>(&data)) return *s;
  if (const auto* c = std::any_cast<const char*>(&data)) return *c ? *c : "";
  return {};
}

void Manager::EnsureInitialised() {
  if (initialised_) return;
  // Set before the work, so a call back into Manager during the setup cannot start it again; a
  // failed setup is not retried either.
  initialised_ = true;
  m_ControllerStack.get().clear();
  m_DataQueue.get().clear();
  platform::Time::SetTargetFrameRate(60);
  platform::SceneManager::SceneLoaded().Add(
      [](Scene scene, platform::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
  // These defaults replace whatever the setters stored before the first initialising call.
  shieldColor_ = platform::Color(0.235f, 0.235f, 0.235f, 0.5f);
  fadeOut_ = 0.283f;
  fadeIn_ = 1.0f;
  animation_ = 0.283f;
  platform::GameObject* go = platform::Instantiate(platform::Resources::Load<platform::Prefab>("ManagerObject"));
  ERR_FAIL_IF(!go, "the 'ManagerObject' template is missing; register the navigation components first");
  go->SetName("ManagerObject");
  object_ = Ref<ManagerObject>(go->GetComponent<ManagerObject>());
  ERR_FAIL_IF(!object_.get(), "the 'ManagerObject' template carries no ManagerObject");
}

void Manager::Load(const std::string& sceneName, std::any data) {
  EnsureInitialised();
  // Queued before the fade, because the scene load that follows it looks for this record.
  m_DataQueue.get().emplace_back(std::move(data), sceneName, Callback{}, Callback{});
  m_MainSceneName = sceneName;
  if (ManagerObject* object = Object()) object->FadeOutScene();
}

void Manager::Reload() {
  EnsureInitialised();
  // The earlier payload is not kept, so the scene comes back with an empty one.
  if (!m_MainSceneName.get().empty()) Load(m_MainSceneName.get(), {});
}

void Manager::Add(const std::string& sceneName, std::any data, Callback onShown, Callback onHidden) {
  EnsureInitialised();
  m_DataQueue.get().emplace_back(std::move(data), sceneName, std::move(onShown), std::move(onHidden));
  platform::SceneManager::LoadSceneAsync(sceneName, platform::LoadSceneMode::Additive);
}

void Manager::Close() {
  EnsureInitialised();
  auto& stack = m_ControllerStack.get();
  // A full-screen top has switched off the screen below, so that one is woken before the hide
  // starts and is there as the top leaves.
  if (stack.size() >= 2) ActivatePreviousController(true);
  // An entry without a controller (a scene loaded with none) has nothing to hide.
  if (!stack.empty()) {
    if (Controller* top = stack.back().Get()) top->Hide();
  }
}

void Manager::LoadingAnimation(bool active, std::any data) {
  EnsureInitialised();
  Controller* loading = m_LoadingController.get().Get();
  // Until the loading scene has arrived, requests are dropped and m_LoadingActive is left alone.
  if (!loading) return;
  m_LoadingActive = active;
  loading->GetGameObject()->SetActive(active);
  if (active) loading->OnActive(data);
}

bool Manager::IsActiveShield() {
  EnsureInitialised();
  ManagerObject* object = Object();
  return (object && object->Active()) || m_LoadingActive;
}

Controller* Manager::TopController() {
  EnsureInitialised();
  const auto& stack = m_ControllerStack.get();
  return stack.empty() ? nullptr : stack.back().Get();
}

int Manager::stackCount() { return static_cast<int>(m_ControllerStack.get().size()); }
Controller* Manager::MainController() { return m_MainController.get().Get(); }
const std::string& Manager::LoadingSceneName() { return m_LoadingSceneName.get(); }

void Manager::SetLoadingSceneName(const std::string& sceneName) {
  EnsureInitialised();
  m_LoadingSceneName = sceneName;
  platform::SceneManager::LoadSceneAsync(sceneName, platform::LoadSceneMode::Additive);
}

ManagerObject* Manager::Object() { return object_.get().Get(); }
platform::Color Manager::ShieldColor() { return shieldColor_; }
void Manager::SetShieldColor(platform::Color color) { shieldColor_ = color; }
float Manager::SceneFadeInDuration() { return fadeIn_; }
void Manager::SetSceneFadeInDuration(float seconds) { fadeIn_ = seconds; }
float Manager::SceneFadeOutDuration() { return fadeOut_; }
void Manager::SetSceneFadeOutDuration(float seconds) { fadeOut_ = seconds; }
float Manager::SceneAnimationDuration() { return animation_; }
void Manager::SetSceneAnimationDuration(float seconds) { animation_ = seconds; }

void Manager::OnShown(Controller* controller) {
  ERR_FAIL_IF(!controller, "a screen animation without a controller reported its show");
  // Looks for this screen rather than taking the top, since another may have been stacked while it
  // was animating.
  if (controller->FullScreen && stackCount() > 1) ActivatePreviousController(controller, false);
  controller->OnShown();
  if (controller->Data.onShown) controller->Data.onShown();
}

void Manager::OnHidden(Controller* controller) {
  ERR_FAIL_IF(!controller, "a screen animation without a controller reported its hide");
  controller->OnHidden();
  if (controller->Data.onHidden) controller->Data.onHidden();
  // Unload pops the top entry without checking which it is, so the hidden screen must be on top.
  // Afterwards the top is the screen that was underneath.
  Unload();
  if (Controller* top = TopController()) top->OnReFocus();
}

void Manager::OnFadedIn() {
  if (Controller* main = MainController()) main->OnShown();
}

void Manager::OnFadedOut() {
  // This is the screen's own hook, not Manager::OnHidden: the stack is cleared when the next main
  // screen loads, not popped here.
  if (Controller* main = MainController()) main->OnHidden();
  platform::SceneManager::LoadScene(m_MainSceneName.get(), platform::LoadSceneMode::Single);
}

void Manager::ActivatePreviousController(bool active) { ActivatePreviousController(TopController(), active); }

void Manager::ActivatePreviousController(Controller* controller, bool active) {
  auto& stack = m_ControllerStack.get();
  // Walk down from the top to `controller`; the entry below it is the one to switch.
  for (size_t i = stack.size(); i-- > 0;) {
    if (stack[i].Get() != controller) continue;
    if (i > 0) {
      if (Controller* below = stack[i - 1].Get()) below->GetGameObject()->SetActive(active);
    }
    return;
  }
}

void Manager::Unload() {
  auto& stack = m_ControllerStack.get();
  if (stack.empty()) return;
  Controller* top = stack.back().Get();
  stack.pop_back();
  if (top && top->Data.scene.IsValid()) platform::SceneManager::UnloadSceneAsync(top->Data.scene);
}

Controller* Manager::GetController(Scene scene) {
  for (platform::GameObject* root : scene.GetRootGameObjects()) {
    // Only root objects are searched, so the controller must sit on one.
    if (Controller* controller = root->GetComponent<Controller>()) return controller;
  }
  return nullptr;
}

void Manager::OnSceneLoaded(Scene scene, platform::LoadSceneMode mode) {
  auto& stack = m_ControllerStack.get();
  Controller* controller = GetController(scene);
  if (!controller) {
    // An empty entry holds the scene's place, so readers of the stack must expect null.
    stack.emplace_back();
    return;
  }
  if (controller->SceneName() == m_LoadingSceneName.get()) {
    // Other screens sort at their stack index, so 98 stays above them while the stack holds fewer
    // than 99 entries.
    controller->SetupCanvas(98);
    m_LoadingController = Ref<Controller>(controller);
    platform::DontDestroyOnLoad(controller->GetGameObject());
    LoadingAnimation(false, {});
    return;
  }
  if (mode == platform::LoadSceneMode::Single) stack.clear();
  platform::Resources::UnloadUnusedAssets();

  auto& queue = m_DataQueue.get();
  // A scene loaded without a queued request gets a record with its own name and no payload.
  if (queue.empty()) queue.emplace_back(std::any{}, scene.GetName(), Callback{}, Callback{});
  // The last record taken is used even when its name does not match; those before a match drop.
  Data record;
  // With A and B queued and B loaded, A is taken and dropped, then B matches and ends the loop.
  while (!queue.empty()) {
    record = std::move(queue.front());
    queue.pop_front();
    if (record.sceneName == scene.GetName()) break;
  }
  record.scene = scene;
  // The order matters: the new entry sets the stack count, which gives the sorting order (0 for
  // the main screen), which CreateShield then reads. OnActive comes last, with the payload from
  // the stored record.
  stack.emplace_back(controller);
  controller->Data = std::move(record);
  controller->SetupCanvas(stackCount() - 1);
  controller->CreateShield();
  controller->OnActive(controller->Data.data);
  if (stackCount() > 1) {
    controller->Show();
    return;
  }
  if (platform::Camera* camera = controller->GetCamera()) {
    if (ManagerObject* object = Object()) object->ActivateBackgroundCamera(false);
    if (!camera->GetGameObject()->GetComponent<CameraDestroyer>())
      camera->GetGameObject()->AddComponent<CameraDestroyer>();
  }
  m_MainController = Ref<Controller>(controller);
  // Lets Reload work when the first main screen was not opened through Load.
  if (m_MainSceneName.get().empty()) m_MainSceneName = scene.GetName();
  if (ManagerObject* object = Object()) object->FadeInScene();
}

}  // namespace game
