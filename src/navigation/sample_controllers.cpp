/*
 * Runs the sample's flow from the start component through the top, selection, game and pop-up
 * screens, moving between them through Manager's static calls. Button handlers make requests,
 * while the lifecycle overrides mostly log, with the pop-up also storing and displaying its
 * payload.
 */
#include "navigation/sample_controllers.h"

#include "navigation/manager.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "ui_animation/kel_object.h"

namespace game {

using platform::Log;

platform::Routine DMain::Begin() {
  co_await platform::WaitForSeconds{1};
  // The loading screen is named before the first main screen is requested, so that later
  // LoadingAnimation calls have a screen to show.
  Manager::SetLoadingSceneName(DLoadingController::SCENE_NAME);
  Manager::Load(DTopController::SCENE_NAME);
}

void DMain::Start() { StartCoroutine(Begin()); }

void DTopController::OnButtonTap() {
  // Both requests name the same scene; the payload text is what tells the two pop-ups apart, on
  // screen and in the log.
  Manager::Add("DPopup", std::string("Popup1"));
  Manager::Add("DPopup", std::string("Popup2"));
}

void DTopController::OnSelectTap() { Manager::Add("DSelect"); }
void DTopController::OnActive(const std::any&) {
  if (m_Title) m_Title->Show();
  Log::Debug("{} OnActive", SceneName());
}
void DTopController::OnShown() { Log::Debug("{} OnShown", SceneName()); }
void DTopController::OnHidden() { Log::Debug("{} OnHidden", SceneName()); }
void DTopController::OnReFocus() { Log::Debug("{} OnReFocus", SceneName()); }

void DSelectController::OnGameButtonTap() { Manager::Load("DGame"); }
void DSelectController::OnActive(const std::any&) { Log::Debug("{} OnActive", SceneName()); }
void DSelectController::OnShown() { Log::Debug("{} OnShown", SceneName()); }
void DSelectController::OnHidden() { Log::Debug("{} OnHidden", SceneName()); }

platform::Routine DGameController::LoadingToTop() {
  Manager::LoadingAnimation(true);
  co_await platform::WaitForSeconds{1};
  Manager::LoadingAnimation(false);
  // Comes last because the load replaces this screen, the one running the coroutine.
  Manager::Load(DTopController::SCENE_NAME);
}

void DGameController::OnButtonTap() { StartCoroutine(LoadingToTop()); }
void DGameController::OnActive(const std::any&) { Log::Debug("{} OnActive", SceneName()); }
void DGameController::OnShown() { Log::Debug("{} OnShown", SceneName()); }
void DGameController::OnHidden() { Log::Debug("{} OnHidden", SceneName()); }

void DPopupController::OnActive(const std::any& data) {
  // Without a payload the stored text stays as it was; a payload that is not a string clears it,
  // since PayloadText returns empty.
  if (data.has_value()) {
    m_Data = PayloadText(data);
    if (m_Text) m_Text->SetText(m_Data);
  }
  Log::Debug("{} OnActive", PayloadText(data));
}

void DPopupController::OnShown() { Log::Debug("{} OnShown", m_Data); }
void DPopupController::OnHidden() { Log::Debug("{} OnHidden", m_Data); }
void DPopupController::OnReFocus() { Log::Debug("{} OnReFocus", m_Data); }

void DLoadingController::CloseScreen() { Manager::Close(); }

}  // namespace game
