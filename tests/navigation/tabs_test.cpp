// Tabs: the bar's layout with the selected tab twice as wide, switching pages through the
// paged scroll view (the bar moves at once, the page when the view reports the end), a page
// loaded from the resources fading in, and a page running on its own.
#include "navigation_test_support.h"

#include "navigation/tab_bar.h"
#include "navigation/tab_button.h"
#include "navigation/tab_controller.h"
#include "navigation/tab_sub_controller.h"
#include "platform/core/resources.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/paged_scroll_view.h"

using game::TabController;
using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;

namespace {

// Runs a tab screen, and one page without it, and checks the order of the notifications the pages
// receive. The pages write to the fixture's journal through this pointer, since those made by a
// prefab callback have no other way to reach the fixture. The fixture sets it when constructed and
// clears it when destroyed. BuildTabScreen joins pages, paged view, bar and controller; a switch
// then goes from the controller to the view, and comes back through the view's end event.
std::vector<std::string>* gJournal = nullptr;

class JournalPage : public game::TabSubController {
 public:
  std::string name;
  // The payload's text ends the entry, so a page activated without data leaves a bare colon, as in
  // "Page0:OnActive:".
  void OnActive(const std::any& data) override { Note("OnActive:" + game::PayloadText(data)); }
  void OnShown() override { Note("OnShown"); }
  void OnHidden() override { Note("OnHidden"); }
  void OnKeyBack() override { Note("OnKeyBack"); }

 private:
  void Note(const std::string& what) {
    // The pointer is null once the fixture's destructor has begun, so a notification sent during
    // later teardown is dropped instead of reaching a dying journal.
    if (gJournal) gJournal->push_back(name + ":" + what);
  }
};

class JournalTabButton : public game::TabButton {
 public:
  bool selected = false;
  void SetNormal() override { selected = false; }
  void SetActive() override { selected = true; }
};

// The cast is unchecked, so it holds only for objects created with a RectTransform, as Element
// does.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->GetTransform()); }

GameObject* Element(const std::string& name, platform::Transform* parent, Vector2 size) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  Rect(go)->SetSizeDelta(size);
  return go;
}

class TabsTest : public nav_test::NavigationTest {
 protected:
  TabsTest() { gJournal = &journal; }
  ~TabsTest() override { gJournal = nullptr; }

  // A tab screen: a 400 x 300 paged view with three pages and a bar 400 wide with three tabs.
  void BuildTabScreen() {
    root = GameObject::CreateWith<RectTransform>("Tabs");
    // The tree stays inactive while it is built, so that activation finds the pages named and the
    // controller already holding its bar and view.
    root->SetActive(false);
    tabs = root->AddComponent<TabController>();
    GameObject* canvasObject = Element("Canvas", root->GetTransform(), {1080, 1920});
    canvasObject->AddComponent<platform::Canvas>();
    GameObject* view = Element("View", canvasObject->GetTransform(), {400, 300});
    view->AddComponent<platform::Image>();
    GameObject* content = Element("Content", view->GetTransform(), {10, 10});
    for (int i = 0; i < 3; ++i) {
      GameObject* page = Element("Page" + std::to_string(i), content->GetTransform(), {50, 50});
      pages.push_back(page->AddComponent<JournalPage>());
      pages.back()->name = "Page" + std::to_string(i);
    }
    paged = view->AddComponent<platform::PagedScrollView>();
    paged->content = Rect(content);
    GameObject* bar = Element("Bar", canvasObject->GetTransform(), {400, 80});
    for (int i = 0; i < 3; ++i)
      buttons.push_back(Element("Tab", bar->GetTransform(), {10, 80})->AddComponent<JournalTabButton>());
    tabs->m_TabBar = bar->AddComponent<game::TabBar>();
    tabs->m_HorizontalScrollSnap = paged;
    // This listener completes a switch: without it the view would scroll, but the controller would
    // not learn that the page has settled and would keep the old one current.
    paged->onPageChangeEnded.Add([this](int page) { tabs->OnSelectionChangeEndEvent(page); });
    root->SetActive(true);
  }
  static float Width(const game::TabButton* b) {
    return static_cast<RectTransform*>(b->GetTransform())->GetSizeDelta().x;
  }
  static float Centre(const game::TabButton* b) {
    return static_cast<RectTransform*>(b->GetTransform())->GetAnchoredPosition().x;
  }

  GameObject* root = nullptr;
  TabController* tabs = nullptr;
  platform::PagedScrollView* paged = nullptr;
  // Both lists are in row order, so an index here is also the page number given to GoToScreen.
  // Pages loaded later are not added.
  std::vector<JournalPage*> pages;
  std::vector<JournalTabButton*> buttons;
};

TEST_F(TabsTest, SelectedTabIsTwiceAsWideAndTheBarIsFilled) {
  BuildTabScreen();
  Frame();
  tabs->m_TabBar->SetCurrentTab(1);
  // Three tabs with one counted twice make four shares of 400 / 4 = 100. From the left edge at
  // -200 the tabs span -200 to -100, -100 to 100 and 100 to 200, which gives the centres below.
  // The buttons' own width of 10 plays no part.
  EXPECT_FLOAT_EQ(Width(buttons[0]), 100);
  EXPECT_FLOAT_EQ(Width(buttons[1]), 200);
  EXPECT_FLOAT_EQ(Width(buttons[2]), 100);
  EXPECT_FLOAT_EQ(Centre(buttons[0]), -150);
  EXPECT_FLOAT_EQ(Centre(buttons[1]), 0);
  EXPECT_FLOAT_EQ(Centre(buttons[2]), 150);
  EXPECT_FALSE(buttons[0]->selected);
  EXPECT_TRUE(buttons[1]->selected);
}

TEST_F(TabsTest, PagesStartActiveInRowOrderAndSwitchWhenTheViewSettles) {
  BuildTabScreen();
  Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"Page0:OnActive:", "Page1:OnActive:", "Page2:OnActive:"}));
  ASSERT_EQ(tabs->GetPages().size(), 3u);
  EXPECT_EQ(tabs->Current(), pages[0]);
  EXPECT_TRUE(buttons[0]->selected);  // the starting tab, laid out at the first frame
  journal.clear();
  tabs->GoToScreen(2);
  EXPECT_TRUE(buttons[2]->selected);     // the bar moves at once ...
  EXPECT_EQ(tabs->Current(), pages[0]);  // ... the page when the view reports the end
  Seconds(1.5f);
  EXPECT_EQ(tabs->Current(), pages[2]);
  // In a switch the new page is told before the old one; Load, tested below, tells the old page
  // first.
  EXPECT_EQ(journal, (std::vector<std::string>{"Page2:OnShown", "Page0:OnHidden"}));
  // A second report for the page that is already current must notify nobody, so the journal stays
  // at two entries.
  tabs->OnSelectionChangeEndEvent(2);
  EXPECT_EQ(journal.size(), 2u);
  // The back key goes to the page and never closes the tab screen.
  tabs->OnKeyBack();
  EXPECT_EQ(journal.back(), "Page2:OnKeyBack");
}

TEST_F(TabsTest, LoadedPageTakesThePlaceOfTheCurrentOneAndFadesIn) {
  // The name is the folder and the page name passed to Load, joined by a slash. The prefab sets no
  // size or position, so a match with the old page must come from Load.
  platform::Resources::RegisterPrefab("TabPages/Extra", [](platform::Transform* parent) {
    GameObject* go = GameObject::CreateWith<RectTransform>("Extra", parent);
    go->AddComponent<JournalPage>()->name = "Extra";
    return go;
  });
  BuildTabScreen();
  Frame();
  tabs->GoToScreen(1);
  Seconds(1.5f);
  RectTransform* old = Rect(pages[1]->GetGameObject());
  // Copied as values before Load, so the comparison does not rely on the old page outliving its
  // replacement.
  const Vector2 position = old->GetAnchoredPosition();
  const Vector2 size = old->GetSizeDelta();
  journal.clear();
  tabs->Load("Extra", std::string("more"), "TabPages");
  auto* page = dynamic_cast<JournalPage*>(tabs->Current());
  // Stops the test here if Load made no journal page, since the lines below dereference the
  // pointer.
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->name, "Extra");
  // Index 1 is the old page's slot, so the row keeps its order.
  EXPECT_EQ(page->GetTransform()->GetSiblingIndex(), 1);
  EXPECT_EQ(Rect(page->GetGameObject())->GetAnchoredPosition(), position);
  EXPECT_EQ(Rect(page->GetGameObject())->GetSizeDelta(), size);
  EXPECT_EQ(journal, (std::vector<std::string>{"Page1:OnHidden", "Extra:OnActive:more"}));
  EXPECT_EQ(page->GetCanvasGroup()->alpha, 0);
  Seconds(0.14f);
  const float alpha = page->GetCanvasGroup()->alpha;
  EXPECT_GT(alpha, 0.1f);
  EXPECT_LT(alpha, 0.4f);  // easeInQuad: about a quarter at half time
  Seconds(0.2f);
  EXPECT_EQ(page->GetCanvasGroup()->alpha, 1);
  EXPECT_EQ(journal.back(), "Extra:OnShown");
}

TEST_F(TabsTest, PageOnItsOwnRunsItsLifecycleAlone) {
  GameObject* go = GameObject::CreateWith<RectTransform>("Alone");
  go->SetActive(false);
  go->AddComponent<JournalPage>()->name = "Alone";
  // Activation alone triggers OnActive, before any frame is stepped, which is why the name had to
  // be set first.
  go->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"Alone:OnActive:"}));
  // OnShown is still due after 0.25 s and has arrived by 0.35 s, so the page finishes its own fade
  // with no controller to drive it.
  Seconds(0.25f);
  EXPECT_EQ(journal.size(), 1u);
  Seconds(0.1f);
  EXPECT_EQ(journal, (std::vector<std::string>{"Alone:OnActive:", "Alone:OnShown"}));
}

}  // namespace
