// What the render system hands to the device each frame: cameras in depth order, each
// clearing its rectangle and drawing the renderers its culling mask takes in sorting order,
// then its interface layers; the overlay layers last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Draws its label as a text run, so the frame reads as a list of labels.
class Marker : public Renderer {
 public:
  // Set by AddMarker after the component exists; Draw reads it when the frame is built.
  std::string label;
  void Draw(DrawList& list, const Camera&) const override { list.AddText(label, {}, {}); }
};

// A screen layer that is known to the render system for as long as the object lives, so a test
// declares its layers as locals and they leave again at the end of the test body.
class FakeLayer : public ScreenLayer {
 public:
  FakeLayer(std::string name, bool isOverlay, const Camera* view, int sortOrder)
      : label(std::move(name)), overlay(isOverlay), camera(view), order(sortOrder) {
    // By now every member has its value, `visible` included, so the getters give real answers from
    // the moment the layer is registered.
    Register(this);
  }
  ~FakeLayer() override { Unregister(this); }
  bool IsOverlay() const override { return overlay; }
  const Camera* GetRenderCamera() const override { return camera; }
  int GetSortingOrder() const override { return order; }
  bool IsLayerVisible() const override { return visible; }
  void DrawLayer(DrawList& list) override { list.AddText(label, {}, {}); }

  // Constructor values that the getters hand out unchanged; the camera is only pointed at, not
  // owned.
  std::string label;
  bool overlay;
  const Camera* camera;
  int order;
  // Not a constructor argument: a test clears it on a layer that is already registered.
  bool visible = true;
};

// Keeps the text commands in list order and skips the others, such as clip pushes and pops, so
// only drawing order shows in the result.
std::vector<std::string> Labels(const RenderSystem::Pass& pass) {
  std::vector<std::string> out;
  for (const DrawCommand& c : pass.list.Commands()) {
    if (c.kind == DrawCommand::Kind::Text) out.push_back(c.text);
  }
  return out;
}

class RenderSystemTest : public testing_support::EngineTest {
 protected:
  Camera* AddCamera(const char* name, float depth) {
    Camera* c = GameObject::Create(name)->AddComponent<Camera>();
    c->depth = depth;
    return c;
  }
  // Two kinds of layer meet here: `layer` names a sorting layer, within which `order` ranks the
  // marker, while `objectLayer` is the bit a camera's culling mask tests. The order of calls
  // matters too, because markers with equal keys draw in the order they were enabled.
  Marker* AddMarker(const char* label, const char* layer = "Default", int order = 0, int objectLayer = 0) {
    GameObject* go = GameObject::Create(label);
    go->SetLayer(objectLayer);
    auto* m = go->AddComponent<Marker>();
    m->label = label;
    m->sortingLayerName = layer;
    m->sortingOrder = order;
    return m;
  }
  RenderSystem& system() { return engine().GetSystem<RenderSystem>(); }
};

// Hint is added after Default, so its marker comes last even with order -100. Within Default, -1
// puts c first, and b and d tie at 5, which leaves b ahead because it was enabled first.
TEST_F(RenderSystemTest, RenderersSortBySortingLayerThenOrderThenEnableOrder) {
  // Needed before the frame is built: an undefined layer counts as Default, where order -100 would
  // put "hint" in front of everything.
  engine().GetProjectSettings().AddSortingLayer("Hint");
  AddCamera("Camera", 0);
  AddMarker("hint", "Hint", -100);
  Marker* b = AddMarker("b", "Default", 5);
  AddMarker("c", "Default", -1);
  AddMarker("d", "Default", 5);
  EXPECT_EQ(Labels(system().BuildFrame()[0]), (std::vector<std::string>{"c", "b", "d", "hint"}));

  // Enabling again puts a renderer after its equals.
  b->SetEnabled(false);
  b->SetEnabled(true);
  EXPECT_EQ(Labels(system().BuildFrame()[0]), (std::vector<std::string>{"c", "d", "b", "hint"}));
}

// "lost" keeps its own order inside Default: 1 puts it after "plain" at 0, although it was created
// first.
TEST_F(RenderSystemTest, AnUnknownSortingLayerDrawsAsDefaultWithOneWarning) {
  AddCamera("Camera", 0);
  LogCapture log;
  AddMarker("lost", "Nowhere", 1);
  AddMarker("plain", "Default", 0);
  // The first of two builds, its result unused: a warning given per frame would be counted twice
  // below.
  system().BuildFrame();
  EXPECT_EQ(Labels(system().BuildFrame()[0]), (std::vector<std::string>{"plain", "lost"}));
  EXPECT_EQ(log.Count("sorting layer 'Nowhere' is not defined"), 1);
}

// The cameras are created against their depth order, 2 before -1, and their masks are complements,
// so each marker can appear in just one of the two passes.
TEST_F(RenderSystemTest, CamerasDrawInDepthOrderWhatTheirCullingMaskTakes) {
  Camera* front = AddCamera("Front", 2);
  // Bit 5 matches the object layer 5 given to the "ui" marker; "world" stays on layer 0, whose bit
  // only the other mask has.
  front->cullingMask = 1u << 5;
  front->clearFlags = Camera::ClearFlags::Nothing;
  Camera* back = AddCamera("Back", -1);
  back->cullingMask = ~(1u << 5);
  back->backgroundColor = Color::Red();
  AddMarker("world");
  AddMarker("ui", "Default", 0, 5);
  // Depth 0 would place this camera between the other two; being disabled, it gets no pass.
  AddCamera("Off", 0)->SetEnabled(false);

  const auto& passes = system().BuildFrame();
  ASSERT_EQ(passes.size(), 3u);  // two cameras and the overlay
  EXPECT_EQ(passes[0].camera, back);
  EXPECT_TRUE(passes[0].clears);
  EXPECT_EQ(passes[0].clearColor, Color::Red());
  EXPECT_EQ(passes[0].area, Rect(0, 0, 1080, 1920));
  EXPECT_EQ(Labels(passes[0]), std::vector<std::string>{"world"});
  EXPECT_EQ(passes[1].camera, front);
  EXPECT_FALSE(passes[1].clears);
  EXPECT_EQ(Labels(passes[1]), std::vector<std::string>{"ui"});
  // A null camera marks the overlay pass, which is present even with no layer to fill it.
  EXPECT_EQ(passes[2].camera, nullptr);
  EXPECT_TRUE(passes[2].list.Commands().empty());
}

// Camera layers sort among themselves after the renderers, -50 before 50. The overlay pass sorts
// -3, 0, 10.
TEST_F(RenderSystemTest, InterfaceLayersFollowTheirCameraAndOverlaysComeLast) {
  Camera* main = AddCamera("Main", 0);
  Camera* off = AddCamera("Off", 1);
  off->SetEnabled(false);
  AddMarker("world");
  FakeLayer top("top overlay", true, nullptr, 10);
  FakeLayer bottom("bottom overlay", true, nullptr, -3);
  // Not an overlay, yet without a camera it joins the overlay pass, at its order 0.
  FakeLayer uncamera("camera-less", false, nullptr, 0);
  FakeLayer withCamera("camera canvas", false, main, 50);
  FakeLayer earlier("earlier camera canvas", false, main, -50);
  // It does name a camera, so it does not fall back to the overlay pass as the camera-less one
  // does; with that camera off it is drawn nowhere.
  FakeLayer orphan("canvas of a disabled camera", false, off, 0);
  FakeLayer hidden("hidden", true, nullptr, 0);
  hidden.visible = false;

  const auto& passes = system().BuildFrame();
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(Labels(passes[0]), (std::vector<std::string>{"world", "earlier camera canvas", "camera canvas"}));
  EXPECT_EQ(Labels(passes[1]), (std::vector<std::string>{"bottom overlay", "camera-less", "top overlay"}));
}

// The viewport is given in fractions of the screen: half of 1080 gives a width of 540, at the full
// height of 1920.
TEST_F(RenderSystemTest, APartialViewportIsClippedToItsRectangle) {
  Camera* c = AddCamera("Left", 0);
  c->viewport = {0, 0, 0.5f, 1};
  AddMarker("a");
  const auto& cmds = system().BuildFrame()[0].list.Commands();
  // Clip push, the marker's text, clip pop.
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds.front().kind, DrawCommand::Kind::PushClip);
  EXPECT_EQ(cmds.front().rect, Rect(0, 0, 540, 1920));
  EXPECT_EQ(cmds.back().kind, DrawCommand::Kind::PopClip);
}

// Records the calls a device receives.
class CallRecorder : public RenderDevice {
 public:
  // Differs from the 1080 x 1920 the other tests see, so a change of screen size can be told
  // apart.
  int GetWidth() const override { return 300; }
  int GetHeight() const override { return 500; }
  void BeginFrame() override { calls.push_back("begin"); }
  void Clear(const Rect& area, Color) override {
    calls.push_back("clear " + std::to_string(static_cast<int>(area.width)) + "x" +
                    std::to_string(static_cast<int>(area.height)));
  }
  void Draw(const DrawList& list, Vector2) override {
    calls.push_back("draw " + std::to_string(list.Commands().size()));
  }
  void EndFrame() override { calls.push_back("end"); }
  bool ReadPixels(PixelImage&) override { return false; }
  std::vector<std::string> calls;
};

TEST_F(RenderSystemTest, EachFrameGoesToTheDeviceAndTheScreenFollowsItsSize) {
  CallRecorder device;
  AddCamera("Camera", 0);
  AddMarker("a");
  // The recorder exists but has not been handed to the system yet.
  engine().StepFrames(1);
  EXPECT_TRUE(device.calls.empty());  // no device, nothing drawn

  system().SetDevice(&device);
  engine().StepFrames(1);
  // One clear for the camera, then a draw for each pass: one command for the marker, none for the
  // empty overlay pass, which is sent all the same and without a clear.
  EXPECT_EQ(device.calls, (std::vector<std::string>{"begin", "clear 300x500", "draw 1", "draw 0", "end"}));
  EXPECT_EQ(Screen::GetWidth(), 300);
  EXPECT_EQ(Screen::GetHeight(), 500);
}

}  // namespace
