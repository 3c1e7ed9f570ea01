// Showing an element each time it is switched on: after its delay (not before), whichever of
// it and the KelObject comes first on the object, again after every switch-off, and never for
// a switch-on that a switch-off cut short.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "support/test_support.h"
#include "ui_animation/kel_animation_kinds.h"
#include "ui_animation/kel_object.h"
#include "ui_animation/kel_show_on_enable.h"

using namespace game;

namespace {

class KelShowOnEnableTest : public testing_support::EngineTest {
 protected:
  // A scaling element shown `delay` s after each switch-on; `triggerFirst` puts the trigger
  // before the host, as a prefab may list them.
  void Make(float delay, bool triggerFirst) {
    go = platform::GameObject::CreateWith<platform::RectTransform>("Item");
    go->SetActive(false);
    go->AddComponent<KelAnimationScale>();
    if (triggerFirst) go->AddComponent<KelShowOnEnable>()->delay = delay;
    go->AddComponent<KelObject>();
    if (!triggerFirst) go->AddComponent<KelShowOnEnable>()->delay = delay;
    go->SetActive(true);
  }
  float Scale() const { return go->GetTransform()->GetLocalScale().x; }
  void Seconds(float s) { engine().StepSeconds(s); }

  platform::GameObject* go = nullptr;
};

TEST_F(KelShowOnEnableTest, ShowsAfterItsDelayWhicheverComponentComesFirst) {
  for (bool triggerFirst : {true, false}) {
    SCOPED_TRACE(triggerFirst);
    Make(0.3f, triggerFirst);
    Seconds(0.25f);
    EXPECT_EQ(Scale(), 0);  // still waiting
    Seconds(0.7f);          // the delay and the 0.5 s scale
    EXPECT_EQ(Scale(), 1);
  }
}

TEST_F(KelShowOnEnableTest, EverySwitchOnShowsAgainAndASwitchOffCancelsAPendingShow) {
  Make(0.2f, false);
  Seconds(1);
  ASSERT_EQ(Scale(), 1);
  go->SetActive(false);
  EXPECT_EQ(Scale(), 0);  // the host snaps hidden
  go->SetActive(true);
  Seconds(0.1f);
  go->SetActive(false);  // off again before the delay ran out
  Seconds(1);
  EXPECT_EQ(Scale(), 0);
  go->SetActive(true);
  Seconds(1);
  EXPECT_EQ(Scale(), 1);
}

TEST_F(KelShowOnEnableTest, WithNoDelayItStillShowsWhenListedBeforeTheHost) {
  // The trigger wakes first; its show must not come before the host hides the element.
  Make(0, true);
  EXPECT_EQ(Scale(), 0);
  Seconds(0.6f);
  EXPECT_EQ(Scale(), 1);
}

}  // namespace
