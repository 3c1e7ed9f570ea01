// Buttons: the colour tint follows the pointer and the interactable state with a fade in real
// time, and a game button can add to every click before the standard one.
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "ui_test_support.h"

using namespace platform;
using ui_test::UiTest;

namespace {

class ButtonTest : public UiTest {
 protected:
  ButtonTest() {
    Canvas* canvas = MakeCanvas();
    image = MakeImage("Button", canvas->GetTransform(), {0, 0, 200, 100});
    button = image->GetGameObject()->AddComponent<Button>();
    button->colors.normalColor = Color(1, 1, 1, 1);
    button->colors.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
    button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button->colors.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
    button->colors.fadeDuration = 0;
    Frame();
  }
  Image* image;
  Button* button;
};

TEST_F(ButtonTest, TintFollowsThePointerAndTheState) {
  EXPECT_EQ(button->targetGraphic.Get(), image);  // found on its own object
  EXPECT_EQ(image->GetTintColor(), Color(1, 1, 1, 1));
  Move({50, 50});
  EXPECT_EQ(button->GetCurrentState(), Selectable::SelectionState::Highlighted);
  EXPECT_EQ(image->GetTintColor(), Color(0.9f, 0.9f, 0.9f, 1));
  Press({50, 50});
  EXPECT_EQ(image->GetTintColor(), Color(0.5f, 0.5f, 0.5f, 1));
  Release({50, 50});
  EXPECT_EQ(image->GetTintColor(), Color(0.9f, 0.9f, 0.9f, 1));
  Move({500, 500});
  EXPECT_EQ(image->GetTintColor(), Color(1, 1, 1, 1));

  // Switching interactable off, on the button or through a group, shows the disabled colour.
  button->interactable = false;
  Frame();
  EXPECT_EQ(image->GetTintColor(), Color(0.2f, 0.2f, 0.2f, 0.5f));
  button->interactable = true;
  auto* group = image->GetGameObject()->AddComponent<CanvasGroup>();
  Frame();
  EXPECT_EQ(image->GetTintColor(), Color(1, 1, 1, 1));
  group->interactable = false;
  Frame();
  EXPECT_EQ(button->GetCurrentState(), Selectable::SelectionState::Disabled);
  // The tint multiplies the image's own colour when drawn.
  image->color = Color(1, 0.5f, 1, 1);
  EXPECT_EQ(image->GetDrawColor(1), Color(0.2f, 0.1f, 0.2f, 0.5f));
}

TEST_F(ButtonTest, TintFadesInRealTimeEvenWhenTheGameIsPaused) {
  button->colors.fadeDuration = 0.2f;
  Time::SetTimeScale(0);
  Move({50, 50});
  engine().Step(0.1f);  // half the fade, which began at the start of the previous frame
  const Color mid = image->GetTintColor();
  EXPECT_GT(mid.r, 0.9f);
  EXPECT_LT(mid.r, 1.0f);
  engine().Step(0.2f);
  EXPECT_EQ(image->GetTintColor(), Color(0.9f, 0.9f, 0.9f, 1));
}

TEST_F(ButtonTest, NoTransitionLeavesTheTintAlone) {
  button->transition = Selectable::Transition::None;
  Press({50, 50});
  EXPECT_EQ(image->GetTintColor(), Color(1, 1, 1, 1));
  Release({50, 50});
}

// A game button that plays its sound before the standard click.
class SoundButton : public Button {
 public:
  std::vector<std::string>* journal = nullptr;
  void Press() override {
    journal->push_back("sound");
    Button::Press();
  }
};

TEST_F(ButtonTest, SubclassHooksEveryClickBeforeTheStandardOne) {
  Image* play = MakeImage("Play", image->GetTransform()->GetParent(), {300, 0, 100, 100});
  auto* sounding = play->GetGameObject()->AddComponent<SoundButton>();
  std::vector<std::string> journal;
  sounding->journal = &journal;
  sounding->onClick.Add([&journal] { journal.push_back("click"); });
  Tap({350, 50});
  EXPECT_EQ(journal, (std::vector<std::string>{"sound", "click"}));
  journal.clear();
  sounding->interactable = false;
  Tap({350, 50});
  EXPECT_EQ(journal, (std::vector<std::string>{"sound"}));  // the hook runs; the standard click does not
}

}  // namespace
