// Buttons: the colour tint follows the pointer and the interactable state with a fade in real
// time, and a game button can add to every click before the standard one.
#include <gtest/gtest.h>

#include <algorithm>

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

// The screen box of everything a canvas draws.
Rect DrawnBox(Canvas& canvas) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  DrawList list;
  canvas.DrawLayer(list);
  for (const DrawCommand& c : list.Commands()) {
    for (const DrawVertex& v : c.vertices) {
      x0 = std::min(x0, v.position.x);
      y0 = std::min(y0, v.position.y);
      x1 = std::max(x1, v.position.x);
      y1 = std::max(y1, v.position.y);
    }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST_F(ButtonTest, APressDrawsTheButtonPressedInAboutItsCentreAndAReleaseBringsItBack) {
  Canvas& canvas = *image->GetCanvas();
  const Rect rest = DrawnBox(canvas);
  button->pressedScale = 0.9f;
  Press({50, 50});
  EXPECT_FLOAT_EQ(image->GetPressScale(), 0.9f);
  const Rect pressed = DrawnBox(canvas);
  EXPECT_NEAR(pressed.width, rest.width * 0.9f, 0.01f);
  EXPECT_NEAR(pressed.height, rest.height * 0.9f, 0.01f);
  EXPECT_NEAR(pressed.center().x, rest.center().x, 0.01f);
  EXPECT_NEAR(pressed.center().y, rest.center().y, 0.01f);
  // The object itself keeps its scale: tweens on it (pop-ins, pulses) are not disturbed.
  EXPECT_EQ(image->GetTransform()->GetLocalScale(), Vector3(1, 1, 1));

  // Sliding off while held lets it out; coming back presses it again.
  Move({500, 500});
  EXPECT_FLOAT_EQ(image->GetPressScale(), 1.0f);
  Move({50, 50});
  EXPECT_FLOAT_EQ(image->GetPressScale(), 0.9f);
  Release({50, 50});
  EXPECT_FLOAT_EQ(image->GetPressScale(), 1.0f);
  EXPECT_NEAR(DrawnBox(canvas).width, rest.width, 0.01f);
}

TEST_F(ButtonTest, ThePressEasesInOverTheFadeTime) {
  button->colors.fadeDuration = 0.1f;
  Press({50, 50});
  engine().Step(0.03f);
  const float mid = image->GetPressScale();
  EXPECT_LT(mid, 1.0f);
  EXPECT_GT(mid, button->pressedScale);
  engine().Step(0.2f);
  EXPECT_FLOAT_EQ(image->GetPressScale(), button->pressedScale);
  // A button without transitions does not press in either.
  Release({50, 50});
  button->transition = Selectable::Transition::None;
  engine().Step(0.2f);
  Press({50, 50});
  EXPECT_FLOAT_EQ(image->GetPressScale(), 1.0f);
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
