#include "platform/core/statics.h"

#include <vector>

namespace platform {

namespace {
std::vector<std::function<void()>>& Registry() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void Statics::Add(std::function<void()> reset) { Registry().push_back(std::move(reset)); }

void Statics::ResetAll() {
  for (auto& reset : Registry()) reset();
}

}  // namespace platform
