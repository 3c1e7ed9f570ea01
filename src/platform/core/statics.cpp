/*
 * Keeps the list of reset functions that puts process-wide values back to their initial state, and
 * turns type names into short ones for log messages.
 */
#include "platform/core/statics.h"

#include <cxxabi.h>

#include <cstdlib>
#include <vector>

#include "platform/core/log.h"

namespace platform {

namespace {
std::vector<std::function<void()>>& Registry() {
  // Built on first use, so a static object in another source file can register during its own
  // initialization, whatever the order.
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void Statics::Add(std::function<void()> reset) { Registry().push_back(std::move(reset)); }

void Statics::ResetAll() {
  for (auto& reset : Registry()) reset();
}

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Template arguments may hold "::" too; only the namespaces before the type's own name go.
  const size_t open = name.find('<');
  // For "game::Box<ui::Item>" the search starts at '<' and finds the "::" after "game", leaving
  // "Box<ui::Item>".
  const size_t colon = name.rfind("::", open == std::string::npos ? std::string::npos : open);
  if (colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

namespace detail {
void WarnNoService(const std::string& serviceName) {
  Log::Warning("No {} is installed; its calls do nothing until the app (or a test) installs one", serviceName);
}
}  // namespace detail

}  // namespace platform
