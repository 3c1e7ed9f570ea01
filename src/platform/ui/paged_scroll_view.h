#pragma once
// A row of pages the width of the view, side by side, that the player swipes through: a drag
// moves the row, and the release snaps to the nearest page (or the next one, for a quick
// flick). GoToScreen moves there from code or data ("GoToScreen" with a page index), and
// `onPageChangeEnded` reports the page once the row comes to rest on it.
//
// The pages are the active children of `content`, which is a child of this object; the view
// lays both out every frame, so pages take the view's size.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/ui/event_handlers.h"

#include <vector>

namespace platform {

class RectTransform;

class PagedScrollView : public Component,
                        public IInitializePotentialDragHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  /// The row whose active children are the pages.
  Ref<RectTransform> content;
  /// The page shown at start.
  int startingScreen = 0;
  /// How fast the row settles: the remaining distance shrinks by e every 1/snapSpeed seconds.
  float snapSpeed = 12;
  /// A release moving faster than this (canvas units per second) turns at least one page.
  float fastSwipeVelocity = 1200;
  /// Raised with the page index each time the row comes to rest after a release or GoToScreen.
  Event<int> onPageChangeEnded;

  /// The page the row rests on or is heading to; while dragged, the nearest one.
  int GetCurrentPage() const;
  /// The active children of `content`.
  int GetPageCount() const;
  /// The width of one page: the view's width.
  float GetPageWidth() const;
  /// True while the row is dragged or settling.
  bool IsMoving() const { return dragging_ || settling_; }

  /// Moves to page `index` (clamped, with a warning, to the pages there are).
  void GoToScreen(int index);
  /// GoToScreen with the page after the current one (the last stays the last).
  void NextScreen();
  /// GoToScreen with the page before the current one (the first stays the first).
  void PreviousScreen();

  /// Drag handlers: the row follows the finger, and the release picks the page.
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;

  /// Lays the pages out and shows the starting page.
  void Start() override;
  /// Keeps the layout, follows a drag's speed and settles on the target page.
  void LateUpdate() override;

  /// Registers the fields, the page report and the callable GoToScreen, NextScreen, PreviousScreen.
  static void Reflect(TypeBuilder<PagedScrollView>& t);

 private:
  void Layout();
  float ContentX() const;
  void SetContentX(float x);
  bool PointerX(Vector2 screen, float& x) const;

  int current_ = 0;
  int target_ = 0;
  int dragStartPage_ = 0;
  bool settling_ = false;
  bool dragging_ = false;
  float pointerStartX_ = 0;
  float contentStartX_ = 0;
  // Where the row was at recent frames of a drag, to tell a flick from a slow pull.
  struct Sample {
    double time;
    float x;
  };
  std::vector<Sample> samples_;
  float ReleaseVelocity() const;
};

}  // namespace platform
