// Statics registered with platform::Static go back to their initial values with every engine.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/statics.h"

namespace {

struct Shared {
  static inline platform::Static<int> counter{7};
  static inline platform::Static<std::string> label{"start"};
  static inline platform::Static<int*> pointer{nullptr};
};

TEST(StaticsTest, EveryNewEngineStartsFromTheInitialValues) {
  {
    platform::Engine engine;
    EXPECT_EQ(Shared::counter, 7);
    Shared::counter = 42;
    Shared::label = "changed";
    static int target = 3;
    Shared::pointer = &target;
    EXPECT_EQ(*Shared::pointer.get(), 3);
    EXPECT_EQ(Shared::label->size(), 7u);
  }
  platform::Engine engine;
  EXPECT_EQ(Shared::counter, 7);
  EXPECT_EQ(Shared::label.get(), "start");
  EXPECT_EQ(Shared::pointer.get(), nullptr);
}

}  // namespace
