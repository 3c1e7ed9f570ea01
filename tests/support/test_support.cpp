#include "test_support.h"

#include "platform/core/log.h"

namespace testing_support {

EngineTest::EngineTest() {
  platform::Log::SetConsoleOutput(false);
  engine_ = std::make_unique<platform::Engine>();
}

EngineTest::~EngineTest() { engine_.reset(); }

void EngineTest::TearDown() {
  engine_.reset();
  platform::Log::SetConsoleOutput(true);
}

}  // namespace testing_support
