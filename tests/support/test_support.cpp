/*
 * Locates the build tree and runs each test's engine with console logging off.
 */
#include "test_support.h"

#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/resource_root.h"

namespace testing_support {

std::string BuildDir() {
  const std::filesystem::path root = platform::FindResourceRoot(platform::ExecutableDir());
  // Climbs three levels, out of share/reelhand/assets.
  return root.empty() ? std::string(".") : root.parent_path().parent_path().parent_path().string();
}

EngineTest::EngineTest() {
  platform::Log::SetConsoleOutput(false);
  engine_ = std::make_unique<platform::Engine>();
}

EngineTest::~EngineTest() { engine_.reset(); }

void EngineTest::TearDown() {
  // Ends before logging returns, keeping shutdown quiet.
  engine_.reset();
  platform::Log::SetConsoleOutput(true);
}

}  // namespace testing_support
