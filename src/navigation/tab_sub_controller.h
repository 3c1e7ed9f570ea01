#pragma once
// One page of a tabbed screen, with a page-level lifecycle of its own (active, shown, hidden,
// back key). A page loaded at run time fades in over the manager's animation duration.

#include <any>
#include <string>

#include "navigation/tweener.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace platform {
class CanvasGroup;
}

namespace game {

class TabController;

class TabSubController : public Tweener {
 public:
  /// The tab screen that owns the page.
  platform::Ref<TabController> tab;

  virtual std::string SceneName() { return {}; }
  virtual void OnKeyBack() {}
  /// Once, when the tab screen is created or the page is loaded into it.
  virtual void OnActive(const std::any& /*data*/) {}
  /// When the page is selected, its screen is shown, or its fade-in ends.
  virtual void OnShown() {}
  /// When another page is selected or the page is replaced.
  virtual void OnHidden() {}

  /// Makes the page fully transparent.
  void Hide();
  platform::CanvasGroup* GetCanvasGroup() const { return m_CanvasGroup.Get(); }

  void Awake() override;
  void ApplyProgress(float progress) override;
  void OnEndAnimation() override;

 private:
  platform::Routine ShowAlone();
  platform::Ref<platform::CanvasGroup> m_CanvasGroup;
  EasingFunction m_ShowEase = easing::easeInQuad;
};

}  // namespace game
