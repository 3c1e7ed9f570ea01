/*
 * Drives one shield image through a small state machine: a fade-out ends in SCENE_LOADING while
 * Manager swaps the main screen, and a fade-in returns it to SHIELD_OFF. Both fades run on the
 * inherited tween, where ApplyProgress sets the shield's alpha and OnEndAnimation uses the state
 * to choose what follows. The start-up routine points screen canvases at the UI camera, then drops
 * the shield raised when the object was built.
 */
#include "navigation/manager_object.h"

#include <algorithm>
#include <cmath>

#include "navigation/controller.h"
#include "navigation/manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace game {

void ManagerObject::Awake() {
  instance.TakeOver(this);
  platform::DontDestroyOnLoad(GetGameObject());
  // The engine's event system always exists; it is an engine system, not a scene object.
  platform::EventSystem::Get();
  m_FadeInEase = GetEasingFunction(m_FadeInEaseType);
  m_FadeOutEase = GetEasingFunction(m_FadeOutEaseType);
}

void ManagerObject::Start() { StartCoroutine(SetUpCanvases()); }

platform::Routine ManagerObject::SetUpCanvases() {
  co_await platform::NextFrame{};
  if (platform::EventSystem* events = platform::EventSystem::Find()) {
    const float old = events->pixelDragThreshold;
    // The threshold grows with pixel density and never shrinks: an old value of 10 becomes 20 at
    // 320 dpi, while at 96 dpi the result 6 loses to the old 10.
    events->pixelDragThreshold = std::max(old, std::floor(platform::Screen::GetDpi() * old / 160.0f));
  }
  if (platform::Canvas* own = m_Canvas.Get()) own->worldCamera = m_UiCamera;
  for (platform::Canvas* canvas : platform::Canvas::GetAll()) {
    if (canvas == m_Canvas.Get()) continue;
    if (canvas->renderMode == platform::Canvas::RenderMode::WorldSpace) continue;
    if (canvas->GetGameObject()->GetComponent<DontChangeCanvasCamera>()) continue;
    canvas->renderMode = platform::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = m_UiCamera;
  }
  co_await platform::NextFrame{};
  // Acts only if the state is still SHIELD_ON, so a fade begun during these two frames keeps its
  // shield.
  ShieldOff();
  platform::Log::Debug("ManagerObject: canvases set up");
}

void ManagerObject::Update() {
  Tweener::Update();
  if (platform::Input::GetKeyDown(platform::KeyCode::Escape) && !Manager::IsActiveShield()) {
    if (Controller* top = Manager::TopController()) top->OnKeyBack();
  }
}

void ManagerObject::SetActive(bool active) {
  m_Active = active;
  if (platform::Image* shield = m_Shield.Get()) shield->GetGameObject()->SetActive(active);
}

void ManagerObject::ActivateBackgroundCamera(bool active) {
  if (platform::Camera* camera = m_BgCamera.Get()) camera->GetGameObject()->SetActive(active);
}

void ManagerObject::ShieldOn() {
  if (m_State == State::SHIELD_OFF) {
    m_State = State::SHIELD_ON;
    SetActive(true);
    if (m_Shield) m_Shield->color = platform::Color(0, 0, 0, 0);
  }
  platform::Log::Debug("ManagerObject: ShieldOn");
}

void ManagerObject::ShieldOnColor() {
  if (m_State == State::SHIELD_OFF) {
    m_State = State::SHIELD_ON;
    SetActive(true);
    if (m_Shield) m_Shield->color = m_ShieldColor;
  }
  platform::Log::Debug("ManagerObject: ShieldOnColor");
}

void ManagerObject::ShieldOff() {
  if (m_State == State::SHIELD_ON) {
    m_State = State::SHIELD_OFF;
    SetActive(false);
  }
  platform::Log::Debug("ManagerObject: ShieldOff");
}

void ManagerObject::FadeOutScene() {
  // A zero duration skips the tween and goes straight to the scene swap, without raising the
  // shield.
  if (Manager::SceneFadeOutDuration() == 0) {
    OnFadedOut();
    return;
  }
  SetActive(true);
  m_StartAlpha = 0;
  m_EndAlpha = 1;
  m_AnimationDuration = Manager::SceneFadeOutDuration();
  Play();
  m_State = State::SHIELD_FADE_OUT;
}

void ManagerObject::FadeInScene() {
  if (Manager::SceneFadeInDuration() == 0) {
    // No fade to wait for: drop the shield and show the screen at once rather than leaving
    // the shield up with the main screen never told it is shown.
    m_State = State::SHIELD_ON;
    // ShieldOff ignores any state but SHIELD_ON; after a fade-out the state here would be
    // SCENE_LOADING, hence the assignment before it.
    ShieldOff();
    Manager::OnFadedIn();
    return;
  }
  SetActive(true);
  m_StartAlpha = 1;
  m_EndAlpha = 0;
  m_AnimationDuration = Manager::SceneFadeInDuration();
  Play();
  m_State = State::SHIELD_FADE_IN;
}

void ManagerObject::ApplyProgress(float progress) {
  // The state picks the curve, while the start and end alpha give the direction. Only red, green
  // and blue come from m_ShieldColor; its own alpha is ignored during fades.
  const EasingFunction ease = m_State == State::SHIELD_FADE_IN ? m_FadeInEase : m_FadeOutEase;
  const float alpha = ease(m_StartAlpha, m_EndAlpha, progress);
  if (m_Shield) m_Shield->color = platform::Color(m_ShieldColor.r, m_ShieldColor.g, m_ShieldColor.b, alpha);
}

void ManagerObject::OnEndAnimation() {
  if (m_State == State::SHIELD_FADE_OUT) {
    OnFadedOut();
  } else if (m_State == State::SHIELD_FADE_IN) {
    OnFadedIn();
  }
}

void ManagerObject::OnFadedOut() {
  // Set before calling Manager, so that a state it causes, such as a fade-in started by the load,
  // is not overwritten.
  m_State = State::SCENE_LOADING;
  Manager::OnFadedOut();
  platform::Log::Debug("ManagerObject: faded out, loading the next main screen");
}

void ManagerObject::OnFadedIn() {
  // State and shield are cleared first, so code run by Manager::OnFadedIn can raise the shield
  // again; ShieldOn needs SHIELD_OFF.
  m_State = State::SHIELD_OFF;
  SetActive(false);
  Manager::OnFadedIn();
  platform::Log::Debug("ManagerObject: faded in");
}

void CameraDestroyer::OnDestroy() {
  if (ManagerObject* object = Manager::Object()) object->ActivateBackgroundCamera(true);
}

}  // namespace game
