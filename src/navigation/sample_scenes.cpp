// The sample screens' scenes, drawn in the game's flat style: a warm background, rounded
// panels and bold labelled buttons. Each screen's root carries its controller, a canvas and
// the panel that its screen animation moves: a SceneDefaultAnimation, or for the pop-up a
// SceneLegacyAnimation playing the clips of "Animations/DPopupShow" and "DPopupHide".
#include <functional>
#include <optional>
#include <string>

#include "audio/audio_manager.h"
#include "navigation/manager.h"
#include "navigation/sample_controllers.h"
#include "navigation/scene_animation.h"
#include "navigation/scene_legacy_animation.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/scene.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/clip_animation.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui_animation/kel_animation_kinds.h"
#include "ui_animation/kel_object.h"

namespace game {

namespace {

using namespace platform;
using Type = SceneDefaultAnimation::AnimationType;

// Components run from 0 to 1; kCoral, for example, is about 244, 162 and 97 on a 0 to 255 scale.
constexpr Color kCream{1.0f, 0.945f, 0.863f, 1};
constexpr Color kCoral{0.957f, 0.635f, 0.38f, 1};
constexpr Color kTeal{0.165f, 0.616f, 0.561f, 1};
constexpr Color kSand{0.914f, 0.769f, 0.416f, 1};
constexpr Color kInk{0.149f, 0.275f, 0.325f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The cast is unchecked, so the object must have been created with a RectTransform, as Element and
// Stretched do.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->GetTransform()); }

GameObject* Element(const std::string& name, Transform* parent, Vector2 size, Vector2 position) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  Rect(go)->SetSizeDelta(size);
  Rect(go)->SetAnchoredPosition(position);
  return go;
}

// Anchors at the parent's opposite corners with zero offsets make the object fill its parent and
// follow its size.
GameObject* Stretched(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  RectTransform* r = Rect(go);
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({1, 1});
  r->SetOffsetMin({0, 0});
  r->SetOffsetMax({0, 0});
  return go;
}

// Adds the Image itself, so the object must not already have one. Slicing keeps the sprite's
// corners undistorted as the panel is resized, which lets buttons and the pop-up share it.
Image* Panel(GameObject* go, Color color) {
  auto* image = go->AddComponent<Image>();
  image->sprite = Resources::Load<Sprite>("Sprites/UI/panel");
  image->type = Image::Type::Sliced;
  image->color = color;
  return image;
}

Text* Label(const std::string& text, Transform* parent, Vector2 size, Vector2 position, int fontSize, Color color) {
  GameObject* go = Element("Label", parent, size, position);
  auto* label = go->AddComponent<Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->bold = true;
  label->alignment = TextAnchor::MiddleCenter;
  label->color = color;
  // Labels take no touches, so a tap on a button's text reaches the button's own image beneath.
  label->raycastTarget = false;
  return label;
}

void AddButton(const std::string& text, Transform* parent, Vector2 position, Color color,
               std::function<void()> onClick) {
  GameObject* go = Element(text, parent, {560, 150}, position);
  Image* image = Panel(go, color);
  auto* button = go->AddComponent<Button>();
  button->targetGraphic = image;
  button->onClick.Add(std::move(onClick));
  go->AddComponent<ButtonAudio>();
  // The label is a child of the button and slightly smaller than its 560 by 150 face, leaving 10
  // units at each side and 5 above and below.
  Label(text, go->GetTransform(), {540, 140}, {0, 0}, 56, kWhite);
}

// The screen's root with its controller, canvas and animated panel; returns the panel. A
// screen without a `type` gets its animation from UseClips.
template <class C>
GameObject* MakeScreen(const std::string& name, C*& controller, std::optional<Type> type, Color background,
                       bool fullPanel) {
  // The controller sits on the root because Manager::GetController searches root objects only.
  GameObject* root = GameObject::CreateWith<RectTransform>(name);
  controller = root->AddComponent<C>();
  GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas", root->GetTransform());
  canvasObject->AddComponent<Canvas>();
  auto* scaler = canvasObject->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;
  controller->m_Canvas = canvasObject->GetComponent<Canvas>();
  // The smaller panel leaves 110 units free on each side at the reference width: (1080 - 860) / 2.
  GameObject* panel = fullPanel ? Stretched("Panel", canvasObject->GetTransform())
                                : Element("Panel", canvasObject->GetTransform(), {860, 760}, {0, 0});
  if (fullPanel) {
    panel->AddComponent<Image>()->color = background;
  } else {
    Panel(panel, background);
  }
  // Without a type the controller has no animation yet; the caller must follow with UseClips, as
  // BuildPopup does.
  if (!type) return panel;
  auto* animation = panel->AddComponent<SceneDefaultAnimation>();
  animation->m_AnimationType = *type;
  animation->m_Controller = controller;
  controller->Animation = animation;
  return panel;
}

// Animates a screen's panel with the clips at the resource paths `show` and `hide`.
void UseClips(GameObject* panel, Controller* controller, const std::string& show, const std::string& hide) {
  auto* player = panel->AddComponent<ClipAnimation>();
  // The show clip goes in before the hide clip. A path that loads nothing is skipped, so the list
  // can end up with one clip or none.
  for (const std::string& path : {show, hide}) {
    if (auto clip = Resources::Load<AnimationClip>(path)) player->clips.push_back(clip);
  }
  auto* animation = panel->AddComponent<SceneLegacyAnimation>();
  animation->m_Controller = controller;
  controller->Animation = animation;
}

// Wraps a method as a click handler that holds a Ref instead of a raw pointer and checks it at
// each tap, so a tap after the controller is gone does nothing. The method must be declared in C
// itself: a pointer to an inherited one has the base's type, and C would not be deduced.
template <class C>
std::function<void()> Call(C* controller, void (C::*method)()) {
  return [target = Ref<C>(controller), method] {
    if (C* c = target.Get()) (c->*method)();
  };
}

void BuildStart() {
  GameObject* root = GameObject::Create("DMain");
  root->AddComponent<DMain>();
  // The sample's audio manager: button taps by name. Its music stays off beside the game's
  // own sound player, which the app creates for every run.
  GameObject* audio = GameObject::Create("AudioManager");
  // Kept inactive while it is assembled, so the manager's three source fields are set before it
  // becomes active.
  audio->SetActive(false);
  auto* manager = audio->AddComponent<AudioManager>();
  // The loop runs over the addresses of the fields, so each pass fills one of them with its own
  // child source.
  for (auto* field : {&manager->m_BgmSource, &manager->m_SfxSource, &manager->m_VoiceSource}) {
    auto* source = GameObject::Create("Source", audio->GetTransform())->AddComponent<AudioSource>();
    source->playOnAwake = false;
    *field = source;
  }
  manager->m_BgmSource->SetLoop(true);
  audio->SetActive(true);
  // This scene has no Controller on a root, so GetController finds no screen in it; DMain opens
  // the first one.
  GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
  Stretched("Background", canvasObject->GetTransform())->AddComponent<Image>()->color = kCream;
  Label("Navigation sample", canvasObject->GetTransform(), {1000, 160}, {0, 0}, 72, kInk);
}

void BuildTop() {
  DTopController* c = nullptr;
  GameObject* panel = MakeScreen("DTop", c, Type::None, kCream, true);
  // The title drops in and fades up through the interface animation components.
  GameObject* title = Element("Title", panel->GetTransform(), {1000, 200}, {0, 560});
  // Inactive until the fade, the move and their values are in place, so that nothing starts on a
  // half-built title.
  title->SetActive(false);
  Label("DTop", title->GetTransform(), {1000, 200}, {0, 0}, 120, kInk);
  title->AddComponent<KelAnimationFade>();
  auto* drop = title->AddComponent<KelAnimationMove>();
  // Drops the title 200 units, from 760 to 560, where Element has already placed it.
  drop->m_Start = {0, 760};
  drop->m_End = {0, 560};
  c->m_Title = title->AddComponent<KelObject>();
  title->SetActive(true);
  Label("the main screen", panel->GetTransform(), {1000, 100}, {0, 430}, 48, kTeal);
  AddButton("Pop-ups", panel->GetTransform(), {0, 100}, kCoral, Call(c, &DTopController::OnButtonTap));
  AddButton("Select", panel->GetTransform(), {0, -150}, kTeal, Call(c, &DTopController::OnSelectTap));
}

void BuildPopup() {
  DPopupController* c = nullptr;
  GameObject* panel = MakeScreen("DPopup", c, std::nullopt, kWhite, false);
  // Label names each object Label; the new name sets the title apart from the other label in the
  // panel.
  Label("DPopup", panel->GetTransform(), {800, 120}, {0, 250}, 72, kCoral)->GetGameObject()->SetName("Title");
  // The panel springs up and its title pops after it; closing shrinks and fades it.
  UseClips(panel, c, "Animations/DPopupShow", "Animations/DPopupHide");
  // Starts empty; DPopupController::OnActive writes the payload here.
  c->m_Text = Label("", panel->GetTransform(), {800, 120}, {0, 80}, 64, kInk);
  AddButton("Close", panel->GetTransform(), {0, -200}, kCoral, [] { Manager::Close(); });
}

void BuildSelect() {
  DSelectController* c = nullptr;
  GameObject* panel = MakeScreen("DSelect", c, Type::SlideFromRight, kSand, true);
  Label("DSelect", panel->GetTransform(), {1000, 200}, {0, 560}, 120, kInk);
  AddButton("Game", panel->GetTransform(), {0, 100}, kCoral, Call(c, &DSelectController::OnGameButtonTap));
  AddButton("Back", panel->GetTransform(), {0, -150}, kTeal, [] { Manager::Close(); });
}

void BuildGame() {
  DGameController* c = nullptr;
  GameObject* panel = MakeScreen("DGame", c, Type::None, kTeal, true);
  Label("DGame", panel->GetTransform(), {1000, 200}, {0, 560}, 120, kWhite);
  Label("a new main screen", panel->GetTransform(), {1000, 100}, {0, 430}, 48, kCream);
  AddButton("Back to top", panel->GetTransform(), {0, -150}, kCoral, Call(c, &DGameController::OnButtonTap));
}

void BuildLoading() {
  DLoadingController* c = nullptr;
  // An alpha of 0.85 lets 15 percent of the screen below show through.
  GameObject* panel = MakeScreen("DLoading", c, Type::None, Color(kInk.r, kInk.g, kInk.b, 0.85f), true);
  Label("Loading...", panel->GetTransform(), {1000, 200}, {0, 100}, 96, kCream);
  AddButton("Close", panel->GetTransform(), {0, -420}, kCoral, Call(c, &DLoadingController::CloseScreen));
}

void BuildTemplate() {
  TemplateController* c = nullptr;
  GameObject* panel = MakeScreen("Template", c, Type::Fade, kCream, true);
  Label("Template", panel->GetTransform(), {1000, 200}, {0, 0}, 120, kInk);
}

}  // namespace

// Each name must match the string passed to Manager::Add or Manager::Load. Most come from the
// controllers' constants, but callers also write DPopup, DSelect and DGame out as literals, so
// renaming one means changing both places.
void RegisterNavigationSampleScenes() {
  SceneManager::Register("DStart", BuildStart);
  SceneManager::Register(DTopController::SCENE_NAME, BuildTop);
  SceneManager::Register(DPopupController::SCENE_NAME, BuildPopup);
  SceneManager::Register(DSelectController::DSELECT_SCENE_NAME, BuildSelect);
  SceneManager::Register(DGameController::SCENE_NAME, BuildGame);
  SceneManager::Register(DLoadingController::SCENE_NAME, BuildLoading);
  SceneManager::Register(TemplateController::TEMPLATE_SCENE_NAME, BuildTemplate);
}

}  // namespace game
