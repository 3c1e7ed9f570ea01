/*
 * Runs a tabbed screen: the bar lays out its buttons, each page handles its own lifecycle, and the
 * controller keeps the two in step. TabController::Awake collects and orders the pages, and a
 * page's position in that list is the index shared with the scroll view and the bar. GoToScreen
 * only asks for a move; the current index changes later, in OnSelectionChangeEndEvent. Load swaps
 * the page in the current slot for a new one, which fades in through its Tweener base and gets
 * OnShown when the fade ends.
 */
#include <algorithm>

#include "navigation/manager.h"
#include "navigation/tab_bar.h"
#include "navigation/tab_button.h"
#include "navigation/tab_controller.h"
#include "navigation/tab_sub_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/mask.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/rect_transform.h"

namespace game {

using platform::RectTransform;

// ---- TabButton ----

void TabButton::Awake() { m_RectTransform = dynamic_cast<RectTransform*>(GetTransform()); }

void TabButton::Resize(float width, float left) {
  RectTransform* rect = m_RectTransform.Get();
  if (!rect) return;
  rect->SetSizeDelta({width, rect->GetSizeDelta().y});
  // The position given is that of the button's middle, which suits a centred pivot: width 160 with
  // left at -320 gives x = -240.
  rect->SetAnchoredPosition({left + width / 2, 0});
}

// ---- TabBar ----

void TabBar::Awake() {
  m_RectTranform = dynamic_cast<RectTransform*>(GetTransform());
  m_Tabs.clear();
  for (int i = 0; i < GetTransform()->GetChildCount(); ++i) {
    // A child without a TabButton still adds an empty entry, so tab indices stay equal to child
    // indices.
    m_Tabs.emplace_back(GetTransform()->GetChild(i)->GetGameObject()->GetComponent<TabButton>());
  }
}

void TabBar::SetCurrentTab(int index) {
  // Stored before the check below, so the index is kept even when there is nothing to lay out.
  m_CurrentTabIndex = index;
  if (!m_RectTranform || m_Tabs.empty()) return;
  const float width = m_RectTranform->GetSize().x;
  // The selected tab takes two shares, hence one share more than there are tabs. With a width of
  // 640, three tabs and index 1, a share is 160 and the tabs start at -320, -160 and 160, with
  // widths 160, 320 and 160.
  const float unit = width / static_cast<float>(m_Tabs.size() + 1);
  float left = -width / 2;
  for (size_t i = 0; i < m_Tabs.size(); ++i) {
    TabButton* button = m_Tabs[i].Get();
    const bool selected = static_cast<int>(i) == index;
    const float w = selected ? 2 * unit : unit;
    if (button) {
      button->Resize(w, left);
      if (selected) {
        button->SetActive();
      } else {
        button->SetNormal();
      }
    }
    // Advances for an empty entry too, which leaves a gap there and keeps the later buttons in
    // place.
    left += w;
  }
}

// ---- TabSubController ----

void TabSubController::Awake() {
  m_AnimationDuration = Manager::SceneAnimationDuration();
  m_ShowEase = GetEasingFunction(EaseType::easeInQuad);
  platform::GameObject* go = GetGameObject();
  platform::CanvasGroup* group = go->GetComponent<platform::CanvasGroup>();
  m_CanvasGroup = group ? group : go->AddComponent<platform::CanvasGroup>();
  // The page clips its content.
  if (!go->GetComponent<platform::Image>()) go->AddComponent<platform::Image>();
  if (!go->GetComponent<platform::Mask>()) go->AddComponent<platform::Mask>();
  // A page opened on its own, without a tab screen, runs its lifecycle by itself.
  if (!GetTransform()->GetRoot()->GetGameObject()->GetComponent<TabController>()) {
    // There is no caller to supply data, so the page gets an empty value; OnShown follows after
    // the manager's animation duration, without a fade.
    OnActive({});
    StartCoroutine(ShowAlone());
  }
}

platform::Routine TabSubController::ShowAlone() {
  co_await platform::WaitForSeconds{Manager::SceneAnimationDuration()};
  OnShown();
}

void TabSubController::Hide() {
  if (m_CanvasGroup) m_CanvasGroup->alpha = 0;
}

void TabSubController::ApplyProgress(float progress) {
  // Starts from 0, the alpha that Hide sets, so a page hidden before Play fades in without a jump.
  if (m_CanvasGroup) m_CanvasGroup->alpha = m_ShowEase(0, 1, progress);
}

void TabSubController::OnEndAnimation() { OnShown(); }

// ---- TabController ----

int TabController::SortBySiblingIndex(const TabSubController* a, const TabSubController* b) {
  const int ia = a->GetTransform()->GetSiblingIndex();
  const int ib = b->GetTransform()->GetSiblingIndex();
  return ia > ib ? 1 : (ia < ib ? -1 : 0);
}

void TabController::CopyRectTransform(const RectTransform* from, RectTransform* to) {
  to->SetAnchorMin(from->GetAnchorMin());
  to->SetAnchorMax(from->GetAnchorMax());
  to->SetPivot(from->GetPivot());
  // Position and size come last because both are measured relative to the anchors, and the
  // position also to the pivot.
  to->SetAnchoredPosition(from->GetAnchoredPosition());
  to->SetSizeDelta(from->GetSizeDelta());
}

void TabController::Awake() {
  std::vector<TabSubController*> pages = platform::GameObject::FindObjectsOfType<TabSubController>(true);
  m_CurrentTabIndex = m_StartingScreen;
  // Pages are found by type, not in tab order, so sibling order decides the index. The stable sort
  // keeps pages with equal sibling indices in the order they were found.
  std::stable_sort(pages.begin(), pages.end(),
                   [](const TabSubController* a, const TabSubController* b) { return SortBySiblingIndex(a, b) < 0; });
  m_SubControllers.clear();
  for (TabSubController* page : pages) m_SubControllers.emplace_back(page);
  // A second loop, so that the list is complete before the first OnActive runs and a page can
  // already use its tab, Current or GetPages there.
  for (TabSubController* page : pages) {
    page->tab = this;
    page->OnActive({});
  }
}

void TabController::Start() {
  // SetCurrentTab needs the buttons that TabBar::Awake collects, so this is done in Start and not
  // in Awake.
  if (m_TabBar) m_TabBar->SetCurrentTab(m_StartingScreen);
}

TabSubController* TabController::Current() const {
  // Gives null for an index outside the list, such as a starting screen set too high; OnKeyBack
  // and OnShown then do nothing.
  if (m_CurrentTabIndex < 0 || m_CurrentTabIndex >= static_cast<int>(m_SubControllers.size())) return nullptr;
  return m_SubControllers[static_cast<size_t>(m_CurrentTabIndex)].Get();
}

void TabController::SetCurrent(TabSubController* page) {
  ERR_FAIL_IF(m_CurrentTabIndex < 0 || m_CurrentTabIndex >= static_cast<int>(m_SubControllers.size()),
              "tab index {} is outside the {} pages", m_CurrentTabIndex, m_SubControllers.size());
  m_SubControllers[static_cast<size_t>(m_CurrentTabIndex)] = page;
}

void TabController::OnKeyBack() {
  if (TabSubController* page = Current()) page->OnKeyBack();
}

void TabController::OnShown() {
  if (TabSubController* page = Current()) page->OnShown();
}

void TabController::GoToScreen(int index) {
  // The current index is left alone here, so until the scroll view reports the end of the change,
  // Current still returns the old page.
  if (m_HorizontalScrollSnap) m_HorizontalScrollSnap->GoToScreen(index);
  if (m_TabBar) m_TabBar->SetCurrentTab(index);
}

void TabController::OnSelectionChangeEndEvent(int index) {
  // A scroll that settles back on the same page must not repeat its hooks.
  if (index == m_CurrentTabIndex) return;
  ERR_FAIL_IF(index < 0 || index >= static_cast<int>(m_SubControllers.size()), "the scroll view reported page {} of {}",
              index, m_SubControllers.size());
  // The new page hears OnShown before the old one hears OnHidden. The index moves after both, so
  // going from page 0 to page 2, Current still returns page 0 inside either hook.
  if (TabSubController* next = m_SubControllers[static_cast<size_t>(index)].Get()) next->OnShown();
  if (TabSubController* current = Current()) current->OnHidden();
  m_CurrentTabIndex = index;
  if (m_TabBar) m_TabBar->SetCurrentTab(index);
}

void TabController::Load(const std::string& sceneName, const std::any& data, const std::string& folder) {
  TabSubController* current = Current();
  ERR_FAIL_IF(!current, "there is no current page to replace with '{}/{}'", folder, sceneName);
  const std::string path = folder + "/" + sceneName;
  // Created directly under the old page's parent, so that the root check in
  // TabSubController::Awake can find the tab screen and the page does not start its lifecycle by
  // itself.
  platform::GameObject* go =
      platform::Instantiate(platform::Resources::Load<platform::Prefab>(path), current->GetTransform()->GetParent());
  ERR_FAIL_IF(!go, "the tab page '{}' could not be loaded", path);
  TabSubController* page = go->GetComponent<TabSubController>();
  ERR_FAIL_IF(!page, "the tab page '{}' carries no TabSubController", path);
  // The old page is touched only from here on, once the new one is known to exist and to carry a
  // TabSubController.
  go->GetTransform()->SetSiblingIndex(current->GetTransform()->GetSiblingIndex());
  auto* from = dynamic_cast<RectTransform*>(current->GetTransform());
  auto* to = dynamic_cast<RectTransform*>(go->GetTransform());
  if (from && to) CopyRectTransform(from, to);
  // The old page gets its hook while its object still exists and while it is still the current
  // one.
  current->OnHidden();
  platform::Destroy(current->GetGameObject());
  SetCurrent(page);
  // Set before OnActive, which may need the tab screen.
  page->tab = this;
  page->OnActive(data);
  // Made transparent before Play, so the page is not seen at full alpha ahead of the fade's first
  // step.
  page->Hide();
  page->Play();
}

}  // namespace game
