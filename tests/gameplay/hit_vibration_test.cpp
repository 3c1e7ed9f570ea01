// The hit vibrates once, through HapticManager, gated by the player's vibration switch and the
// stored "VIBRATION" preference; a win, a hit that is ignored and a switched-off player feel nothing.
#include <gtest/gtest.h>

#include "audio/haptic_manager.h"
#include "data/data_controller.h"
#include "game_fixture.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "gameplay/tags.h"
#include "platform/core/game_object.h"
#include "platform/core/preferences.h"
#include "platform/physics/collider.h"
#include "platform/services/vibration.h"
#include "support/fake_services.h"

using namespace platform;
using game::DataController;
using game::HapticManager;

namespace {

// Counts vibrations on a fake put behind Vibration::service before each test, so no device is
// needed. Most hits are made by handing a hazard's collider straight to the hand's OnTriggerEnter,
// which leaves steering and physics out of the way; the win is steered for real. The count runs on
// across level loads within a test, so a later expectation includes the earlier hits.
class HitVibrationTest : public GameTest {
 protected:
  void SetUp() override { peeks_ = &testing_support::InstallFake<testing_support::FakeVibration>(Vibration::service); }
  int Peeks() const { return peeks_->peeks; }
  // Needs a loaded level that has a child of this name with a collider: the lookup is followed
  // through without a null check.
  Collider* Hazard(const std::string& name) {
    return level().GetTransform()->Find(name)->GetGameObject()->GetComponent<Collider>();
  }

 private:
  testing_support::FakeVibration* peeks_ = nullptr;
};

// One row of the truth table. The two switches point opposite ways: offvibra true means off, while
// the preference must be exactly 1 to let the vibration through.
struct SwitchCase {
  const char* name;
  bool offvibra;   // the settings popup's switch in the record
  int preference;  // the stored "VIBRATION" value; -1 leaves it unset (default 1)
  int expectedPeeks;
};

class HitVibrationSwitchTest : public HitVibrationTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(HitVibrationSwitchTest, AHazardContactVibratesOnlyWhenBothSwitchesAreOn) {
  const SwitchCase& c = GetParam();
  LoadLevel(1);
  // Both switches are set after the level has loaded, so a row holds only if they are read at the
  // moment of the hit.
  DataController::Get()->saveData.offvibra = c.offvibra;
  if (c.preference >= 0) PlayerPrefs::SetInt(HapticManager::kPreference, c.preference);
  hand().OnTriggerEnter(Hazard("Flame"));
  EXPECT_EQ(Peeks(), c.expectedPeeks);
  // Long enough for the hit to end in the loss, so a second vibration at that point would show up
  // in the count.
  StepSeconds(1.2f);
  EXPECT_TRUE(hand().isLose);
  EXPECT_EQ(Peeks(), c.expectedPeeks) << "the hit vibrates once, at its start";
}

// The value 2 is there to tell "equal to 1" from "not zero". The last argument turns each row's
// name into the test's suffix, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Switches, HitVibrationSwitchTest,
    ::testing::Values(SwitchCase{"OnByDefault", false, -1, 1}, SwitchCase{"PreferenceOn", false, 1, 1},
                      SwitchCase{"PlayerSwitchedOff", true, -1, 0}, SwitchCase{"PreferenceOff", false, 0, 0},
                      SwitchCase{"PreferenceOtherValue", false, 2, 0}, SwitchCase{"BothOff", true, 0, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(HitVibrationTest, ASecondHazardAndAHazardAfterTheWinDoNotVibrateAgain) {
  LoadLevel(1);
  hand().OnTriggerEnter(Hazard("Flame"));
  hand().OnTriggerEnter(Hazard("Flame"));  // steering is already off
  EXPECT_EQ(Peeks(), 1);

  // The reload gives a hand that could be hit again, so it is isWin alone that must keep the count
  // at 1.
  LoadLevel(1);
  hand().isWin = true;
  hand().OnTriggerEnter(Hazard("Flame"));
  StepSeconds(1.2f);
  EXPECT_EQ(Peeks(), 1);
}

TEST_F(HitVibrationTest, AWinDoesNotVibrate) {
  LoadLevel(0);
  ASSERT_TRUE(SteerThrough(*this, {{-1.0f, 1.6f}}));
  // Reaching the zone is not yet the win: isWin is checked only after the release and the way
  // home.
  ASSERT_TRUE(hand().isWinZone);
  Release();
  StepSeconds(3.0f);
  ASSERT_TRUE(hand().isWin);
  EXPECT_EQ(Peeks(), 0);
}

}  // namespace
