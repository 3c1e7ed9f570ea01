// What graphics hand to the draw list: images (simple, aspect-kept, sliced, filled), raw
// images, texts with best fit, alpha through canvas groups, masks and hierarchy order.
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "ui_test_support.h"

using namespace platform;
using ui_test::UiTest;

namespace {

// Sets up small UI trees, turns them into a DrawList with Draw and checks the commands in it, so
// no rendered pixels are compared. MakeSprite supplies sprites that have just a size and borders,
// which is what the image layout is tested against. Each Draw reads the tree as it stands, so a
// test can change one field and draw again to see its effect. TextTest builds on the same fixture
// and swaps in a fixed-width text measure, which makes text sizes computable by hand.
std::shared_ptr<Sprite> MakeSprite(int width, int height, Vector4 border = Vector4(0)) {
  auto s = std::make_shared<Sprite>();
  s->width = width;
  s->height = height;
  s->border = border;
  return s;
}

class GraphicsTest : public UiTest {
 protected:
  GraphicsTest() : canvas(MakeCanvas()) {}
  // Vertices run from the lower-left corner around by the lower right, so 0 and 2 are opposite
  // corners and fix the rectangle. A failed ASSERT leaves only this helper, not the test that
  // called it.
  static void ExpectCorners(const DrawCommand& c, Rect r) {
    ASSERT_EQ(c.vertices.size(), 4u);
    EXPECT_EQ(c.vertices[0].position, Vector2(r.xMin(), r.yMin()));
    EXPECT_EQ(c.vertices[2].position, Vector2(r.xMax(), r.yMax()));
  }
  Canvas* canvas;
};

TEST_F(GraphicsTest, SimpleImageIsOneQuadOverItsRectangle) {
  Image* image = MakeImage("Image", canvas->GetTransform(), {100, 200, 300, 150});
  image->sprite = MakeSprite(64, 64);
  image->color = Color(1, 0.5f, 0.25f, 0.8f);
  // The list is kept in a local because the command below is a reference into it.
  const DrawList list = Draw(*canvas);
  ASSERT_EQ(list.Commands().size(), 1u);
  const DrawCommand& c = list.Commands()[0];
  EXPECT_EQ(c.kind, DrawCommand::Kind::Triangles);
  EXPECT_EQ(c.sprite, image->sprite);
  ExpectCorners(c, {100, 200, 300, 150});
  EXPECT_EQ(c.vertices[0].color, Color(1, 0.5f, 0.25f, 0.8f));
  // The bottom-left corner takes the sprite's bottom-left (v runs down from the top).
  EXPECT_EQ(c.vertices[0].uv, Vector2(0, 1));
  EXPECT_EQ(c.vertices[2].uv, Vector2(1, 0));
}

TEST_F(GraphicsTest, PreservedAspectShrinksAboutThePivot) {
  Image* image = MakeImage("Image", canvas->GetTransform(), {0, 0, 100, 100});
  // At 2:1 in a 100 x 100 rectangle the full width fits and the height drops to 50.
  image->sprite = MakeSprite(200, 100);
  image->preserveAspect = true;
  ExpectCorners(Draw(*canvas).Commands()[0], {0, 0, 100, 50});  // the pivot is the lower-left corner
  image->GetRectTransform()->SetPivot({0.5f, 0.5f});
  // The anchored position places the pivot, so moving the pivot to the middle needs (50, 50) to
  // keep the rectangle at 0 to 100. The spare 50 of height is then split into 25 below and 25
  // above.
  image->GetRectTransform()->SetAnchoredPosition({50, 50});
  ExpectCorners(Draw(*canvas).Commands()[0], {0, 25, 100, 50});

  image->sprite = MakeSprite(50, 100);
  // A 1:2 sprite keeps the full height and is 50 wide. With the pivot on the right edge all the
  // spare width goes to the left, so the image starts at x 50.
  image->GetRectTransform()->SetPivot({1, 0.5f});
  image->GetRectTransform()->SetAnchoredPosition({100, 50});
  ExpectCorners(Draw(*canvas).Commands()[0], {50, 0, 50, 100});
  image->preserveAspect = false;
  ExpectCorners(Draw(*canvas).Commands()[0], {0, 0, 100, 100});
}

TEST_F(GraphicsTest, SlicedImageKeepsItsBordersAndCanLeaveTheMiddleOut) {
  Image* image = MakeImage("Image", canvas->GetTransform(), {0, 0, 300, 200});
  image->sprite = MakeSprite(100, 80, {10, 20, 30, 40});  // left, bottom, right, top
  image->type = Image::Type::Sliced;
  DrawList list = Draw(*canvas);
  ASSERT_EQ(list.Commands().size(), 1u);
  const DrawCommand& c = list.Commands()[0];
  ASSERT_EQ(c.vertices.size(), 16u);
  // Nine cells of two triangles each take 9 x 6 = 54 indices, over a shared grid of 4 x 4
  // vertices.
  EXPECT_EQ(c.indices.size(), 54u);
  // Vertex (column, row) is at row * 4 + column, rows from the bottom.
  const float xs[4] = {0, 10, 270, 300};
  // Borders keep their sprite pixels while the middle stretches: the right column starts at 300 -
  // 30 = 270 and the top row at 200 - 40 = 160.
  const float ys[4] = {0, 20, 160, 200};
  // Index i walks along the bottom row, and i * 4 walks up the left column.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(c.vertices[i].position.x, xs[i]);
    EXPECT_EQ(c.vertices[i * 4].position.y, ys[i]);
  }
  EXPECT_FLOAT_EQ(c.vertices[1].uv.x, 0.1f);
  // The right border is 30 of 100 pixels, so it begins at u = 0.7, however wide the image is
  // drawn.
  EXPECT_FLOAT_EQ(c.vertices[2].uv.x, 0.7f);
  EXPECT_FLOAT_EQ(c.vertices[4].uv.y, 0.75f);  // 20 of 80 pixels up from the bottom
  EXPECT_FLOAT_EQ(c.vertices[8].uv.y, 0.5f);   // 40 of 80 pixels down from the top
  // This is the sprite's own size, not the 300 x 200 it is drawn at.
  EXPECT_EQ(c.rasterSize, Vector2(100, 80));

  image->fillCenter = false;
  // Leaving the middle out drops one cell, 54 - 6 = 48.
  EXPECT_EQ(Draw(*canvas).Commands()[0].indices.size(), 48u);

  // Borders wider than the rectangle shrink together so the corners meet.
  image->GetRectTransform()->SetSizeDelta({20, 200});
  // Copied, because the list it comes from is a temporary that ends with this statement.
  const DrawCommand narrow = Draw(*canvas).Commands()[0];
  // The side borders need 10 + 30 = 40 but the image is 20 wide, so both are halved to 5 and 15.
  // The left one ends at 5 and the right one starts at 20 - 15 = 5.
  EXPECT_FLOAT_EQ(narrow.vertices[1].position.x, 5);
  EXPECT_FLOAT_EQ(narrow.vertices[2].position.x, 5);
}

struct FillCase {
  const char* name;
  Image::FillMethod method;
  int origin;
  Rect drawn;
  // The smallest and largest texture coordinates of the drawn part. As v runs down from the top,
  // the bottom quarter of the sprite is v 0.75 to 1.
  Vector2 uvMin, uvMax;
};

TEST_F(GraphicsTest, FilledImageShowsItsShareFromTheOrigin) {
  // A quarter of 200 x 100 is 50 wide or 25 high. Origin 0 means left or bottom and 1 means right
  // or top. The texture is cut along with the quad, not squeezed into it.
  const FillCase cases[] = {
      {"from the left", Image::FillMethod::Horizontal, 0, {0, 0, 50, 100}, {0, 0}, {0.25f, 1}},
      {"from the right", Image::FillMethod::Horizontal, 1, {150, 0, 50, 100}, {0.75f, 0}, {1, 1}},
      {"from the bottom", Image::FillMethod::Vertical, 0, {0, 0, 200, 25}, {0, 0.75f}, {1, 1}},
      {"from the top", Image::FillMethod::Vertical, 1, {0, 75, 200, 25}, {0, 0}, {1, 0.25f}},
  };
  Image* image = MakeImage("Image", canvas->GetTransform(), {0, 0, 200, 100});
  image->type = Image::Type::Filled;
  image->fillAmount = 0.25f;
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    const DrawCommand cmd = Draw(*canvas).Commands().at(0);
    ExpectCorners(cmd, c.drawn);
    // Corner 3 is the top-left, with the smallest u and v.
    EXPECT_EQ(cmd.vertices[3].uv, c.uvMin);
    EXPECT_EQ(cmd.vertices[1].uv, c.uvMax);
  }
  image->fillAmount = 0;
  // An empty fill gives no command at all, not a quad without area.
  EXPECT_TRUE(Draw(*canvas).Commands().empty());
}

TEST_F(GraphicsTest, RawImageShowsItsUvRectangleWithYUp) {
  RectTransform* rect = MakeRect("Raw", canvas->GetTransform(), {0, 0, 64, 64});
  auto* raw = rect->GetGameObject()->AddComponent<RawImage>();
  auto pixels = std::make_shared<PixelImage>();
  pixels->width = pixels->height = 2;
  // 2 x 2 pixels at four bytes each.
  pixels->rgba.assign(16, 255);
  raw->texture = Sprite::FromPixels(pixels);
  // The rectangle covers y 0.5 to 0.75 from the bottom, which is v 0.25 to 0.5 from the top. It is
  // not centred, so a missing flip would change the result.
  raw->uvRect = {0.25f, 0.5f, 0.5f, 0.25f};
  const DrawCommand c = Draw(*canvas).Commands().at(0);
  EXPECT_EQ(c.sprite, raw->texture);
  EXPECT_EQ(c.vertices[3].uv, Vector2(0.25f, 0.25f));  // top-left: u 0.25, v 1 - 0.75
  EXPECT_EQ(c.vertices[1].uv, Vector2(0.75f, 0.5f));   // bottom-right: u 0.75, v 1 - 0.5
}

TEST_F(GraphicsTest, CanvasGroupsMultiplyAlphaDownTheTree) {
  RectTransform* outer = MakeRect("Outer", canvas->GetTransform(), {0, 0, 100, 100});
  RectTransform* inner = MakeRect("Inner", outer, {0, 0, 100, 100});
  Image* image = MakeImage("Image", inner, {0, 0, 10, 10});
  image->color.a = 0.8f;
  auto* outerGroup = outer->GetGameObject()->AddComponent<CanvasGroup>();
  auto* innerGroup = inner->GetGameObject()->AddComponent<CanvasGroup>();
  outerGroup->alpha = 0.5f;
  innerGroup->alpha = 0.5f;
  // 0.8 from the image times 0.5 from each group is 0.2.
  EXPECT_FLOAT_EQ(Draw(*canvas).Commands().at(0).vertices[0].color.a, 0.2f);
  innerGroup->ignoreParentGroups = true;
  // The outer group no longer counts, which leaves 0.8 x 0.5 = 0.4.
  EXPECT_FLOAT_EQ(Draw(*canvas).Commands().at(0).vertices[0].color.a, 0.4f);
  innerGroup->ignoreParentGroups = false;
  outerGroup->alpha = 0;
  // With a total alpha of 0 the image is left out of the list, not drawn transparent.
  EXPECT_TRUE(Draw(*canvas).Commands().empty());
  // Groups above the canvas apply too.
  outerGroup->alpha = 1;
  GameObject* holder = GameObject::CreateWith<RectTransform>("Holder");
  holder->AddComponent<CanvasGroup>()->alpha = 0.5f;
  canvas->GetTransform()->SetParent(holder->GetTransform());
  // The outer group is now 1, so the product is 0.8 x 0.5 for the inner group x 0.5 for the
  // holder.
  EXPECT_FLOAT_EQ(Draw(*canvas).Commands().at(0).vertices[0].color.a, 0.2f);
}

TEST_F(GraphicsTest, DrawsInHierarchyOrderAndSkipsWhatIsOff) {
  // Each image is told apart by its red channel.
  Image* a = MakeImage("A", canvas->GetTransform(), {0, 0, 10, 10});
  Image* b = MakeImage("B", canvas->GetTransform(), {20, 0, 10, 10});
  Image* child = MakeImage("AChild", a->GetTransform(), {0, 20, 10, 10});
  a->color.r = 0.1f;
  b->color.r = 0.2f;
  child->color.r = 0.3f;
  auto order = [this]() {
    std::vector<int> reds;
    const DrawList list = Draw(*canvas);
    // Adding 0.5 rounds to the nearest whole number. A plain cast could turn a red of 0.3 into 2
    // if the product fell just under 3.
    for (const DrawCommand& c : list.Commands()) reds.push_back(static_cast<int>(c.vertices[0].color.r * 10 + 0.5f));
    return reds;
  };
  EXPECT_EQ(order(), (std::vector<int>{1, 3, 2}));  // A, A's child, then B
  a->GetTransform()->SetAsLastSibling();
  // A takes its child along when it moves behind B in the sibling order.
  EXPECT_EQ(order(), (std::vector<int>{2, 1, 3}));

  child->SetEnabled(false);
  // Disabling the child's image removes only that graphic, and its parent A is still drawn.
  EXPECT_EQ(order(), (std::vector<int>{2, 1}));
  a->GetGameObject()->SetActive(false);
  EXPECT_EQ(order(), (std::vector<int>{2}));
  canvas->SetEnabled(false);
  EXPECT_TRUE(order().empty());
}

TEST_F(GraphicsTest, MaskClipsItsChildrenAndCullsThoseOutside) {
  Image* frame = MakeImage("Frame", canvas->GetTransform(), {100, 100, 200, 200});
  auto* mask = frame->GetGameObject()->AddComponent<Mask>();
  MakeImage("Inside", frame->GetTransform(), {10, 10, 50, 50});
  MakeImage("Across", frame->GetTransform(), {180, 10, 50, 50});
  // Children are placed from the frame's lower-left corner at (100, 100). Across therefore covers
  // x 280 to 330 and crosses the mask's edge at 300, while Outside starts at 400 and is dropped.
  MakeImage("Outside", frame->GetTransform(), {300, 10, 50, 50});
  MakeImage("Sibling", canvas->GetTransform(), {0, 0, 10, 10});
  DrawList list = Draw(*canvas);
  std::vector<DrawCommand::Kind> kinds;
  for (const DrawCommand& c : list.Commands()) kinds.push_back(c.kind);
  using K = DrawCommand::Kind;
  // The frame's own image comes before PushClip. The two children that touch the mask follow, and
  // PopClip comes before Sibling, so the clip does not reach it.
  EXPECT_EQ(kinds, (std::vector<K>{K::Triangles, K::PushClip, K::Triangles, K::Triangles, K::PopClip, K::Triangles}));
  EXPECT_EQ(list.Commands()[1].rect, Rect(100, 100, 200, 200));

  mask->showMaskGraphic = false;
  list = Draw(*canvas);
  EXPECT_EQ(list.Commands()[0].kind, K::PushClip);
  // Only the frame's picture is gone, 6 - 1 = 5 commands; the clip still surrounds the children.
  EXPECT_EQ(list.Commands().size(), 5u);
}

TEST_F(GraphicsTest, ElementsOffTheScreenAreNotDrawn) {
  MakeImage("OffRight", canvas->GetTransform(), {1100, 0, 50, 50});
  MakeImage("OffBelow", canvas->GetTransform(), {0, -80, 50, 50});
  MakeImage("Edge", canvas->GetTransform(), {1060, 0, 50, 50});
  // Edge covers x 1060 to 1110 and is partly on the screen, so it is the one drawn. OffBelow ends
  // at y -30.
  EXPECT_EQ(Draw(*canvas).Commands().size(), 1u);
}

class TextTest : public GraphicsTest {
 protected:
  // The measure function is global, so the destructor has to clear it again, or it would stay in
  // place for tests that run later.
  TextTest() { TextMeasure::SetFunction(&ui_test::FixedWidthMeasure); }
  ~TextTest() override { TextMeasure::SetFunction(nullptr); }
  Text* MakeText(Rect r, const std::string& s) {
    auto* t = MakeRect("Label", canvas->GetTransform(), r)->GetGameObject()->AddComponent<Text>();
    t->SetText(s);
    return t;
  }
};

TEST_F(TextTest, TextRunGoesToTheDeviceInScreenPixels) {
  Screen::SetSize(2160, 3840);
  canvas->GetGameObject()->AddComponent<CanvasScaler>();
  // The scaler is given a frame to take effect before anything is drawn.
  Frame();
  Text* text = MakeText({10, 20, 300, 60}, "Level 3");
  text->fontSize = 30;
  text->alignment = TextAnchor::MiddleCenter;
  text->bold = true;
  text->outlineWidth = 2;
  const DrawList list = Draw(*canvas);
  ASSERT_EQ(list.Commands().size(), 1u);
  const DrawCommand& c = list.Commands()[0];
  EXPECT_EQ(c.kind, DrawCommand::Kind::Text);
  EXPECT_EQ(c.text, "Level 3");
  // At this screen size the canvas scale is 2, so the rectangle doubles from (10, 20, 300, 60).
  // The font size goes from 30 to 60 and the outline from 2 to 4 in the same way.
  EXPECT_EQ(c.rect, Rect(20, 40, 600, 120));
  EXPECT_FLOAT_EQ(c.style.size, 60);
  EXPECT_FLOAT_EQ(c.style.outline, 4);
  EXPECT_EQ(c.style.alignment, TextAnchor::MiddleCenter);
  EXPECT_TRUE(c.style.bold);
  text->SetText("");
  // Empty text sends no command.
  EXPECT_TRUE(Draw(*canvas).Commands().empty());
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
  // Ten glyphs are 5 em wide and one line is 1.2 em high.
  Text* text = MakeText({0, 0, 100, 30}, "ABCDEFGHIJ");
  // Without wrapping all ten glyphs must fit on one line. Width allows 100 / 5 = 20 and height 30
  // / 1.2 = 25, and the smaller one wins.
  text->wrap = false;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 10;
  text->resizeTextMaxSize = 40;
  EXPECT_EQ(text->GetFontSizeUsed(), 20);  // width-bound: 5 em <= 100
  // Four glyphs are 2 em wide, so the width would now allow 50 and the height of 30 becomes the
  // limit.
  text->SetText("ABCD");
  EXPECT_EQ(text->GetFontSizeUsed(), 25);  // height-bound: 1.2 em <= 30
  text->GetRectTransform()->SetSizeDelta({1000, 1000});
  EXPECT_EQ(text->GetFontSizeUsed(), 40);  // capped at the maximum
  text->GetRectTransform()->SetSizeDelta({10, 5});
  // Even size 10 needs 20 x 12 and the rectangle is 10 x 5, so the minimum is used and the text
  // overflows.
  EXPECT_EQ(text->GetFontSizeUsed(), 10);  // nothing fits: the minimum
  text->resizeTextForBestFit = false;
  EXPECT_EQ(text->GetFontSizeUsed(), text->fontSize);

  // Wrapped text may take more lines instead: 20 glyphs at 20 are 200 wide, two 100-wide lines.
  text->resizeTextForBestFit = true;
  text->wrap = true;
  // Two lines at size 20 are 2 x 24 = 48 high, an exact fit. At 21 a glyph is 10.5 wide, only nine
  // fit on a line, and the third line no longer fits.
  text->GetRectTransform()->SetSizeDelta({100, 48});
  text->SetText("ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(text->GetFontSizeUsed(), 20);
}

TEST_F(TextTest, BoundsFollowTheAlignment) {
  Text* text = MakeText({0, 0, 200, 100}, "ABCD");  // 80 x 48 at size 40
  text->fontSize = 40;
  const struct {
    TextAnchor anchor;
    // The lower-left corner of the bounds, with y up. Upper alignments give 100 - 48 = 52, the
    // middle gives (200 - 80) / 2 = 60 and (100 - 48) / 2 = 26, and right alignments give 200 - 80
    // = 120.
    Vector2 corner;
  } cases[] = {{TextAnchor::UpperLeft, {0, 52}},
               {TextAnchor::MiddleCenter, {60, 26}},
               {TextAnchor::LowerRight, {120, 0}},
               {TextAnchor::UpperRight, {120, 52}}};
  for (const auto& c : cases) {
    text->alignment = c.anchor;
    const Rect b = text->GetTextBounds();
    EXPECT_EQ(Vector2(b.x, b.y), c.corner) << static_cast<int>(c.anchor);
    EXPECT_EQ(b.size(), Vector2(80, 48));
  }
}

}  // namespace
