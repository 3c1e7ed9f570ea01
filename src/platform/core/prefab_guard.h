#pragma once
// PrefabLoadChain remembers which prefabs are being loaded inside one another, so a template
// that includes itself, directly or through a cycle of sub-prefabs, is reported with its chain
// of paths instead of loading itself until the stack runs out; the nesting limits below bound
// the recursion of a very deep but acyclic file the same way.

#include <string>
#include <vector>

namespace platform {

/// Most objects nested inside one another within one prefab file (the shipped ones use 6).
inline constexpr int kDeepestObjectNesting = 64;
/// Most prefabs loaded inside one another (a level, its parts, their parts, ...).
inline constexpr int kDeepestPrefabNesting = 16;

class PrefabLoadChain {
 public:
  /// Marks `path` as being loaded until the entry goes out of scope.
  class Entry {
   public:
    explicit Entry(std::string path);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
  };

  /// Why loading `path` now would not end: "includes itself: A -> B -> A" when it is already
  /// being loaded, a nesting message when the chain is as deep as allowed; empty when it may.
  static std::string WhyNotLoad(const std::string& path);

 private:
  static std::vector<std::string>& Paths();
};

}  // namespace platform
