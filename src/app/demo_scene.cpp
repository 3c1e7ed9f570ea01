/*
 * Builds a small interactive scene entirely in code: shapes, a rope, a hand drawn from inline SVG,
 * and text. RegisterDemoScene stores a builder with the level, and BuildDemo, when the scene
 * manager runs it, makes the objects and hands references to a DemoPlay component. From then on
 * DemoPlay first moves the hand, if the pointer is pressed, and derives the rope, the crate's look
 * and the star's reaction from its position.
 */
#include "app/demo_scene.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/services/vibration.h"

namespace game {

using namespace platform;

namespace {

// Later elements paint over earlier ones, so the palm hides the lower ends of the fingers. The 120
// by 120 size goes with pixelsPerUnit in BuildDemo, which makes the hand one unit wide.
constexpr const char* kHandSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"120\" viewBox=\"0 0 120 120\">"
    "<g stroke=\"#4A3B36\" stroke-width=\"5\" stroke-linejoin=\"round\" fill=\"#FFF4E6\">"
    "<rect x=\"30\" y=\"12\" width=\"17\" height=\"50\" rx=\"8.5\"/>"
    "<rect x=\"48\" y=\"6\" width=\"17\" height=\"56\" rx=\"8.5\"/>"
    "<rect x=\"66\" y=\"12\" width=\"17\" height=\"50\" rx=\"8.5\"/>"
    "<rect x=\"84\" y=\"24\" width=\"15\" height=\"40\" rx=\"7.5\"/>"
    "<ellipse cx=\"26\" cy=\"68\" rx=\"10\" ry=\"21\" transform=\"rotate(-35 26 68)\"/>"
    "<rect x=\"28\" y=\"44\" width=\"72\" height=\"56\" rx=\"24\"/>"
    "<rect x=\"34\" y=\"94\" width=\"60\" height=\"20\" rx=\"7\" fill=\"#F4A261\"/>"
    "</g></svg>";

// Splits 0xRRGGBB into channels from 0 to 1 with full alpha: 0x4A3B36 gives 74, 59 and 54 over
// 255, about 0.29, 0.23 and 0.21.
constexpr Color Hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1};
}

constexpr Color kInk = Hex(0x4A3B36);

ShapeRenderer* AddShape(const char* name, ShapeRenderer::Shape shape, Vector2 at, Vector2 size, Color fill) {
  GameObject* go = GameObject::Create(name);
  go->GetTransform()->SetPosition({at.x, at.y, 0});
  auto* r = go->AddComponent<ShapeRenderer>();
  r->shape = shape;
  r->size = size;
  r->fillColor = fill;
  r->outlineColor = kInk;
  r->outlineWidth = 0.07f;
  return r;
}

TextMesh* AddText(const char* name, Vector2 at, const std::string& text, float size, bool bold) {
  GameObject* go = GameObject::Create(name);
  go->GetTransform()->SetPosition({at.x, at.y, 0});
  auto* t = go->AddComponent<TextMesh>();
  t->text = text;
  t->fontSize = size;
  t->bold = bold;
  t->color = kInk;
  // Above the hand at 10, the peg at 6 and the rope at 5.
  t->sortingOrder = 20;
  return t;
}

// Drives the demo: the hand follows the pressed pointer, the rope sags from its peg to the
// hand, the crate turns and shows its outline look while the hand is near, and the star
// thanks the player once reached.
class DemoPlay : public Component {
 public:
  // BuildDemo fills these references; Update uses them unchecked, so all must be set before the
  // first frame.
  Ref<Transform> hand;
  Ref<Transform> crate;
  Ref<Transform> star;
  Ref<LineRenderer> rope;
  Ref<ShapeRenderer> crateShape;
  Ref<TextMesh> subtitle;
  Vector3 peg{0, 0, 0};
  std::shared_ptr<Material> normalLook = Material::Create("CrateNormal", Color::White());
  std::shared_ptr<Material> wrappedLook = Material::Create("CrateWrapped", Color::White(), Hex(0xE63946), 0.12f);
  // Stays true once set, so the message and the vibration come once per scene, however often the
  // hand returns.
  bool reached = false;

  void Update() override {
    const Camera* camera = Camera::GetMain();
    if (camera && Input::GetMouseButton(0)) {
      const Vector3 target = camera->ScreenToWorldPoint(Input::GetMousePosition());
      const Vector3 at = hand->GetPosition();
      // Moves at most 12 units a second, 0.2 in a 1/60 s frame, so the hand trails a fast pointer
      // instead of jumping. It keeps its own z.
      hand->SetPosition(MoveTowards(at, {target.x, target.y, at.z}, 12 * Time::GetDeltaTime()));
    }
    crate->SetLocalAngle(crate->GetLocalAngle() + 20 * Time::GetDeltaTime());
    const Vector3 h = hand->GetPosition();
    // The Vector2 conversion drops z, so nearness is measured in the plane from centre to centre.
    crateShape->material = glm::length(Vector2(h - crate->GetPosition())) < 1.6f ? wrappedLook : normalLook;
    UpdateRope(h);
    if (!reached && glm::length(Vector2(h - star->GetPosition())) < 0.6f) {
      reached = true;
      subtitle->SetText("Well done!");
      Vibration::VibratePeek();
    }
    // Set from the clock, not added up, so the swing stays between -8 and 8 and repeats about
    // every 3.14 s.
    star->SetLocalAngle(std::sin(Time::GetTime() * 2) * 8);
  }

 private:
  void UpdateRope(const Vector3& h) {
    constexpr int kPoints = 24;
    // A rope of about four units: the closer the hand, the more it sags.
    const float slack = 0.18f * std::max(0.0f, 4.0f - glm::length(Vector2(h - peg)));
    rope->SetPositionCount(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      // Dividing by kPoints - 1 makes t run from 0 to exactly 1, so the rope's last point lies on
      // the hand.
      const float t = static_cast<float>(i) / (kPoints - 1);
      const Vector3 p = peg + (h - peg) * t;
      // 4t(1 - t) is 0 at both ends and 1 in the middle, so slack is the greatest drop. At the
      // start the hand hangs 1.4 below the peg, which gives 0.18 * 2.6, about 0.47.
      rope->SetPosition(i, {p.x, p.y - slack * 4 * t * (1 - t), 0});
    }
  }
};

void BuildDemo(int level) {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform()->SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize = 6.4f;
  camera->backgroundColor = Hex(0xFBE8D3);

  ShapeRenderer* wall = AddShape("Wall", ShapeRenderer::Shape::RoundedBox, {0, 0.4f}, {6.6f, 9.4f}, Hex(0xF6D6B8));
  wall->gradient = true;
  wall->gradientColor = Hex(0xFDF1E4);
  wall->cornerRadius = 0.4f;
  wall->outlineWidth = 0;
  wall->sortingOrder = -10;
  ShapeRenderer* floor = AddShape("Floor", ShapeRenderer::Shape::RoundedBox, {0, -5.6f}, {7.6f, 2.4f}, Hex(0xC98F65));
  floor->gradient = true;
  floor->gradientColor = Hex(0xE4B48A);
  floor->cornerRadius = 0.3f;
  floor->sortingOrder = -5;

  ShapeRenderer* crate = AddShape("Crate", ShapeRenderer::Shape::RoundedBox, {-1.5f, 0.5f}, {1.4f, 1.4f}, Hex(0xE9C46A));
  crate->cornerRadius = 0.14f;
  AddShape("Ball", ShapeRenderer::Shape::Circle, {1.7f, -0.7f}, {1.3f, 1.3f}, Hex(0xE76F51));
  ShapeRenderer* wedge = AddShape("Wedge", ShapeRenderer::Shape::Polygon, {-1.1f, -2.9f}, {}, Hex(0x2A9D8F));
  wedge->points = {{-0.9f, -0.6f}, {0.9f, -0.6f}, {0.1f, 0.8f}};
  ShapeRenderer* star = AddShape("Star", ShapeRenderer::Shape::Polygon, {1.8f, -3.4f}, {}, Hex(0xF4D35E));
  // Ten corners, 36 degrees apart from the top, alternate between radius 0.6 and 0.26: the first
  // is (0, 0.6), the second about (-0.15, 0.21).
  for (int i = 0; i < 10; ++i) {
    const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
    const float r = i % 2 == 0 ? 0.6f : 0.26f;
    star->points.emplace_back(std::cos(a) * r, std::sin(a) * r);
  }
  star->gradient = true;
  star->gradientColor = Hex(0xF9A03F);

  const Vector3 peg(0, 3.6f, 0);
  AddShape("Peg", ShapeRenderer::Shape::Circle, {peg.x, peg.y}, {0.34f, 0.34f}, Hex(0x6D597A))->sortingOrder = 6;

  GameObject* ropeObject = GameObject::Create("Rope");
  auto* rope = ropeObject->AddComponent<LineRenderer>();
  rope->SetWidth(0.12f);
  rope->SetColor(Hex(0x8D5A3B));
  rope->roundCaps = true;
  rope->sortingOrder = 5;

  GameObject* handObject = GameObject::Create("Hand");
  handObject->GetTransform()->SetPosition({0, 2.2f, 0});
  auto* hand = handObject->AddComponent<SpriteRenderer>();
  auto sprite = std::make_shared<Sprite>();
  sprite->bytes = kHandSvg;
  Sprite::ParseSvgSize(sprite->bytes, sprite->width, sprite->height);
  sprite->pixelsPerUnit = 120;
  hand->sprite = sprite;
  hand->sortingOrder = 10;

  AddText("Title", {0, 5.5f}, "Reelhand", 0.9f, true);
  TextMesh* subtitle = AddText("Subtitle", {0, 4.7f},
                               level > 0 ? "Level " + std::to_string(level) : "Drag the hand to the star", 0.36f, false);

  auto* play = GameObject::Create("Demo")->AddComponent<DemoPlay>();
  play->hand = handObject->GetTransform();
  play->crate = crate->GetTransform();
  play->crateShape = crate;
  play->star = star->GetTransform();
  play->rope = rope;
  play->subtitle = subtitle;
  play->peg = peg;
}

}  // namespace

// The level is captured by value, so the builder can run after this call has returned.
void RegisterDemoScene(int level) {
  SceneManager::Register(kDemoScene, [level] { BuildDemo(level); });
}

}  // namespace game
