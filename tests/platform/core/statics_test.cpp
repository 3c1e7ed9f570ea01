// Statics registered with platform::Static go back to their initial values with every engine,
// and so do the two shapes built on them: `instance` fields and service slots.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "support/test_support.h"

namespace {

// Checks that state kept in static objects starts afresh with each new engine: plain Static
// values, Instance fields that hold one live component, and service slots that fall back to a null
// service. The reset tests change such state under one engine, end that engine, create another and
// expect the initial state again. The static objects themselves last for the whole process and are
// shared between tests, so the tests rely on this reset to stay independent of their order.
struct Shared {
  static inline platform::Static<int> counter{7};
  static inline platform::Static<std::string> label{"start"};
  static inline platform::Static<int*> pointer{nullptr};
};

TEST(StaticsTest, EveryNewEngineStartsFromTheInitialValues) {
  {
    // The inner block ends this engine's life before the second one is created below.
    platform::Engine engine;
    EXPECT_EQ(Shared::counter, 7);
    Shared::counter = 42;
    Shared::label = "changed";
    // Static storage keeps `target` alive after the block, so the pointer held in Shared never
    // dangles.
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

namespace {

using platform::Engine;
using platform::GameObject;
using platform::Instance;
using platform::LogCapture;
using platform::ServiceSlot;

// A component type with an `instance` field of each kind.
class Keeper : public platform::Component {
 public:
  static inline Instance<Keeper> instance{};
};

class InstanceTest : public testing_support::EngineTest {};

TEST_F(InstanceTest, ClaimKeepsTheFirstLiveComponentAndTakeOverReplacesIt) {
  Keeper* first = GameObject::Create("First")->AddComponent<Keeper>();
  Keeper* second = GameObject::Create("Second")->AddComponent<Keeper>();
  // Adding the component does not fill the field; only Claim or TakeOver does.
  EXPECT_EQ(Keeper::instance.Get(), nullptr);
  EXPECT_TRUE(Keeper::instance.Claim(first));
  EXPECT_FALSE(Keeper::instance.Claim(second));
  EXPECT_EQ(Keeper::instance.Get(), first);
  EXPECT_TRUE(Keeper::instance.Claim(first));  // claiming again is harmless

  // The first holder is still alive here, which made Claim refuse; TakeOver replaces it all the
  // same.
  Keeper::instance.TakeOver(second);
  EXPECT_EQ(Keeper::instance.Get(), second);

  // A destroyed holder frees the field for the next claim.
  platform::Destroy(second->GetGameObject());
  // The step lets the destruction go through. Keeper has no code that clears the field, so the
  // field itself must notice that its holder is gone.
  engine().Step(1.0f / 60.0f);
  EXPECT_EQ(Keeper::instance.Get(), nullptr);
  EXPECT_FALSE(Keeper::instance);
  EXPECT_TRUE(Keeper::instance.Claim(first));
}

TEST_F(InstanceTest, ANewEngineEmptiesTheField) {
  Keeper::instance.Claim(GameObject::Create("Kept")->AddComponent<Keeper>());
  ASSERT_NE(Keeper::instance.Get(), nullptr);
  // Ends the fixture's engine early so that `next` is not a second one beside it. The test
  // framework calls TearDown again after the body, so it has to cope with being called twice.
  TearDown();
  Engine next;
  EXPECT_EQ(Keeper::instance.Get(), nullptr);
}

TEST(ShortTypeNameTest, NamespacesAreDroppedButTemplateArgumentsKept) {
  EXPECT_EQ(platform::ShortTypeName(typeid(Keeper)), "Keeper");
  EXPECT_EQ(platform::ShortTypeName(typeid(platform::Engine)), "Engine");
  EXPECT_EQ(platform::ShortTypeName(typeid(int)), "int");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the spelling of the argument open.
  EXPECT_EQ(platform::ShortTypeName(typeid(platform::Instance<Keeper>)).rfind("Instance<", 0), 0u);
}

// A service of the shape every outside service has: an interface, a null answer, a fake.
class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual std::string Greet() = 0;
};
class NullGreeter : public Greeter {
 public:
  std::string Greet() override { return ""; }
};
class FakeGreeter : public Greeter {
 public:
  std::string reply = "hello";
  int calls = 0;
  std::string Greet() override {
    ++calls;
    return reply;
  }
};

// One slot serves all the tests below. The null service handed over here answers while nothing is
// installed.
ServiceSlot<Greeter> greeterSlot{std::make_shared<NullGreeter>()};

class ServiceSlotTest : public testing_support::EngineTest {
 protected:
  LogCapture log;
};

TEST_F(ServiceSlotTest, WithNothingInstalledTheNullServiceAnswersAndWarnsOnce) {
  EXPECT_FALSE(greeterSlot.IsInstalled());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(greeterSlot.Get().Greet(), "");
  // This is the fourth Get() and it still adds no second warning.
  EXPECT_NE(dynamic_cast<NullGreeter*>(&greeterSlot.Get()), nullptr);
  EXPECT_EQ(log.Count("No Greeter is installed"), 1);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Warning);
}

TEST_F(ServiceSlotTest, AnInstalledServiceAnswersUntilItIsUninstalled) {
  // Install returns the concrete type, so `reply` can be set without a cast. The slot holds the
  // only shared pointer, so `fake` must not be used after the second Install.
  FakeGreeter& fake = greeterSlot.Install(std::make_shared<FakeGreeter>());
  fake.reply = "hi";
  EXPECT_TRUE(greeterSlot.IsInstalled());
  EXPECT_EQ(greeterSlot.Get().Greet(), "hi");
  EXPECT_EQ(fake.calls, 1);

  // A second install replaces the first.
  FakeGreeter& other = greeterSlot.Install(std::make_shared<FakeGreeter>());
  EXPECT_EQ(greeterSlot.Get().Greet(), "hello");
  EXPECT_EQ(other.calls, 1);
  EXPECT_EQ(log.Lines().size(), 0u);

  greeterSlot.Uninstall();
  EXPECT_FALSE(greeterSlot.IsInstalled());
  EXPECT_EQ(greeterSlot.Get().Greet(), "");
  EXPECT_EQ(log.Count("No Greeter is installed"), 1);
}

TEST_F(ServiceSlotTest, ANewEngineEmptiesTheSlotAndWarnsAgain) {
  auto fake = std::make_shared<FakeGreeter>();
  greeterSlot.Install(fake);
  greeterSlot.Uninstall();
  // Uses up this engine's single warning, so the second one counted at the end can only come from
  // the new engine.
  greeterSlot.Get();  // the warning of this run
  greeterSlot.Install(fake);
  TearDown();

  Engine next;
  EXPECT_FALSE(greeterSlot.IsInstalled());
  EXPECT_EQ(dynamic_cast<FakeGreeter*>(&greeterSlot.Get()), nullptr) << "a test's fake never outlives its engine";
  // The local `fake` is the one owner left.
  EXPECT_EQ(fake.use_count(), 1) << "the slot let go of the service";
  EXPECT_EQ(log.Count("No Greeter is installed"), 2);
}

}  // namespace
