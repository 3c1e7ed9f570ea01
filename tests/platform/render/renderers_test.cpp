// What each renderer puts in the draw list: screen corners, uvs, tints and raster sizes of
// sprites; the generated SVG of shapes; stroked lines; world texts; and renderers built from
// prefab data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/json_prefab.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/render_module.h"
#include "platform/render/shape_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/stroke.h"
#include "platform/render/text_mesh.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Checks each axis by itself, by default to a hundredth: of a pixel for positions, of the whole
// picture for uvs.
void ExpectNear(Vector2 expected, Vector2 actual, const std::string& what, float tolerance = 1e-2f) {
  EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
  EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
}

// An SVG held in memory, so no asset file is needed. The size stands both in the markup and in the
// fields and must agree; at 100 pixels per unit, 200 x 100 is drawn 2 x 1 units large.
std::shared_ptr<Sprite> MakeSprite(int w, int h) {
  auto s = std::make_shared<Sprite>();
  s->format = Sprite::Format::Svg;
  s->bytes = "<svg width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"></svg>";
  s->width = w;
  s->height = h;
  return s;
}

// A 1080 x 1920 screen showing 19.2 world units tall: 100 pixels per unit, origin at the centre.
class RendererTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // The size is half the visible height: 9.6 * 2 = 19.2 units over 1920 pixels.
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 9.6f;
  }
  // World to screen for the default zoom only, with y growing upwards in both: (1, 2) becomes
  // (640, 1160). Within the fixture this name hides the engine's Screen class.
  static Vector2 Screen(float x, float y) { return {540 + x * 100, 960 + y * 100}; }
  // Calls the renderer directly, so sorting, culling masks and clipping play no part. Each call
  // fills a new list.
  DrawList Draw(const Renderer& r) {
    DrawList list;
    r.Draw(list, *camera);
    return list;
  }
  Camera* camera = nullptr;
};

// The pivot is the middle of the left edge, so the sprite's own bottom-left lies at (0, -0.5). A
// quarter turn anticlockwise takes that to (0.5, 0), and the position (1, 2) moves it to (1.5, 2).
TEST_F(RendererTest, ASpriteIsAQuadAtItsWorldSizeAroundItsPivotAfterTheTransform) {
  GameObject* go = GameObject::Create("Hand");
  go->GetTransform()->SetPosition({1, 2, 0});
  go->GetTransform()->SetLocalAngle(90);
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = MakeSprite(200, 100);  // 2 x 1 world units
  r->sprite->pivot = {0, 0.5f};
  r->color = {1, 0.5f, 1, 1};
  r->material = Material::Create("Tint", {0.5f, 1, 1, 0.5f});

  const DrawList list = Draw(*r);
  ASSERT_EQ(list.Commands().size(), 1u);
  const DrawCommand& q = list.Commands()[0];
  ASSERT_EQ(q.vertices.size(), 4u);
  // Turned a quarter: the sprite's length now runs up from its pivot.
  ExpectNear(Screen(1.5f, 2), q.vertices[0].position, "bottom-left");
  // From (2, -0.5), turned to (0.5, 2) and then moved to (1.5, 4).
  ExpectNear(Screen(1.5f, 4), q.vertices[1].position, "bottom-right");
  ExpectNear(Screen(0.5f, 4), q.vertices[2].position, "top-right");
  ExpectNear(Screen(0.5f, 2), q.vertices[3].position, "top-left");
  // Renderer colour times material colour, channel by channel: 1 * 0.5, 0.5 * 1, 1 * 1, 1 * 0.5.
  EXPECT_EQ(q.vertices[0].color, Color(0.5f, 0.5f, 1, 0.5f));
  // Measured along the sprite's own sides, so the turn does not swap it to 100 x 200.
  ExpectNear({200, 100}, q.rasterSize, "raster size");
  EXPECT_EQ(q.sprite, r->sprite);
  EXPECT_EQ(q.spriteOutlineWidth, 0);
}

// The v coordinate runs downwards, so the bottom-left vertex has v = 1. Without the flip its u
// would be 0; flipX makes it 1.
TEST_F(RendererTest, FlipsMirrorTheUvsAndZoomChangesTheRasterSize) {
  auto* r = GameObject::Create("Crate")->AddComponent<SpriteRenderer>();
  r->sprite = MakeSprite(100, 100);
  r->flipX = true;
  // 9.6 units now fill 1920 pixels, which is 200 pixels per unit, so the one-unit sprite needs a
  // 200 pixel raster.
  camera->orthographicSize = 4.8f;  // twice as close
  // Copied, not bound by reference to the element: the list Draw returns is gone at the end of
  // this statement.
  const DrawCommand q = Draw(*r).Commands()[0];
  ExpectNear({1, 1}, q.vertices[0].uv, "bottom-left shows the right edge");
  ExpectNear({0, 0}, q.vertices[2].uv, "top-right shows the left edge");
  ExpectNear({200, 200}, q.rasterSize, "raster follows the drawn size");
}

TEST_F(RendererTest, AnOutlineMaterialAsksForASilhouetteInScreenPixels) {
  auto* r = GameObject::Create("Box")->AddComponent<SpriteRenderer>();
  r->sprite = MakeSprite(100, 100);
  // The width is in world units: 0.05 * 100 gives the 5 pixels expected below.
  r->material = Material::Create("Wrapped", Color::White(), Color::Red(), 0.05f);
  const DrawCommand q = Draw(*r).Commands()[0];
  EXPECT_NEAR(q.spriteOutlineWidth, 5, 1e-3f);
  EXPECT_EQ(q.spriteOutlineColor, Color::Red());

  // Swapping back to a plain material (as an unwrapped obstacle does) drops the outline.
  r->material = Material::Create("Normal", Color::White());
  EXPECT_EQ(Draw(*r).Commands()[0].spriteOutlineWidth, 0);
}

// The corners keep the size of their 20 pixel borders, 0.2 units, while the rest stretches to fill
// 4 x 2 units.
TEST_F(RendererTest, SlicedSpritesKeepTheirBordersAtPixelScale) {
  auto* r = GameObject::Create("Panel")->AddComponent<SpriteRenderer>();
  r->sprite = MakeSprite(100, 100);
  r->sprite->border = {20, 20, 20, 20};
  r->drawMode = SpriteRenderer::DrawMode::Sliced;
  r->size = {4, 2};
  const DrawCommand q = Draw(*r).Commands()[0];
  // A grid of 4 x 4 vertices bounds 9 cells; two triangles each make 9 * 6 = 54 indices.
  ASSERT_EQ(q.vertices.size(), 16u);
  EXPECT_EQ(q.indices.size(), 54u);
  // Row 0 runs along the bottom edge: corners, then the border lines 0.2 units in.
  ExpectNear(Screen(-2, -1), q.vertices[0].position, "corner");
  ExpectNear(Screen(-1.8f, -1), q.vertices[1].position, "left border");
  ExpectNear(Screen(1.8f, -1), q.vertices[2].position, "right border");
  // 20 of the sprite's 100 pixels, at the bottom edge where v is 1.
  ExpectNear({0.2f, 1}, q.vertices[1].uv, "left border uv");
  // Index 4 opens the second row, one border up: -1 + 0.2.
  ExpectNear(Screen(-2, -0.8f), q.vertices[4].position, "bottom border");
  // The panel covers 400 x 200 pixels, but the raster stays at the sprite's own size, which keeps
  // the borders in scale.
  ExpectNear({100, 100}, q.rasterSize, "one sprite pixel per screen pixel");
}

TEST_F(RendererTest, NothingIsDrawnWithoutASpriteOrWhenInvisible) {
  auto* r = GameObject::Create("Empty")->AddComponent<SpriteRenderer>();
  EXPECT_TRUE(Draw(*r).Commands().empty());
  // With a sprite in place, only the colour's zero alpha can account for the empty list that
  // follows.
  r->sprite = MakeSprite(10, 10);
  r->color = Color::Clear();
  EXPECT_TRUE(Draw(*r).Commands().empty());
}

TEST_F(RendererTest, ShapesBecomeSvgOfTheirLook) {
  struct Case {
    const char* what;
    ShapeRenderer::Shape shape;
    std::vector<Vector2> points;
    bool gradient;
    float outline;
    // Pieces that must all occur in the SVG, in whatever place; the rest of the text is not
    // checked.
    std::vector<std::string> fragments;
  };
  const Case cases[] = {
      {"box", ShapeRenderer::Shape::Box, {}, false, 0, {"<rect ", "fill=\"#FF8000\"", "stroke=\"none\""}},
      {"rounded box",
       ShapeRenderer::Shape::RoundedBox,
       {},
       false,
       0.05f,
       {"<rect ", "rx=\"10.00\"", "stroke=\"#331A00\"", "stroke-width=\"5.00\""}},
      {"circle", ShapeRenderer::Shape::Circle, {}, false, 0, {"<ellipse ", "rx=\"100.00\" ry=\"50.00\""}},
      {"polygon", ShapeRenderer::Shape::Polygon, {{0, 0}, {1, 0}, {0, 1}}, false, 0, {"<polygon points=\""}},
      {"gradient",
       ShapeRenderer::Shape::Box,
       {},
       true,
       0,
       {"<linearGradient", "stop-color=\"#FF8000\"", "stop-color=\"#0000FF\"", "fill=\"url(#fill)\""}},
  };
  for (const Case& c : cases) {
    auto* r = GameObject::Create(c.what)->AddComponent<ShapeRenderer>();
    r->shape = c.shape;
    r->size = {2, 1};
    r->points = c.points;
    // Channels are rounded to bytes: 0.5 * 255 = 127.5 becomes 128, hex 80. In the outline colour,
    // 0.2 gives 33 and 0.1 gives 1A.
    r->fillColor = {1, 0.5f, 0, 1};
    r->outlineColor = {0.2f, 0.1f, 0, 1};
    r->outlineWidth = c.outline;
    r->gradient = c.gradient;
    // Set in every case; the flag alone decides whether it reaches the SVG.
    r->gradientColor = {0, 0, 1, 1};
    const std::string svg = r->BuildSvg();
    for (const std::string& f : c.fragments)
      EXPECT_NE(svg.find(f), std::string::npos) << c.what << ": " << f << "\n" << svg;
  }
}

TEST_F(RendererTest, AShapeIsAQuadOverItsBoundsAndItsSpriteIsRemadeOnlyWhenItsLookChanges) {
  GameObject* go = GameObject::Create("Wall");
  go->GetTransform()->SetPosition({1, 0, 0});
  auto* r = go->AddComponent<ShapeRenderer>();
  r->size = {2, 1};
  const Rect b = r->GetLocalBounds();
  // The body spans -1 to 1, and the bounds must go strictly beyond it on both sides.
  EXPECT_LT(b.x, -1);
  EXPECT_GT(b.xMax(), 1);

  const DrawCommand q = Draw(*r).Commands()[0];
  ExpectNear(Screen(1 + b.x, b.y), q.vertices[0].position, "bounds corner");
  ExpectNear({b.width * 100, b.height * 100}, q.rasterSize, "raster at the drawn size");
  const auto first = r->GetSprite();
  // Asking again, or drawing, with an unchanged look gives back the very same sprite.
  EXPECT_EQ(r->GetSprite(), first);
  EXPECT_EQ(Draw(*r).Commands()[0].sprite, first);

  r->fillColor = Color::Red();
  const auto second = r->GetSprite();
  EXPECT_NE(second, first);
  // The version grows with a remake, so the newer picture can be told from the older one.
  EXPECT_GT(second->version, first->version);

  // A material tints the whole quad; its outline replaces the shape's own.
  r->material = Material::Create("Wrapped", {1, 1, 1, 0.5f}, Color::Black(), 0.1f);
  // The red fill is part of the sprite's picture, so the vertices carry the material's colour
  // alone.
  EXPECT_EQ(Draw(*r).Commands()[0].vertices[0].color, Color(1, 1, 1, 0.5f));
  // The material's 0.1 units at 100 per unit.
  EXPECT_NE(r->BuildSvg().find("stroke-width=\"10.00\""), std::string::npos);

  r->shape = ShapeRenderer::Shape::Polygon;
  // Two points enclose no area, so a polygon of them draws nothing.
  r->points = {{0, 0}, {1, 1}};
  EXPECT_TRUE(Draw(*r).Commands().empty());
}

// The extent of a stroke's vertices across a horizontal line.
std::pair<float, float> VerticalExtent(const DrawCommand& c) {
  // Starts inverted, so the first vertex sets both ends; a command without vertices would come
  // back with lo above hi.
  float lo = 1e9f, hi = -1e9f;
  for (const DrawVertex& v : c.vertices) {
    lo = std::min(lo, v.position.y);
    hi = std::max(hi, v.position.y);
  }
  return {lo, hi};
}

TEST_F(RendererTest, LinesAreStrokedInScreenPixelsFromWorldOrLocalPoints) {
  GameObject* go = GameObject::Create("Dash");
  go->GetTransform()->SetPosition({0, 1, 0});
  auto* line = go->AddComponent<LineRenderer>();
  line->positions = {{-1, 0, 0}, {1, 0, 0}};
  line->SetWidth(0.2f);
  line->material = Material::Create("Rope", {1, 0, 0, 1});

  // Points count as world positions by default, so the object's y of 1 is ignored and the line
  // stays centred on 960. The solid part reaches 0.2 * 100 / 2 = 10 pixels to each side.
  auto [lo, hi] = VerticalExtent(Draw(*line).Commands()[0]);
  EXPECT_NEAR(lo, 960 - 10.5f, 1e-3f);  // 20 pixels wide plus half a pixel of soft edge each side
  EXPECT_NEAR(hi, 960 + 10.5f, 1e-3f);
  // Vertex 1 lies on the solid core; vertex 0 is on the outer soft edge, where the alpha is zero.
  EXPECT_EQ(Draw(*line).Commands()[0].vertices[1].color, Color(1, 0, 0, 1));

  line->useWorldSpace = false;
  // Read as local points, the same positions move with the object: one unit up is 960 + 100 =
  // 1060.
  std::tie(lo, hi) = VerticalExtent(Draw(*line).Commands()[0]);
  EXPECT_NEAR((lo + hi) / 2, 1060, 1e-3f);

  line->SetPositionCount(1);
  EXPECT_TRUE(Draw(*line).Commands().empty());
  LogCapture log;
  // An index past the end is reported and does not lengthen the line; with one position left, the
  // valid range reads 0..0.
  line->SetPosition(3, {0, 0, 0});
  EXPECT_TRUE(log.Contains("index 3 is outside 0..0"));
}

// The soft edge is one pixel wide and centred on the nominal border: half the width is 5, so the
// core ends at 4.5 and the fade at 5.5.
TEST(StrokeTest, ASoftEdgeSurroundsTheSolidCore) {
  DrawList list;
  StrokeStyle style;
  style.startWidth = style.endWidth = 10;
  style.startColor = Color::White();
  style.endColor = Color::Black();
  AddStroke(list, {{0, 0}, {100, 0}, {100, 0}}, style);  // the repeated point is skipped
  ASSERT_EQ(list.Commands().size(), 1u);
  const auto& v = list.Commands()[0].vertices;
  // Two distinct points with four vertices each; the ends may add more after them.
  ASSERT_GE(v.size(), 8u);
  // Per point: outer edge (clear), core edge (solid), core edge, outer edge.
  EXPECT_NEAR(v[0].position.y, 5.5f, 1e-4f);
  EXPECT_EQ(v[0].color.a, 0);
  EXPECT_NEAR(v[1].position.y, 4.5f, 1e-4f);
  EXPECT_EQ(v[1].color, Color::White());
  EXPECT_NEAR(v[3].position.y, -5.5f, 1e-4f);
  // Vertices 4 to 7 belong to the second point, so 5 is its core edge.
  EXPECT_EQ(v[5].color, Color::Black());  // the far end takes the end colour
}

// Below one pixel the width turns into opacity: 0.5 pixels gives alpha 0.5. The soft edge still
// adds half a pixel on each side, so the whole is 0.5 + 1 = 1.5 pixels across.
TEST(StrokeTest, ThinLinesFadeInsteadOfVanishing) {
  DrawList list;
  StrokeStyle style;
  style.startWidth = style.endWidth = 0.5f;
  AddStroke(list, {{0, 0}, {10, 0}}, style);
  const auto& v = list.Commands()[0].vertices;
  EXPECT_NEAR(v[1].color.a, 0.5f, 1e-4f);
  EXPECT_NEAR(v[0].position.y - v[3].position.y, 1.5f, 1e-4f);
}

// Sharp turns are the risk: at a hairpin an unlimited miter would shoot far past the corner. The
// caps and the closed square put ends and the closing joint through the same checks.
TEST(StrokeTest, NoVertexStraysPastTheMiterLimit) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    bool roundCaps;
    bool loop;
  };
  const Case cases[] = {
      {"hairpin", {{0, 0}, {100, 0}, {0, 2}}, false, false},
      {"straight back", {{0, 0}, {100, 0}, {0, 0}}, false, false},
      {"round caps", {{0, 0}, {100, 0}}, true, false},
      {"closed square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, true},
  };
  for (const Case& c : cases) {
    DrawList list;
    StrokeStyle style;
    style.startWidth = style.endWidth = 10;
    style.roundCaps = c.roundCaps;
    style.loop = c.loop;
    AddStroke(list, c.points, style);
    ASSERT_EQ(list.Commands().size(), 1u) << c.what;
    const DrawCommand& cmd = list.Commands()[0];
    EXPECT_EQ(cmd.indices.size() % 3, 0u) << c.what;
    // A negative index turns into a huge size_t, so this one comparison catches both ends of the
    // range.
    for (int i : cmd.indices) ASSERT_LT(static_cast<size_t>(i), cmd.vertices.size()) << c.what;
    // No vertex strays further from the polyline than the miter limit allows.
    for (const DrawVertex& v : cmd.vertices) {
      float nearest = 1e9f;
      // Measures to the given points, not to the segments between them, so a vertex halfway along
      // a long segment would seem far off; the next line leaves such vertices out.
      for (const Vector2& p : c.points) nearest = std::min(nearest, glm::length(v.position - p));
      // All the points lie within 0 to 100, and 11 is twice the 5.5 pixel outer half width. Only
      // vertices beyond that frame go on to the distance check.
      if (v.position.y >= -11 && v.position.y <= 111 && v.position.x >= -11 && v.position.x <= 111) continue;
      EXPECT_LE(nearest, 2 * 5.5f + 1e-3f) << c.what;
    }
  }
}

TEST(StrokeTest, OnlySharpTurnsGetACornerDisc) {
  // Strokes the points in the default style and counts the vertices, which shows whether a joint
  // got extra geometry.
  auto vertices = [](std::vector<Vector2> points) {
    DrawList list;
    AddStroke(list, points, {});
    return list.Commands()[0].vertices.size();
  };
  // Bends by about 6 degrees at (100, 0), too little for a disc.
  const size_t gentle = vertices({{0, 0}, {100, 0}, {200, 10}});
  EXPECT_EQ(gentle, 3u * 4u + 2u * 4u);  // four per point, four per soft square end
  // Also three points and two ends, but this line nearly doubles back, so any surplus over
  // `gentle` comes from the corner.
  EXPECT_GT(vertices({{0, 0}, {100, 0}, {0, 10}}), gentle);
}

// Equal neighbours collapse into one, so the second call is left with a single point and no
// direction to stroke in.
TEST(StrokeTest, FewerThanTwoDistinctPointsDrawNothing) {
  DrawList list;
  AddStroke(list, {}, {});
  AddStroke(list, {{3, 3}, {3, 3}}, {});
  EXPECT_TRUE(list.Commands().empty());
}

// Font size and outline are world units turned into pixels: 0.5 gives 50 and 0.02 gives 2. The
// anchor names the corner of the text box that sits on the object's position.
TEST_F(RendererTest, AWorldTextSitsOnItsAnchorAtItsWorldSize) {
  GameObject* go = GameObject::Create("Label");
  go->GetTransform()->SetPosition({1, 1, 0});
  auto* text = go->AddComponent<TextMesh>();
  text->text = "Level 3";
  text->fontSize = 0.5f;
  text->anchor = TextAnchor::UpperLeft;
  text->outlineWidth = 0.02f;
  const DrawCommand c = Draw(*text).Commands()[0];
  EXPECT_EQ(c.kind, DrawCommand::Kind::Text);
  EXPECT_EQ(c.text, "Level 3");
  EXPECT_NEAR(c.style.size, 50, 1e-3f);
  EXPECT_NEAR(c.style.outline, 2, 1e-3f);
  EXPECT_EQ(c.style.alignment, TextAnchor::UpperLeft);
  // Measured with the command's own style, already in pixels, so it compares directly with the
  // box.
  const Vector2 size = TextMeasure::Measure("Level 3", c.style);
  // With y growing upwards, the top of the box is yMax.
  ExpectNear(Screen(1, 1), {c.rect.x, c.rect.yMax()}, "top-left corner on the anchor");
  ExpectNear(size, c.rect.size(), "box of the measured size");

  text->anchor = TextAnchor::LowerRight;
  const DrawCommand right = Draw(*text).Commands()[0];
  // The same world point now holds the opposite corner, so the box extends left and up from it.
  ExpectNear(Screen(1, 1), {right.rect.xMax(), right.rect.y}, "bottom-right corner on the anchor");

  text->wrapWidth = 2;
  // A wrap width replaces the measured one: 2 units are 200 pixels.
  EXPECT_NEAR(Draw(*text).Commands()[0].rect.width, 200, 1e-3f);
  text->SetText("");
  EXPECT_TRUE(Draw(*text).Commands().empty());
}

// Builds its own engine in place of the fixture's, because the assets directory has to point at
// the files written here.
TEST(RenderPrefabTest, PrefabDataSetsTheRenderersFieldsWithResourcesByPath) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "reelhand_render_prefab";
  std::filesystem::create_directories(root / "Sprites");
  std::filesystem::create_directories(root / "Materials");
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // prefab asks for it.
  std::ofstream(root / "Sprites" / "crate.svg") << "<svg width=\"120\" height=\"80\"></svg>";
  std::ofstream(root / "Materials" / "Wrapped.json")
      << R"({"color": "#FFFFFF", "outlineColor": "#FF0000", "outlineWidth": 0.1})";
  Engine::Settings settings;
  settings.assetsDir = root.string();
  Engine engine(settings);
  // Makes type names such as "SpriteRenderer" known to this engine, which the prefab's components
  // rely on.
  RegisterRenderComponents(engine.GetRegistry());
  engine.GetProjectSettings().AddSortingLayer("Hint");

  std::string error;
  // Resource paths are relative to the assets directory and carry no extension: "Sprites/crate"
  // finds crate.svg.
  auto prefab = JsonPrefab::FromText(R"({"name": "Room", "children": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 6.4,
      "backgroundColor": "#102030", "clearFlags": "SolidColor", "depth": 1}]},
    {"name": "Crate", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/crate", "color": "#FF000080",
      "flipX": true, "drawMode": "Sliced", "size": [2, 1], "material": "Materials/Wrapped",
      "sortingLayerName": "Hint", "sortingOrder": 3}]},
    {"name": "Wall", "components": [{"type": "ShapeRenderer", "shape": "RoundedBox", "size": [3, 0.5],
      "cornerRadius": 0.2, "fillColor": "#336699", "outlineColor": "#000000", "outlineWidth": 0.05,
      "gradient": true, "gradientColor": "#FFFFFF", "gradientAngle": 45}]},
    {"name": "Dash", "components": [{"type": "LineRenderer", "positions": [[0, 0], [1, 1, 0]], "width": 0.1,
      "color": "#FFEB04", "roundCaps": true, "loop": false, "useWorldSpace": false}]},
    {"name": "Label", "components": [{"type": "TextMesh", "text": "Hi", "fontSize": 0.6, "anchor": "LowerLeft",
      "bold": true, "color": "#FFFFFF", "outlineWidth": 0.03, "wrapWidth": 4}]}
  ]})",
                                     "Room.json", &error);
  // Has to end the test on failure, since the next line dereferences the prefab.
  ASSERT_TRUE(prefab) << error;
  GameObject* room = prefab->Instantiate();
  // Nothing is checked for null on the way, so the name must be one of the children listed above.
  auto find = [room](const char* name) { return room->GetTransform()->Find(name)->GetGameObject(); };

  const Camera* cam = find("Cam")->GetComponent<Camera>();
  EXPECT_FLOAT_EQ(cam->orthographicSize, 6.4f);
  EXPECT_EQ(cam->backgroundColor, Color(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1));
  // The "MainCamera" tag in the data makes this the main camera.
  EXPECT_EQ(Camera::GetMain(), cam);

  const auto* sprite = find("Crate")->GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sprite->sprite);
  // Taken from the width written in the SVG file.
  EXPECT_EQ(sprite->sprite->width, 120);
  // The last two of eight hex digits are alpha: 80 is 128 of 255.
  EXPECT_EQ(sprite->color, Color(1, 0, 0, 0x80 / 255.0f));
  EXPECT_TRUE(sprite->flipX);
  EXPECT_EQ(sprite->drawMode, SpriteRenderer::DrawMode::Sliced);
  EXPECT_EQ(sprite->size, Vector2(2, 1));
  ASSERT_TRUE(sprite->material);
  EXPECT_FLOAT_EQ(sprite->material->outlineWidth, 0.1f);
  EXPECT_EQ(sprite->sortingLayerName, "Hint");
  EXPECT_EQ(sprite->sortingOrder, 3);

  const auto* shape = find("Wall")->GetComponent<ShapeRenderer>();
  EXPECT_EQ(shape->shape, ShapeRenderer::Shape::RoundedBox);
  EXPECT_FLOAT_EQ(shape->cornerRadius, 0.2f);
  EXPECT_TRUE(shape->gradient);
  EXPECT_FLOAT_EQ(shape->gradientAngle, 45);

  const auto* line = find("Dash")->GetComponent<LineRenderer>();
  // The data gives one point two numbers and the other three; both forms count as positions.
  ASSERT_EQ(line->GetPositionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vector3(1, 1, 0));
  // The single "width" key sets both ends of the line, as "color" sets the end colour too.
  EXPECT_FLOAT_EQ(line->startWidth, 0.1f);
  EXPECT_FLOAT_EQ(line->endWidth, 0.1f);
  EXPECT_EQ(line->endColor, Color(1, 235 / 255.0f, 4 / 255.0f, 1));
  EXPECT_TRUE(line->roundCaps);
  EXPECT_FALSE(line->useWorldSpace);

  const auto* text = find("Label")->GetComponent<TextMesh>();
  EXPECT_EQ(text->GetText(), "Hi");
  EXPECT_EQ(text->anchor, TextAnchor::LowerLeft);
  EXPECT_TRUE(text->bold);
  EXPECT_FLOAT_EQ(text->wrapWidth, 4);

  // The two parses below are meant to fail, so the console stays quiet while they run.
  Log::SetConsoleOutput(false);
  EXPECT_FALSE(JsonPrefab::FromText(R"({"components": [{"type": "SpriteRenderer", "sprite": "Sprites/missing"}]})",
                                    "Bad.json", &error));
  // A missing resource already fails the parse, before anything is instantiated, and the message
  // names its path.
  EXPECT_NE(error.find("Sprites/missing"), std::string::npos) << error;
  // An unknown enum name is an error as well, with no fallback to a default shape.
  EXPECT_FALSE(
      JsonPrefab::FromText(R"({"components": [{"type": "ShapeRenderer", "shape": "Star"}]})", "Bad.json", &error));
  EXPECT_NE(error.find("Star"), std::string::npos) << error;
  // The switch is static and would otherwise stay off for the tests that run after this one.
  Log::SetConsoleOutput(true);
  // A failed assertion above returns before this point. What it leaves behind does no harm to the
  // next run, which accepts existing directories and overwrites the files.
  std::filesystem::remove_all(root);
}

}  // namespace
