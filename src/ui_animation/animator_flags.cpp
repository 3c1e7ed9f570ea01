/*
 * Stores named flags in a map and announces each change to listeners.
 */
#include "ui_animation/animator_flags.h"

namespace game {

void AnimatorFlags::SetBool(const std::string& name, bool value) {
  auto [it, added] = values_.emplace(name, value);
  // A first set is announced even when it is false, although GetBool already answered false.
  if (!added && it->second == value) return;
  it->second = value;
  changed.Invoke(name, value);
}

bool AnimatorFlags::GetBool(const std::string& name) const {
  auto it = values_.find(name);
  return it != values_.end() && it->second;
}

}  // namespace game
