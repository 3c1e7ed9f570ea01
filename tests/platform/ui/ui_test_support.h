#pragma once
// A fresh engine with the interface components registered, an overlay canvas sized to the
// 1080x1920 screen (so canvas units are screen pixels), and helpers to place elements by pixel
// rectangles and to drive the pointer through the frame loop.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"
#include "support/test_support.h"

namespace ui_test {

class UiTest : public testing_support::EngineTest {
 protected:
  UiTest() { platform::RegisterUiComponents(engine().GetRegistry()); }

  /// An overlay canvas as a scene root.
  platform::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    platform::GameObject* go = platform::GameObject::CreateWith<platform::RectTransform>(name);
    auto* canvas = go->AddComponent<platform::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->UpdateCanvasLayout();
    return canvas;
  }

  /// An element whose rectangle is `r` measured from the parent's lower-left corner.
  static platform::RectTransform* MakeRect(const std::string& name, platform::Transform* parent, platform::Rect r) {
    platform::GameObject* go = platform::GameObject::CreateWith<platform::RectTransform>(name, parent);
    auto* rect = static_cast<platform::RectTransform*>(go->GetTransform());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({r.width, r.height});
    rect->SetAnchoredPosition({r.x, r.y});
    return rect;
  }

  static platform::Image* MakeImage(const std::string& name, platform::Transform* parent, platform::Rect r) {
    return MakeRect(name, parent, r)->GetGameObject()->AddComponent<platform::Image>();
  }

  void Frame() { engine().Step(1.0f / 60); }
  void Press(platform::Vector2 p) {
    engine().QueueInput(platform::InputEvent::PointerDown(p));
    Frame();
  }
  void Move(platform::Vector2 p) {
    engine().QueueInput(platform::InputEvent::PointerMove(p));
    Frame();
  }
  void Release(platform::Vector2 p) {
    engine().QueueInput(platform::InputEvent::PointerUp(p));
    Frame();
  }
  void Tap(platform::Vector2 p) {
    Press(p);
    Release(p);
  }
  /// Presses at `from`, moves to `to` in `steps` frames and releases there.
  void Drag(platform::Vector2 from, platform::Vector2 to, int steps = 5, bool release = true) {
    Press(from);
    for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    if (release) Release(to);
  }

  /// What one layer draws now.
  static platform::DrawList Draw(platform::Canvas& canvas) {
    platform::DrawList list;
    canvas.DrawLayer(list);
    return list;
  }
};

/// Records the pointer events it receives as "name:Event" into a shared journal.
class PointerLog : public platform::Component,
                   public platform::IPointerDownHandler,
                   public platform::IPointerUpHandler,
                   public platform::IPointerClickHandler,
                   public platform::IBeginDragHandler,
                   public platform::IDragHandler,
                   public platform::IEndDragHandler,
                   public platform::IPointerEnterHandler,
                   public platform::IPointerExitHandler {
 public:
  std::vector<std::string>* journal = nullptr;
  bool logEnterExit = false;

  void OnPointerDown(platform::PointerEventData&) override { Note("Down"); }
  void OnPointerUp(platform::PointerEventData&) override { Note("Up"); }
  void OnPointerClick(platform::PointerEventData&) override { Note("Click"); }
  void OnBeginDrag(platform::PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(platform::PointerEventData&) override { Note("Drag"); }
  void OnEndDrag(platform::PointerEventData&) override { Note("EndDrag"); }
  void OnPointerEnter(platform::PointerEventData&) override {
    if (logEnterExit) Note("Enter");
  }
  void OnPointerExit(platform::PointerEventData&) override {
    if (logEnterExit) Note("Exit");
  }

 private:
  void Note(const char* what) {
    if (journal) journal->push_back(GetGameObject()->GetName() + ":" + what);
  }
};

/// Approximates text as fixed-width glyphs 0.5 em wide and lines 1.2 em high.
inline platform::Vector2 FixedWidthMeasure(const std::string& text, const platform::TextStyle& style, float wrapWidth) {
  const float width = static_cast<float>(text.size()) * style.size * 0.5f;
  int lines = 1;
  float w = width;
  if (wrapWidth > 0 && width > wrapWidth) {
    lines = static_cast<int>(std::ceil(width / wrapWidth));
    w = wrapWidth;
  }
  return {w, static_cast<float>(lines) * style.size * 1.2f * style.lineSpacing};
}

}  // namespace ui_test
