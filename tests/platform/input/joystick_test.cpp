// The joystick base: the steering step game joysticks share, the plain fixed joystick's own
// pointer handlers, the axis modes and release.
#include <gtest/gtest.h>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/json_prefab.h"
#include "platform/render/camera.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Checks how a pointer's offset becomes a joystick's input and the place of its knob. Two routes
// lead there: ApplyOffset, where the caller supplies the range and the knob's travel, and the
// pointer handlers, which work out the offset and reach from the ring on the screen. Both set the
// input that the axis getters report and both move the knob, and a release returns the two to
// zero. Most tests build the ring and knob in code, while the last wires the same fields from
// JSON.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

// A joystick whose ring is `ringSize` wide and tall, with the knob a child of the ring.
class JoystickTest : public testing_support::EngineTest {
 protected:
  // The joystick sits on the ring itself, so `background` is its own transform. Both objects are
  // created with a RectTransform, which is what makes the static casts valid.
  Joystick* Make(Vector2 ringPosition, Vector2 ringSize) {
    GameObject* ring = GameObject::CreateWith<RectTransform>("Background");
    auto* ringRect = static_cast<RectTransform*>(ring->GetTransform());
    ringRect->SetSizeDelta(ringSize);
    ringRect->SetPosition(Vector3(ringPosition, 0));
    GameObject* knob = GameObject::CreateWith<RectTransform>("Handle", ringRect);
    auto* knobRect = static_cast<RectTransform*>(knob->GetTransform());
    knobRect->SetSizeDelta(ringSize * 0.4f);
    auto* joystick = ring->AddComponent<Joystick>();
    joystick->background = ringRect;
    joystick->handle = knobRect;
    return joystick;
  }
  // The knob is a child of the ring, so this position is relative to the ring and does not change
  // with the ring's place on the screen.
  static Vector2 Knob(const Joystick* j) { return j->handle->GetAnchoredPosition(); }
  static PointerEventData At(Vector2 screen, const Camera* camera = nullptr) {
    PointerEventData e;
    e.position = screen;
    e.pressEventCamera = camera;
    return e;
  }
};

TEST_F(JoystickTest, StartsCentredWithTheDefaultReach) {
  // Nothing is wired or set here, so the values checked are the component's own defaults.
  auto* j = GameObject::Create("Stick")->AddComponent<Joystick>();
  EXPECT_FLOAT_EQ(j->handleLimit, 0.52f);
  EXPECT_EQ(j->joystickMode, JoystickMode::AllAxis);
  EXPECT_EQ(j->Direction(), Vector2(0, 0));
}

// A game joystick's step with a ring 200 wide: the input is the finger's offset over 20 (the
// width over 10) up to length 1, the knob sits at the input times 4 (the width over 50), and
// the mode is applied after the knob is placed.
TEST_F(JoystickTest, SteeringStepScalesClampsAndPlacesTheKnob) {
  // (6, 8) over 20 is (0.3, 0.4), and times 4 that puts the knob at (1.2, 1.6). (12, 16) has
  // length 20, so its input has length exactly 1. (30, 40) gives (1.5, 2), of length 2.5, which is
  // scaled back to (0.6, 0.8) with its direction kept.
  const struct {
    const char* name;
    JoystickMode mode;
    Vector2 offset, input, knob;
  } cases[] = {
      {"10 units away", JoystickMode::AllAxis, {6, 8}, {0.3f, 0.4f}, {1.2f, 1.6f}},
      {"exactly at the range", JoystickMode::AllAxis, {12, 16}, {0.6f, 0.8f}, {2.4f, 3.2f}},
      {"past the range", JoystickMode::AllAxis, {30, 40}, {0.6f, 0.8f}, {2.4f, 3.2f}},
      {"under the finger", JoystickMode::AllAxis, {0, 0}, {0, 0}, {0, 0}},
      {"vertical mode keeps the knob's x", JoystickMode::Vertical, {6, 8}, {0, 0.4f}, {1.2f, 1.6f}},
      {"horizontal mode keeps the knob's y", JoystickMode::Horizontal, {6, 8}, {0.3f, 0}, {1.2f, 1.6f}},
  };
  for (const auto& c : cases) {
    // A new joystick for each case, so no input or knob position carries over.
    Joystick* j = Make({0, 0}, {200, 200});
    j->joystickMode = c.mode;
    ASSERT_FLOAT_EQ(j->BackgroundWidth(), 200);
    // For a width of 200 the range is 20 and the knob's travel is 4.
    j->ApplyOffset(c.offset, j->BackgroundWidth() / 10, j->BackgroundWidth() / 50);
    ExpectNear(j->inputVector, c.input, std::string(c.name) + ": input");
    ExpectNear(Knob(j), c.knob, std::string(c.name) + ": knob");
    EXPECT_FLOAT_EQ(j->Horizontal(), c.input.x) << c.name;
    EXPECT_FLOAT_EQ(j->Vertical(), c.input.y) << c.name;
  }
}

TEST_F(JoystickTest, InputFromOffsetNeverExceedsLengthOne) {
  ExpectNear(Joystick::InputFromOffset({3, 4}, 10), {0.3f, 0.4f}, "inside");
  ExpectNear(Joystick::InputFromOffset({300, 400}, 10), {0.6f, 0.8f}, "outside");
  // Without a range there is nothing to divide by, so a real offset counts as full tilt: (3, 4)
  // has length 5 and becomes (0.6, 0.8).
  ExpectNear(Joystick::InputFromOffset({3, 4}, 0), {0.6f, 0.8f}, "no range");
  // An offset this close to zero has no usable direction and gives no input, not a full tilt.
  ExpectNear(Joystick::InputFromOffset({1e-6f, 0}, 0), {0, 0}, "no range, no offset");
}

TEST_F(JoystickTest, ReleaseZeroesTheInputAndCentresTheKnob) {
  Joystick* j = Make({0, 0}, {200, 200});
  // Moves the input to (0.3, 0.4) and the knob to (1.2, 1.6), so the zeros checked below are a
  // real change.
  j->ApplyOffset({6, 8}, 20, 4);
  PointerEventData up = At({0, 0});
  j->OnPointerUp(up);
  EXPECT_EQ(j->Direction(), Vector2(0, 0));
  EXPECT_EQ(j->Horizontal(), 0);
  EXPECT_EQ(j->Vertical(), 0);
  EXPECT_EQ(Knob(j), Vector2(0, 0));
}

// The plain joystick on an overlay canvas, where interface units are screen pixels: a ring
// 200 across at (500, 300) has a reach of 100 pixels, and the knob travels 0.52 of that.
TEST_F(JoystickTest, PlainJoystickFollowsThePointerWithinItsRing) {
  // One joystick serves all the cases, because a drag works from the pointer's position on the
  // screen and not from the drag before it.
  Joystick* j = Make({500, 300}, {200, 200});
  const struct {
    const char* name;
    JoystickMode mode;
    Vector2 pointer, input;
  } cases[] = {
      {"half way right", JoystickMode::AllAxis, {550, 300}, {0.5f, 0}},
      {"beyond the ring", JoystickMode::AllAxis, {800, 300}, {1, 0}},
      {"diagonal beyond the ring", JoystickMode::AllAxis, {700, 500}, {0.70710678f, 0.70710678f}},
      {"down", JoystickMode::AllAxis, {500, 260}, {0, -0.4f}},
      {"vertical mode", JoystickMode::Vertical, {550, 350}, {0, 0.5f}},
      {"horizontal mode", JoystickMode::Horizontal, {550, 350}, {0.5f, 0}},
  };
  for (const auto& c : cases) {
    j->joystickMode = c.mode;
    PointerEventData e = At(c.pointer);
    // Unlike ApplyOffset, a drag holds the knob to the mode as well. In vertical mode (550, 350)
    // is (0.5, 0.5) of the reach, the input becomes (0, 0.5) and the knob sits at (0, 26), which
    // is 0.5 * 100 * 0.52.
    j->OnDrag(e);
    ExpectNear(j->inputVector, c.input, c.name);
    // The knob shows the input the joystick reports.
    ExpectNear(Knob(j), c.input * 100.0f * 0.52f, std::string(c.name) + ": knob");
  }
  // The last case left the joystick in horizontal mode.
  j->joystickMode = JoystickMode::AllAxis;
  PointerEventData down = At({520, 300});
  j->OnPointerDown(down);
  ExpectNear(j->inputVector, {0.2f, 0}, "a press steers at once");
  // The event still points 20 pixels right of the centre; a release clears the input wherever the
  // pointer is.
  j->OnPointerUp(down);
  EXPECT_EQ(j->Direction(), Vector2(0, 0));
}

TEST_F(JoystickTest, PlainJoystickOnACameraCanvasMeasuresInScreenPixels) {
  GameObject* camObject = GameObject::Create("UICamera");
  auto* camera = camObject->AddComponent<Camera>();  // 192 screen pixels a world unit
  Joystick* j = Make({1, 2}, {2, 2});
  // The world origin shows at (540, 960), so a ring at (1, 2) has its centre at (732, 1344).
  const Vector2 centre(540 + 192, 960 + 2 * 192);
  // The ring is 2 units wide, so its reach is 1 unit or 192 pixels, and 96 pixels is half of it.
  PointerEventData e = At(centre + Vector2(96, 0), camera);
  j->OnDrag(e);
  ExpectNear(j->inputVector, {0.5f, 0}, "half the ring's reach");

  // A ring scaled up reaches further on the screen.
  j->background->SetLocalScale({2, 2, 1});
  // The same event again: at twice the scale the reach is 384 pixels, and 96 over 384 is 0.25.
  j->OnDrag(e);
  ExpectNear(j->inputVector, {0.25f, 0}, "scaled ring");
}

TEST_F(JoystickTest, WithoutARingThePlainJoystickStaysStill) {
  auto* j = GameObject::Create("Stick")->AddComponent<Joystick>();
  PointerEventData e = At({10, 10});
  // Neither `background` nor `handle` is set, so the drag and the release both have to manage
  // without them.
  j->OnDrag(e);
  j->OnPointerUp(e);
  EXPECT_EQ(j->Direction(), Vector2(0, 0));
}

TEST_F(JoystickTest, DataSetsTheModeByNameAndWiresTheRingAndKnob) {
  engine().GetRegistry().Add<RectTransform>("RectTransform");
  RegisterJoystickComponents(engine().GetRegistry());
  std::string error;
  // Here the joystick sits on the parent, not on the ring. Its "#ring" and "#knob" name objects
  // that come later in the text, so references have to work forwards as well.
  auto prefab = JsonPrefab::FromText(R"({
    "name": "Joystick", "rect": {"sizeDelta": [200, 200]},
    "components": [{"type": "Joystick", "joystickMode": "Vertical", "handleLimit": 0.4,
                    "background": "#ring", "handle": "#knob"}],
    "children": [{"id": "ring", "name": "Background", "rect": {"sizeDelta": [200, 200]},
                  "children": [{"id": "knob", "name": "Handle", "rect": {"sizeDelta": [80, 80]}}]}]
  })",
                                     "Joystick.json", &error);
  ASSERT_TRUE(prefab) << error;
  auto* j = prefab->Instantiate()->GetComponent<Joystick>();
  ASSERT_TRUE(j);
  EXPECT_EQ(j->joystickMode, JoystickMode::Vertical);
  EXPECT_FLOAT_EQ(j->handleLimit, 0.4f);
  ASSERT_TRUE(j->background && j->handle);
  EXPECT_EQ(j->handle->GetGameObject()->GetName(), "Handle");
  EXPECT_FLOAT_EQ(j->BackgroundWidth(), 200);

  // A mode name that does not exist makes the whole prefab fail to load, with the bad name in the
  // error, and does not fall back to a default mode.
  EXPECT_FALSE(JsonPrefab::FromText(R"({"components": [{"type": "Joystick", "joystickMode": "Diagonal"}]})", "Bad.json",
                                    &error));
  EXPECT_NE(error.find("Diagonal"), std::string::npos) << error;
}

}  // namespace
