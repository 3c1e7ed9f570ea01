#pragma once
// The controller of a tabbed screen: a row of pages in a paged scroll view with a tab bar. The
// current page changes when the scroll view reports that a page change has ended.

#include <any>
#include <string>
#include <vector>

#include "navigation/controller.h"

namespace platform {
class PagedScrollView;
class RectTransform;
}  // namespace platform

namespace game {

class TabBar;
class TabSubController;

class TabController : public Controller {
 public:
  /// The page selected at start.
  int m_StartingScreen = 0;
  platform::Ref<platform::PagedScrollView> m_HorizontalScrollSnap;
  platform::Ref<TabBar> m_TabBar;

  std::string SceneName() override { return {}; }
  /// Hands the back key to the current page; a tab screen never closes itself on it.
  void OnKeyBack() override;
  void OnShown() override;

  /// Asks the scroll view for page `index` and moves the tab bar at once.
  void GoToScreen(int index);
  /// The scroll view's page-change-ended report.
  virtual void OnSelectionChangeEndEvent(int index);
  /// Replaces the current page by the page template at resource path `folder`/`sceneName`.
  void Load(const std::string& sceneName, const std::any& data, const std::string& folder);

  TabSubController* Current() const;
  void SetCurrent(TabSubController* page);
  int GetCurrentTabIndex() const { return m_CurrentTabIndex; }
  const std::vector<platform::Ref<TabSubController>>& GetPages() const { return m_SubControllers; }

  /// Copies anchors, pivot, anchored position and size, in that order.
  static void CopyRectTransform(const platform::RectTransform* from, platform::RectTransform* to);
  /// 1 when a's sibling index is greater than b's, -1 when smaller, 0 when equal.
  static int SortBySiblingIndex(const TabSubController* a, const TabSubController* b);

  void Awake() override;
  void Start() override;

 private:
  std::vector<platform::Ref<TabSubController>> m_SubControllers;
  int m_CurrentTabIndex = 0;
};

}  // namespace game
