#pragma once
// Routes the frame's pointer events to interface elements. For each event it finds the
// top-most raycast-target graphic under the pointer and sends press, drag, release, click,
// enter and exit to the nearest element up the tree that handles each (ui/event_handlers.h).
// A wheel turn goes to the nearest scroll handler under the pointer, whatever is pressed.
// A press hands drags to the nearest drag handler; they go there until release, wherever the
// pointer is. A click is a release over the element that took the press, with no drag. It
// also keeps the selected (focused) element.

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/math/math.h"
#include "platform/ui/event_handlers.h"

#include <vector>

namespace platform {

class Canvas;
class Graphic;

class EventSystem : public EngineSystem {
 public:
  /// Made by Engine::GetSystem; reads `engine`'s input each frame.
  explicit EventSystem(Engine& engine);

  /// The current engine's event system, created on first use. The engine owns it.
  static EventSystem& Get();
  /// The current engine's event system, or null before anything asked for one.
  static EventSystem* Find();

  /// Pixels a pressed pointer must move, beyond this, before a drag begins.
  float pixelDragThreshold = 10;

  /// Lays out the canvases, then routes every pointer event of the frame in order.
  void BeforeUpdate() override;
  /// Routes one pointer or wheel event now (the frame loop feeds InputState::pointerEvents through this).
  void ProcessPointerEvent(const InputEvent& event);

  /// What is under a screen point.
  struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
  };
  /// The top-most raycast target under `screen` over every canvas layer.
  RaycastResult Raycast(Vector2 screen) const;

  /// True when the pointer was over an interface element at its last event.
  bool IsPointerOverGameObject() const { return static_cast<bool>(enter_); }
  /// True while a pressed pointer is dragging an element.
  bool IsDragging() const { return pressed_ && dragging_; }
  /// The selected (focused) element, or null.
  GameObject* GetCurrentSelectedGameObject() const { return selected_.Get(); }
  /// Selects `go` (null clears): the old selection gets OnDeselect, the new one OnSelect.
  /// Selecting from inside a select or deselect handler is refused with an error.
  void SetSelectedGameObject(GameObject* go);

  /// `go` or the nearest ancestor with a live component implementing H, or null.
  template <class H>
  static GameObject* GetEventHandler(GameObject* go);
  /// Calls `fn(handler)` on each live component of `go` implementing H, in component order,
  /// until one marks `data.used`; true when any was called.
  template <class H, class F>
  static bool Execute(GameObject* go, PointerEventData& data, F&& fn);

 private:
  void Press(Vector2 position);
  void Move(Vector2 position);
  void Release(Vector2 position);
  void Scroll(Vector2 position, Vector2 notches);
  void UpdateHover(GameObject* over, PointerEventData& data);
  PointerEventData MakeData(Vector2 position, GameObject* over);

  Engine& engine_;
  bool pressed_ = false;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  Vector2 lastPosition_{0, 0};
  Vector2 pressPosition_{0, 0};
  const Camera* pressCamera_ = nullptr;
  Ref<GameObject> press_;
  Ref<GameObject> drag_;
  Ref<GameObject> enter_;
  std::vector<Ref<GameObject>> hovered_;  // the branch under the pointer, leaf first
  Ref<GameObject> selected_;
  bool selecting_ = false;
};

template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
  for (GameObject* g = go; g;) {
    for (Component* c : g->GetAllComponents()) {
      if (dynamic_cast<H*>(c) && c->IsActiveAndEnabled()) return g;
    }
    Transform* parent = g->GetTransform()->GetParent();
    g = parent ? parent->GetGameObject() : nullptr;
  }
  return nullptr;
}

template <class H, class F>
bool EventSystem::Execute(GameObject* go, PointerEventData& data, F&& fn) {
  if (!go || !go->IsAlive()) return false;
  // A handler may add, remove or destroy components, so the walk goes over a guarded copy.
  std::vector<Ref<Component>> targets;
  for (Component* c : go->GetAllComponents()) {
    if (dynamic_cast<H*>(c)) targets.emplace_back(c);
  }
  bool any = false;
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    fn(*dynamic_cast<H*>(c));
    any = true;
    if (data.used) break;
  }
  return any;
}

}  // namespace platform
