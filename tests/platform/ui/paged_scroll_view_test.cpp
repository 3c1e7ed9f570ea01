// The paged view: pages laid side by side at the view's width, a release snapping to the
// nearest page or, for a flick, the next one, GoToScreen, the starting page and the
// page-change-ended report.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/mask.h"
#include "platform/ui/paged_scroll_view.h"
#include "ui_test_support.h"

using namespace platform;
using ui_test::UiTest;

namespace {

class PagedScrollViewTest : public UiTest {
 protected:
  // A 400 x 300 view at the screen's corner with three pages.
  PagedScrollViewTest() {
    Canvas* canvas = MakeCanvas();
    Image* view = MakeImage("Tabs", canvas->GetTransform(), {0, 0, 400, 300});
    view->GetGameObject()->AddComponent<Mask>();
    content = MakeRect("Content", view->GetTransform(), {0, 0, 10, 10});
    for (int i = 0; i < 3; ++i) pages.push_back(MakeImage("Page" + std::to_string(i), content, {0, 0, 50, 50}));
    paged = view->GetGameObject()->AddComponent<PagedScrollView>();
    paged->content = content;
    paged->onPageChangeEnded.Add([this](int page) { ended.push_back(page); });
  }
  float X() const { return content->GetAnchoredPosition().x; }
  // A slow drag: `dx` pixels over `frames` frames, well under the flick speed.
  void SlowDrag(float dx, int frames = 40) { Drag({200, 150}, {200 + dx, 150}, frames); }
  void Settle() { engine().StepSeconds(1.5f); }

  RectTransform* content;
  std::vector<Image*> pages;
  PagedScrollView* paged;
  std::vector<int> ended;
};

TEST_F(PagedScrollViewTest, PagesSitSideBySideAtTheViewWidth) {
  Frame();
  EXPECT_EQ(paged->GetPageCount(), 3);
  EXPECT_FLOAT_EQ(paged->GetPageWidth(), 400);
  for (int i = 0; i < 3; ++i) {
    RectTransform* r = pages[static_cast<size_t>(i)]->GetRectTransform();
    EXPECT_EQ(r->GetSize(), Vector2(400, 300));
    EXPECT_EQ(r->GetWorldRect(), Rect(400.0f * static_cast<float>(i), 0, 400, 300));
  }
  EXPECT_EQ(content->GetSize(), Vector2(1200, 300));
  EXPECT_EQ(paged->GetCurrentPage(), 0);
  // A hidden page takes no place in the row.
  pages[1]->GetGameObject()->SetActive(false);
  Frame();
  EXPECT_EQ(paged->GetPageCount(), 2);
  EXPECT_EQ(pages[2]->GetRectTransform()->GetWorldRect().x, 400);
}

TEST_F(PagedScrollViewTest, StartsOnTheStartingPage) {
  paged->startingScreen = 2;
  Frame();
  EXPECT_EQ(paged->GetCurrentPage(), 2);
  EXPECT_FLOAT_EQ(X(), -800);
  EXPECT_TRUE(ended.empty());
}

TEST_F(PagedScrollViewTest, ReleaseSnapsToTheNearestPage) {
  Frame();
  SlowDrag(-150);  // less than half a page
  Settle();
  EXPECT_EQ(paged->GetCurrentPage(), 0);
  EXPECT_FLOAT_EQ(X(), 0);
  EXPECT_EQ(ended, (std::vector<int>{0}));

  SlowDrag(-250);  // more than half
  Settle();
  EXPECT_EQ(paged->GetCurrentPage(), 1);
  EXPECT_FLOAT_EQ(X(), -400);
  EXPECT_EQ(ended, (std::vector<int>{0, 1}));

  SlowDrag(-700, 80);  // past the next page and most of the way to the last
  Settle();
  EXPECT_EQ(paged->GetCurrentPage(), 2);
  SlowDrag(-300);  // beyond the last page: it gives, and comes back
  Settle();
  EXPECT_EQ(paged->GetCurrentPage(), 2);
  EXPECT_FLOAT_EQ(X(), -800);
  EXPECT_FALSE(paged->IsMoving());
}

TEST_F(PagedScrollViewTest, PullingPastTheFirstPageGivesLessThanTheFinger) {
  Frame();
  Drag({100, 150}, {300, 150}, 20, false);
  EXPECT_GT(X(), 0);
  EXPECT_LT(X(), 200 - 20);  // the drag began after the 10-pixel threshold
  Release({300, 150});
  Settle();
  EXPECT_FLOAT_EQ(X(), 0);
}

TEST_F(PagedScrollViewTest, AQuickFlickTurnsOnePage) {
  Frame();
  Drag({300, 150}, {200, 150}, 2);  // 100 pixels in two frames
  Settle();
  EXPECT_EQ(paged->GetCurrentPage(), 1);
  Drag({100, 150}, {200, 150}, 2);
  Settle();
  EXPECT_EQ(paged->GetCurrentPage(), 0);
  EXPECT_EQ(ended, (std::vector<int>{1, 0}));
}

TEST_F(PagedScrollViewTest, GoToScreenMovesThereAndReportsOnArrival) {
  Frame();
  paged->GoToScreen(2);
  EXPECT_EQ(paged->GetCurrentPage(), 2);  // heading there
  EXPECT_TRUE(paged->IsMoving());
  Frame();
  EXPECT_TRUE(ended.empty());
  EXPECT_LT(X(), 0);
  EXPECT_GT(X(), -800);
  Settle();
  EXPECT_FLOAT_EQ(X(), -800);
  EXPECT_EQ(ended, (std::vector<int>{2}));

  // Asked for the page it is on, it reports that page again.
  paged->GoToScreen(2);
  Frame();
  EXPECT_EQ(ended, (std::vector<int>{2, 2}));

  LogCapture log;
  paged->GoToScreen(7);
  EXPECT_TRUE(log.Contains("GoToScreen(7) is outside pages 0..2"));
  Settle();
  EXPECT_EQ(ended.back(), 2);
  paged->PreviousScreen();
  Settle();
  EXPECT_EQ(ended.back(), 1);
  paged->NextScreen();
  paged->NextScreen();  // the second one aims past the first: still only the last page
  Settle();
  EXPECT_EQ(ended.back(), 2);
}

TEST_F(PagedScrollViewTest, ADragInterruptsASettleAndGoToScreenADrag) {
  Frame();
  paged->GoToScreen(2);
  Frame();
  SlowDrag(0.0f, 1);  // a press and release without movement: no drag, the settle goes on
  Settle();
  EXPECT_EQ(ended, (std::vector<int>{2}));
  Drag({200, 150}, {330, 150}, 20, false);
  paged->GoToScreen(0);
  Move({350, 150});  // the drag no longer moves the row
  Release({350, 150});
  Settle();
  EXPECT_EQ(ended, (std::vector<int>{2, 0}));
  EXPECT_FLOAT_EQ(X(), 0);
}

}  // namespace
