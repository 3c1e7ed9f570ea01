/*
 * Gathers input events into the state that game code reads during one frame. BeginFrame has to run
 * before the frame's events are applied: it drops what lasts a single frame and keeps what is
 * held. Apply then folds in the events in order, updating the pointer, the touch that mirrors it,
 * the keys and the typed text. Pointer and wheel events are also queued unmerged, so their order
 * survives.
 */
#include "platform/core/input_state.h"

#include <array>
#include <utility>

namespace platform {

namespace {
// The array size has to match the number of rows: a missing row would leave a null name, which the
// string comparison in KeyCodeFromName cannot take. Digits go by "0" to "9", not by their
// enumerator names.
const std::array<std::pair<KeyCode, const char*>, 61> kKeyNames = {{
    {KeyCode::None, "None"},
    {KeyCode::Space, "Space"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Return, "Return"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Left, "Left"},
    {KeyCode::Right, "Right"},
    {KeyCode::Up, "Up"},
    {KeyCode::Down, "Down"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Period, "Period"},
    {KeyCode::Alpha0, "0"},
    {KeyCode::Alpha1, "1"},
    {KeyCode::Alpha2, "2"},
    {KeyCode::Alpha3, "3"},
    {KeyCode::Alpha4, "4"},
    {KeyCode::Alpha5, "5"},
    {KeyCode::Alpha6, "6"},
    {KeyCode::Alpha7, "7"},
    {KeyCode::Alpha8, "8"},
    {KeyCode::Alpha9, "9"},
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},
    {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
}};

}  // namespace

// The match is exact and case-sensitive, so "space" gives None, the same result as the name "None"
// itself.
KeyCode KeyCodeFromName(const std::string& name) {
  for (const auto& [key, text] : kKeyNames) {
    if (name == text) return key;
  }
  return KeyCode::None;
}

const char* KeyCodeName(KeyCode key) {
  for (const auto& [k, text] : kKeyNames) {
    if (k == key) return text;
  }
  return "None";
}

void InputState::BeginFrame() {
  pointerDown = false;
  pointerUp = false;
  keysDown.clear();
  keysUp.clear();
  text.clear();
  scrollDelta = {0, 0};
  pointerEvents.clear();
  // Touch movement is measured from here, so several moves add up: from (10, 10) through (14, 10)
  // to (20, 10) gives a delta of (10, 0), not (6, 0).
  framePointerStart_ = pointer;
  if (hasTouch) {
    // A finished touch stays readable for the frame in which it ended and disappears at the start
    // of the next.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      hasTouch = false;
    } else {
      // A touch that is still down counts as resting until a move event arrives.
      touch.phase = TouchPhase::Stationary;
      touch.deltaPosition = {0, 0};
    }
  }
}

void InputState::Apply(const InputEvent& e) {
  using Type = InputEvent::Type;
  switch (e.type) {
    case Type::PointerDown:
      pointer = e.position;
      pointerHeld = true;
      pointerDown = true;
      hasTouch = true;
      touch = {0, e.position, {0, 0}, TouchPhase::Began};
      // Restarting the measure at the press keeps the jump from the old pointer position out of
      // the touch's delta.
      framePointerStart_ = e.position;
      pointerEvents.push_back(e);
      break;
    case Type::PointerMove:
      pointer = e.position;
      if (hasTouch && touch.phase != TouchPhase::Ended) {
        touch.deltaPosition = e.position - framePointerStart_;
        touch.position = e.position;
        // A press followed by a move in the same frame still reports Began, so readers do not miss
        // the start.
        if (touch.phase != TouchPhase::Began) touch.phase = TouchPhase::Moved;
      }
      pointerEvents.push_back(e);
      break;
    case Type::PointerUp:
      pointer = e.position;
      pointerHeld = false;
      pointerUp = true;
      if (hasTouch) {
        touch.deltaPosition = e.position - framePointerStart_;
        touch.position = e.position;
        // Ended replaces Began when press and release share a frame; pointerDown and pointerUp are
        // then both set.
        touch.phase = TouchPhase::Ended;
      }
      pointerEvents.push_back(e);
      break;
    case Type::Wheel: {
      // The wheel turns under the pointer wherever it last was.
      scrollDelta += e.delta;
      // The copy carries the pointer position, since a wheel event is created without one.
      InputEvent at = e;
      at.position = pointer;
      pointerEvents.push_back(at);
      break;
    }
    case Type::KeyDown:
      // Repeated key-down events for a held key do not count as new presses.
      if (!keysHeld.count(e.key)) keysDown.insert(e.key);
      keysHeld.insert(e.key);
      break;
    case Type::KeyUp:
      keysHeld.erase(e.key);
      keysUp.insert(e.key);
      break;
    case Type::Text: text += e.text; break;
    default: break;
  }
}

}  // namespace platform
