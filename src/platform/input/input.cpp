/*
 * Answers pointer, touch and key queries from the current engine's InputState, which is looked up
 * on each call, so nothing is stored here.
 */
#include "platform/input/input.h"

#include "platform/core/engine.h"

namespace platform {

namespace {

InputState& State() { return Engine::Current().GetInput(); }

}  // namespace

Vector3 Input::GetMousePosition() { return Vector3(State().pointer, 0); }
bool Input::GetMouseButton(int button) { return button == 0 && State().pointerHeld; }
bool Input::GetMouseButtonDown(int button) { return button == 0 && State().pointerDown; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && State().pointerUp; }
bool Input::GetKey(KeyCode key) { return State().keysHeld.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) { return State().keysDown.count(key) > 0; }
bool Input::GetKeyUp(KeyCode key) { return State().keysUp.count(key) > 0; }
int Input::GetTouchCount() { return State().hasTouch ? 1 : 0; }
// At most one touch is reported; another index, or no touch, gives a default Touch.
Touch Input::GetTouch(int index) { return index == 0 && State().hasTouch ? State().touch : Touch{}; }
// Refers to the live state; copy it to keep the text.
const std::string& Input::GetInputString() { return State().text; }

}  // namespace platform
