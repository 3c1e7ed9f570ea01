// The character's reaction: by outcome, by hazard kind, and by the level's template for the
// secondary figures; the object lists applied in order.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "gameplay/char_controller.h"
#include "gameplay/hand_control.h"
#include "gameplay/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/skeleton/animation.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_animation.h"

using namespace platform;
using game::CharController;

namespace {

// Looks at track 0 only and returns an empty string when nothing plays there, so a comparison
// fails cleanly where a null entry would crash.
std::string Playing(SkeletonAnimation* figure) {
  TrackEntry* entry = figure->GetAnimationState().GetCurrent(0);
  return entry ? entry->GetAnimation().name : std::string();
}

class CharacterTest : public GameTest {
 protected:
  // The level has to load first, because the character and the parent of the extra figures come
  // from it. Each figure gets the test rig before an animation is started, since the names are
  // looked up in that data.
  void SetUp() override {
    LoadLevel(0);
    character = level().charController.Get();
    character->sa->SetSkeletonData(TestRig());
    character->PlayAnim("Normal_Loop", true);
    sa1 = MakeFigure("Bird");
    sa2 = MakeFigure("Cat");
    character->sa1 = Ref<SkeletonAnimation>(sa1);
    character->sa2 = Ref<SkeletonAnimation>(sa2);
  }
  SkeletonAnimation* MakeFigure(const std::string& name) {
    auto* figure = GameObject::Create(name, level().GetTransform())->AddComponent<SkeletonAnimation>();
    figure->SetSkeletonData(TestRig());
    figure->GetAnimationState().SetAnimation(0, "Normal_Loop", true);
    return figure;
  }
  GameObject* Object(const std::string& name) { return GameObject::Create(name, level().GetTransform()); }
  // Sets the whole outcome between two frames and then steps once, so the character sees a
  // finished level with all its values in place. A test must prepare its objects and lists before
  // calling this.
  void Finish(bool win, bool lose, int count, int kind) {
    hand().isWin = win;
    hand().isLose = lose;
    hand().count = count;
    hand().animLose = kind;
    hand().isDone = true;
    Step();
  }
  CharController* character = nullptr;
  SkeletonAnimation* sa1 = nullptr;
  SkeletonAnimation* sa2 = nullptr;
};

TEST_F(CharacterTest, IdlesUntilTheLevelIsDone) {
  // The hand never reports the level as done here, so ten frames must change nothing.
  Step(10);
  EXPECT_EQ(Playing(character->sa.Get()), "Normal_Loop");
  EXPECT_FALSE(character->donePlayAnim);
}

TEST_F(CharacterTest, AWinPlaysWinAndAppliesTheWinListsInOrder) {
  GameObject* both = Object("both");
  GameObject* gone = Object("gone");
  GameObject* shown = Object("shown");
  // Starts switched off, as does the object in both lists, so finding them on can only be the work
  // of the win list.
  shown->SetActive(false);
  both->SetActive(false);
  character->objectDisable = {Ref<GameObject>(gone), Ref<GameObject>(both)};
  character->objectOnableWin = {Ref<GameObject>(shown), Ref<GameObject>(both)};
  Finish(true, false, -1, 0);
  EXPECT_EQ(Playing(character->sa.Get()), "Win");
  EXPECT_TRUE(character->donePlayAnim);
  EXPECT_FALSE(gone->IsActiveSelf());
  EXPECT_TRUE(shown->IsActiveSelf());
  EXPECT_TRUE(both->IsActiveSelf());  // an off list then an on list: it ends up on
}

struct KindCase {
  int kind;
  const char* animation;
};

class LoseKindTest : public CharacterTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(LoseKindTest, ALossPlaysTheReactionOfItsKindAndOnlyItsLists) {
  const KindCase& c = GetParam();
  // Index k matches the hazard kind. Entry 0 is put in no list and is not checked, because kind 0
  // has no list of its own.
  GameObject* off[4];
  for (int k = 0; k < 4; ++k) off[k] = Object("off" + std::to_string(k));
  GameObject* general = Object("general");
  character->objectDisableLose1 = {Ref<GameObject>(off[1])};
  character->objectDisableLose2 = {Ref<GameObject>(off[2])};
  character->objectDisableLose3 = {Ref<GameObject>(off[3])};
  character->objectDisableLose = {Ref<GameObject>(general)};
  Finish(false, true, 0, c.kind);
  EXPECT_EQ(Playing(character->sa.Get()), c.animation);
  // For kind 2 only off[2] is switched off. For kind 0 the condition holds for each k, so all
  // three stay on.
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(off[k]->IsActiveSelf(), k != c.kind) << "kind " << k;
  // The general list applies to each loss, whatever its kind.
  EXPECT_FALSE(general->IsActiveSelf());
  // Outside the two special templates the secondary figures do nothing.
  EXPECT_EQ(Playing(sa1), "Normal_Loop");
}

// Kinds 0 and 1 play the same animation and differ only in that kind 1 also applies its own list.
INSTANTIATE_TEST_SUITE_P(Kinds, LoseKindTest,
                         ::testing::Values(KindCase{0, "Lose"}, KindCase{1, "Lose"}, KindCase{2, "Lose2"},
                                           KindCase{3, "Lose3"}));

TEST_F(CharacterTest, AWinWithTheWrongRewardPlaysTheLoseReaction) {
  // The same win flag as in the win test, but with a count of 1 in place of -1, which is enough to
  // turn the reaction into a loss.
  Finish(true, false, 1, 0);
  EXPECT_EQ(Playing(character->sa.Get()), "Lose");
}

struct TemplateCase {
  const char* levelName;
  int kind;
  const char* secondary;
  bool loops;
};

class TemplateFigureTest : public CharacterTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(TemplateFigureTest, TheSecondaryFiguresReactInTheirTwoTemplates) {
  const TemplateCase& c = GetParam();
  // The level's template is recognised by the name of its object, so renaming the loaded level is
  // enough to stand for another one. It has to happen before Finish steps the frame in which the
  // character reacts.
  level().GetGameObject()->SetName(c.levelName);
  Finish(false, true, 0, c.kind);
  EXPECT_EQ(Playing(sa1), c.secondary);
  EXPECT_EQ(Playing(sa2), c.secondary);
  // Tells a reaction that plays once from one that repeats, which the animation's name alone would
  // not show.
  EXPECT_EQ(sa1->GetAnimationState().GetCurrent(0)->GetLoop(), c.loops);
}

// Level14 and Level68 react to kind 1 with a single run, and Level14 ignores kind 2. Level15 loops
// its reaction for kinds 0 and 2 alike. Level16 is the control: its figures keep idling.
INSTANTIATE_TEST_SUITE_P(Templates, TemplateFigureTest,
                         ::testing::Values(TemplateCase{"Level14(Clone)", 1, "animation", false},
                                           TemplateCase{"Level14(Clone)", 2, "Normal_Loop", true},
                                           TemplateCase{"Level68(Clone)", 1, "animation", false},
                                           TemplateCase{"Level15(Clone)", 2, "action2", true},
                                           TemplateCase{"Level15(Clone)", 0, "action2", true},
                                           TemplateCase{"Level16(Clone)", 1, "Normal_Loop", true}));

}  // namespace
