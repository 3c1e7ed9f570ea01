/*
 * Climbs from the executable's folder towards the filesystem root until an asset folder turns up,
 * and remembers the answer for the process.
 */
#include "platform/core/resource_root.h"

#include <system_error>

namespace platform {

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

std::filesystem::path FindResourceRoot(const std::filesystem::path& from) {
  if (from.empty()) return {};
  std::error_code ec;
  for (std::filesystem::path dir = from;; dir = dir.parent_path()) {
    const std::filesystem::path candidate = dir / "share" / "reelhand" / "assets";
    if (std::filesystem::is_directory(candidate, ec)) return candidate;
    // The root folder is its own parent, which ends the climb; a relative path ends it once
    // shortened to nothing.
    if (dir == dir.parent_path()) return {};
  }
}

const std::string& DefaultResourceRoot() {
  static const std::string root = [] {
    const std::filesystem::path found = FindResourceRoot(ExecutableDir());
    return found.empty() ? std::string("assets") : found.string();
  }();
  return root;
}

}  // namespace platform
