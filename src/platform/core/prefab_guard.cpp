/*
 * Keeps the paths of the prefabs being loaded as a stack, so that a cycle or too deep a nesting
 * can be refused before loading.
 */
#include "platform/core/prefab_guard.h"

#include <algorithm>

namespace platform {

PrefabLoadChain::Entry::Entry(std::string path) { Paths().push_back(std::move(path)); }

PrefabLoadChain::Entry::~Entry() { Paths().pop_back(); }

std::string PrefabLoadChain::WhyNotLoad(const std::string& path) {
  const std::vector<std::string>& paths = Paths();
  const auto first = std::find(paths.begin(), paths.end(), path);
  // The message starts at the repeated path: asking for "door" while "room", "door" and "lock" are
  // loading gives "door -> lock -> door".
  if (first != paths.end()) {
    std::string chain;
    for (auto it = first; it != paths.end(); ++it) chain += *it + " -> ";
    return "includes itself: " + chain + path;
  }
  if (paths.size() >= static_cast<size_t>(kDeepestPrefabNesting)) {
    return "nests prefabs more than " + std::to_string(kDeepestPrefabNesting) + " deep (" + paths.front() +
           " -> ... -> " + paths.back() + " -> " + path + ")";
  }
  return {};
}

std::vector<std::string>& PrefabLoadChain::Paths() {
  // Loading happens on the main thread; one chain per thread keeps a worker's load separate.
  thread_local std::vector<std::string> paths;
  return paths;
}

}  // namespace platform
