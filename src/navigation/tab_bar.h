#pragma once
// Lays out the tab buttons across the bar so that the selected tab is twice as wide as the others.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {
class RectTransform;
}

namespace game {

class TabButton;

class TabBar : public platform::Component {
 public:
  /// Takes the bar's rectangle and one button per child, in child order.
  void Awake() override;
  /// Lays the buttons out for tab `index`.
  void SetCurrentTab(int index);
  int GetCurrentTab() const { return m_CurrentTabIndex; }

 private:
  std::vector<platform::Ref<TabButton>> m_Tabs;
  platform::Ref<platform::RectTransform> m_RectTranform;
  int m_CurrentTabIndex = 0;
};

}  // namespace game
