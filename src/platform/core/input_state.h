#pragma once
// Pointer, touch and key state for one frame, owned by the engine and fed by the backend or a
// test script. Screen positions are in pixels with the origin at the bottom-left corner, y up.

#include "platform/math/math.h"

#include <set>
#include <string>
#include <vector>

namespace platform {

enum class KeyCode {
  None,
  Space,
  Escape,
  Return,
  Backspace,
  Delete,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Minus,
  Period,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12
};

/// The name used in input scripts ("Space", "Escape", "A", "0"...); KeyCode::None when unknown.
KeyCode KeyCodeFromName(const std::string& name);
const char* KeyCodeName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  /// Movement since the previous frame, in pixels.
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

/// One thing that happened to the app: pointer, wheel, key, text, focus, pause, quit.
struct InputEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Focus, Pause, Quit, Wheel };
  Type type = Type::PointerMove;
  Vector2 position{0, 0};
  KeyCode key = KeyCode::None;
  std::string text;
  /// Focus: true when gained. Pause: true when paused.
  bool flag = false;
  /// Wheel: notches turned, x to the right and y away from the player (up).
  Vector2 delta{0, 0};

  static InputEvent PointerDown(Vector2 p) { return {Type::PointerDown, p, KeyCode::None, {}, false}; }
  static InputEvent PointerMove(Vector2 p) { return {Type::PointerMove, p, KeyCode::None, {}, false}; }
  static InputEvent PointerUp(Vector2 p) { return {Type::PointerUp, p, KeyCode::None, {}, false}; }
  static InputEvent KeyDown(KeyCode k) { return {Type::KeyDown, {}, k, {}, false}; }
  static InputEvent KeyUp(KeyCode k) { return {Type::KeyUp, {}, k, {}, false}; }
  static InputEvent TextInput(std::string t) { return {Type::Text, {}, KeyCode::None, std::move(t), false}; }
  static InputEvent Focus(bool gained) { return {Type::Focus, {}, KeyCode::None, {}, gained}; }
  static InputEvent Pause(bool paused) { return {Type::Pause, {}, KeyCode::None, {}, paused}; }
  static InputEvent Quit() { return {Type::Quit, {}, KeyCode::None, {}, false}; }
  /// A wheel turn of `notches`; it acts where the pointer is when it is applied.
  static InputEvent Wheel(Vector2 notches) { return {Type::Wheel, {}, KeyCode::None, {}, false, notches}; }
};

/// The input of the current frame, built from that frame's events.
class InputState {
 public:
  /// Starts a frame: clears the went-down/went-up flags, the wheel and the typed text.
  void BeginFrame();
  /// Applies one pointer, wheel, key or text event (focus, pause and quit are the engine's).
  void Apply(const InputEvent& e);

  Vector2 pointer{0, 0};
  bool pointerHeld = false;
  bool pointerDown = false;  // went down this frame
  bool pointerUp = false;    // went up this frame
  std::set<KeyCode> keysHeld;
  std::set<KeyCode> keysDown;
  std::set<KeyCode> keysUp;
  std::string text;
  /// Wheel notches turned this frame (x right, y up).
  Vector2 scrollDelta{0, 0};
  /// The pointer and wheel events of this frame in order, for the interface event system.
  std::vector<InputEvent> pointerEvents;

  /// The pointer as touch 0 (mouse as touch).
  bool hasTouch = false;
  Touch touch;

 private:
  Vector2 framePointerStart_{0, 0};
};

}  // namespace platform
