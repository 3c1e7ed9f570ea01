#pragma once
// Finds the resource root (levels, sprites, sounds, fonts) next to the running program, so an
// installed copy and the build tree both run from any working folder.

#include <filesystem>
#include <string>

namespace platform {

/// The folder of the running program (read from /proc/self/exe); empty when it cannot be read.
std::filesystem::path ExecutableDir();

/// The nearest `share/reelhand/assets` at or above `from`: PREFIX/bin/reelhand finds
/// PREFIX/share/reelhand/assets, BUILD/reelhand and BUILD/tests/.../test_x find the copy the build
/// stages in BUILD/share/reelhand/assets. Empty when there is none.
std::filesystem::path FindResourceRoot(const std::filesystem::path& from);

/// FindResourceRoot(ExecutableDir()), looked up once per process; "assets" (relative to the
/// working folder) when nothing is found next to the program.
const std::string& DefaultResourceRoot();

}  // namespace platform
