#pragma once
// Read access to the pointer, touch and key state of the current engine's frame.

#include "platform/core/input_state.h"

#include <string>

namespace platform {

/// Read access to the current engine's input.
class Input {
 public:
  static Vector3 GetMousePosition();
  /// Button 0 is the primary pointer; other buttons read false.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static int GetTouchCount();
  static Touch GetTouch(int index);
  /// Text typed this frame.
  static const std::string& GetInputString();
};

}  // namespace platform
