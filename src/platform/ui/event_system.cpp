/*
 * Turns queued pointer input into calls on interface components. ProcessPointerEvent picks a step
 * for each event type; the step raycasts the canvases, finds the nearest object up the tree with a
 * fitting handler, and calls it with data from MakeData. Press records the press and drag targets,
 * Move and Release act on them, and Release clears them. Hover and selection are tracked beside
 * this and outlive a press. Targets are held as Ref and read again after handlers run, because a
 * handler may destroy them.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/ui/canvas.h"

namespace platform {

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}

EventSystem& EventSystem::Get() { return Engine::Current().GetSystem<EventSystem>(); }

EventSystem* EventSystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindSystem<EventSystem>() : nullptr;
}

// Layout runs first so that the raycasts test the rectangles of this frame. The event list is
// copied, so a handler that causes input to be added or cleared does not disturb the loop.
void EventSystem::BeforeUpdate() {
  Canvas::UpdateAllLayouts();
  const std::vector<InputEvent> events = engine_.GetInput().pointerEvents;
  for (const InputEvent& e : events) ProcessPointerEvent(e);
}

void EventSystem::ProcessPointerEvent(const InputEvent& event) {
  switch (event.type) {
    case InputEvent::Type::PointerDown:
      // A press without a release before it (a lost event) ends the old press first.
      if (pressed_) Release(lastPosition_);
      Press(event.position);
      break;
    case InputEvent::Type::PointerMove: Move(event.position); break;
    case InputEvent::Type::PointerUp: Release(event.position); break;
    case InputEvent::Type::Wheel: Scroll(event.position, event.delta); break;
    default: break;
  }
}

// Canvases are asked from the top layer down and the first hit wins, so a lower canvas is reached
// only where those above it have nothing to hit. With no hit every field of the result is null.
EventSystem::RaycastResult EventSystem::Raycast(Vector2 screen) const {
  for (Canvas* canvas : Canvas::LayersTopFirst()) {
    const Canvas::Hit hit = canvas->Raycast(screen);
    if (hit.gameObject) return {hit.gameObject, hit.graphic, canvas};
  }
  return {};
}

// Takes a snapshot of the press state as it stands now. delta is measured from lastPosition_, so a
// caller must build its data before it stores the new position there: from (10, 10) to (14, 10)
// gives (4, 0), and after the store it would give zero.
PointerEventData EventSystem::MakeData(Vector2 position, GameObject* over) {
  PointerEventData d;
  d.position = position;
  d.delta = position - lastPosition_;
  d.pressPosition = pressPosition_;
  d.dragging = dragging_;
  d.pointerPress = press_.Get();
  d.pointerDrag = drag_.Get();
  d.pressEventCamera = pressCamera_;
  d.pointerCurrentRaycast = over;
  d.pointerEnter = enter_.Get();
  d.eligibleForClick = eligibleForClick_;
  return d;
}

void EventSystem::Press(Vector2 position) {
  const RaycastResult hit = Raycast(position);
  PointerEventData hover = MakeData(position, hit.gameObject);
  UpdateHover(hit.gameObject, hover);

  // Hover was updated above, so enter and exit handlers still saw the state from before this
  // press. The fields are set before any press handler runs, because MakeData copies them.
  pressed_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  pressPosition_ = position;
  pressCamera_ = hit.canvas ? hit.canvas->GetMappingCamera() : nullptr;

  // Pressing anywhere but the selection clears it; selectables select themselves on press.
  if (GetEventHandler<ISelectHandler>(hit.gameObject) != selected_.Get()) SetSelectedGameObject(nullptr);

  GameObject* down = GetEventHandler<IPointerDownHandler>(hit.gameObject);
  // An element that handles only clicks is still remembered as the press target, so that Release
  // can match it. It gets no OnPointerDown, as the call below depends on down.
  press_ = down ? down : GetEventHandler<IPointerClickHandler>(hit.gameObject);
  drag_ = GetEventHandler<IDragHandler>(hit.gameObject);
  if (down) {
    PointerEventData d = MakeData(position, hit.gameObject);
    Execute<IPointerDownHandler>(down, d, [&d](IPointerDownHandler& h) { h.OnPointerDown(d); });
  }
  // Stored between the two calls: OnPointerDown sees the movement up to the press, while
  // OnInitializePotentialDrag sees a delta of zero.
  lastPosition_ = position;
  if (GameObject* drag = drag_.Get()) {
    PointerEventData d = MakeData(position, hit.gameObject);
    Execute<IInitializePotentialDragHandler>(
        drag, d, [&d](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
  }
}

void EventSystem::Move(Vector2 position) {
  const RaycastResult hit = Raycast(position);
  PointerEventData hover = MakeData(position, hit.gameObject);
  UpdateHover(hit.gameObject, hover);
  if (pressed_) {
    GameObject* drag = drag_.Get();
    // The distance is taken from the press point, not the previous event, so slow movement adds
    // up. With a threshold of 10, a pointer exactly 10 pixels away does not drag yet. Without a
    // drag handler no drag starts and the press can still become a click.
    if (!dragging_ && drag && glm::length(position - pressPosition_) > pixelDragThreshold) {
      dragging_ = true;
      eligibleForClick_ = false;
      PointerEventData d = MakeData(position, hit.gameObject);
      Execute<IBeginDragHandler>(drag, d, [&d](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      // The press gives way to the drag: a button inside a scrolling list lets go of it.
      GameObject* press = press_.Get();
      if (press && press != drag) {
        PointerEventData up = MakeData(position, hit.gameObject);
        Execute<IPointerUpHandler>(press, up, [&up](IPointerUpHandler& h) { h.OnPointerUp(up); });
        // With the press forgotten, Release sends this object no second OnPointerUp and no click.
        // An object that is both press and drag target skips this block and gets its OnPointerUp
        // at release.
        press_ = nullptr;
      }
    }
    // Tested apart from the block above, so the move that begins a drag also delivers the first
    // OnDrag. The target is read again because OnBeginDrag may have destroyed it.
    if (dragging_) {
      if (GameObject* target = drag_.Get()) {
        PointerEventData d = MakeData(position, hit.gameObject);
        Execute<IDragHandler>(target, d, [&d](IDragHandler& h) { h.OnDrag(d); });
      }
    }
  }
  lastPosition_ = position;
}

void EventSystem::Release(Vector2 position) {
  const RaycastResult hit = Raycast(position);
  if (pressed_) {
    GameObject* press = press_.Get();
    if (press) {
      PointerEventData d = MakeData(position, hit.gameObject);
      Execute<IPointerUpHandler>(press, d, [&d](IPointerUpHandler& h) { h.OnPointerUp(d); });
    }
    // Read again, since OnPointerUp may have destroyed the object. A click then needs the click
    // handler found under the release point to be the very object that took the press.
    press = press_.Get();
    if (press && eligibleForClick_ && press == GetEventHandler<IPointerClickHandler>(hit.gameObject)) {
      PointerEventData d = MakeData(position, hit.gameObject);
      Execute<IPointerClickHandler>(press, d, [&d](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (dragging_) {
      if (GameObject* drag = drag_.Get()) {
        PointerEventData d = MakeData(position, hit.gameObject);
        Execute<IEndDragHandler>(drag, d, [&d](IEndDragHandler& h) { h.OnEndDrag(d); });
      }
    }
    // Cleared only after the up, click and end-drag calls, so their data still carries the press
    // and drag targets and IsDragging stays true during OnEndDrag.
    pressed_ = false;
    dragging_ = false;
    eligibleForClick_ = false;
    press_ = nullptr;
    drag_ = nullptr;
    pressCamera_ = nullptr;
  }
  // Stored before the hover data is built, so enter and exit calls caused by a release report no
  // movement. This part also runs for a release without a press.
  lastPosition_ = position;
  PointerEventData hover = MakeData(position, hit.gameObject);
  UpdateHover(hit.gameObject, hover);
}

void EventSystem::Scroll(Vector2 position, Vector2 notches) {
  if (notches == Vector2(0, 0)) return;
  const RaycastResult hit = Raycast(position);
  GameObject* target = GetEventHandler<IScrollHandler>(hit.gameObject);
  if (!target) return;
  PointerEventData d = MakeData(position, hit.gameObject);
  // A wheel turn is not a movement, so the delta worked out by MakeData is dropped. lastPosition_
  // is left alone too, and the next move still reports its full distance.
  d.delta = {0, 0};
  d.scrollDelta = notches;
  Execute<IScrollHandler>(target, d, [&d](IScrollHandler& h) { h.OnScroll(d); });
}

// Compares the chain of objects from over up to the root with the chain stored last time. Going
// from a button to a label in the same panel sends an exit to the button and an enter to the
// label, and nothing to the panel. A null over gives an empty chain, so everything entered before
// gets an exit.
void EventSystem::UpdateHover(GameObject* over, PointerEventData& data) {
  std::vector<GameObject*> branch;
  for (GameObject* g = over; g;) {
    branch.push_back(g);
    Transform* parent = g->GetTransform()->GetParent();
    g = parent ? parent->GetGameObject() : nullptr;
  }
  std::vector<GameObject*> before;
  for (const Ref<GameObject>& ref : hovered_) {
    if (GameObject* g = ref.Get()) before.push_back(g);
  }
  // The new state is stored before any handler is called, so a handler that asks
  // IsPointerOverGameObject gets the new answer. All exits go out before the first enter, each
  // group from leaf to root.
  hovered_.assign(branch.begin(), branch.end());
  enter_ = over;
  data.pointerEnter = over;
  auto contains = [](const std::vector<GameObject*>& list, GameObject* g) {
    return std::find(list.begin(), list.end(), g) != list.end();
  };
  // Only the part of the branch that changed hears about it; shared ancestors stay entered.
  for (GameObject* g : before) {
    if (!contains(branch, g))
      Execute<IPointerExitHandler>(g, data, [&data](IPointerExitHandler& h) { h.OnPointerExit(data); });
  }
  for (GameObject* g : branch) {
    if (!contains(before, g))
      Execute<IPointerEnterHandler>(g, data, [&data](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  }
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  ERR_FAIL_IF(selecting_, "'{}' was asked for while the selection was changing; select from a later event instead",
              go ? go->GetName() : std::string("null"));
  if (go == selected_.Get()) return;
  // Guards the two calls below against nested changes. selected_ is already replaced when they
  // run, so OnDeselect sees the new selection as the current one.
  selecting_ = true;
  GameObject* old = selected_.Get();
  selected_ = go;
  // Execute needs event data, but select and deselect carry none. The handlers never see this
  // object, so used stays false and every live handler on the element is called.
  PointerEventData none;
  if (old) Execute<IDeselectHandler>(old, none, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (go) Execute<ISelectHandler>(go, none, [](ISelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

}  // namespace platform
