/*
 * Pairs interface component types with the strings that data uses to name them, one Add call per
 * type. Nothing is placed on an object here, so the call has to come before any data that uses
 * these names is loaded. Because order matters between a base and its derived types, a new
 * component goes below the type it extends.
 */
#include "platform/ui/ui_module.h"

#include "platform/core/component_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/cell_view.h"
#include "platform/ui/clip_animation.h"
#include "platform/ui/event_system_component.h"
#include "platform/ui/image.h"
#include "platform/ui/input_caret.h"
#include "platform/ui/input_field.h"
#include "platform/ui/mask.h"
#include "platform/ui/paged_scroll_view.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/recycling_scroll_list.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/tween_animation.h"

namespace platform {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Add<RectTransform>("RectTransform");
  registry.Add<Canvas>("Canvas");
  registry.Add<CanvasScaler>("CanvasScaler");
  registry.Add<CanvasGroup>("CanvasGroup");
  registry.Add<Image>("Image");
  registry.Add<RawImage>("RawImage");
  registry.Add<Text>("Text");
  registry.Add<InputCaret>("InputCaret");
  registry.Add<Mask>("Mask");
  // Bases first: derived types copy their fields.
  registry.Add<Selectable>("Selectable");
  registry.Add<Button>("Button");
  registry.Add<InputField>("InputField");
  registry.Add<ScrollRect>("ScrollRect");
  registry.Add<CellView>("CellView");
  registry.Add<RecyclingScrollList>("RecyclingScrollList");
  registry.Add<PagedScrollView>("PagedScrollView");
  // The string differs from the C++ type name here, so data must say EventSystem and not
  // EventSystemComponent.
  registry.Add<EventSystemComponent>("EventSystem");
  registry.Add<TweenAnimation>("TweenAnimation");
  registry.Add<ClipAnimation>("ClipAnimation");
}

}  // namespace platform
