/*
 * Fits root canvases to their screen or camera, draws each canvas layer and finds the object under
 * a screen point. Drawing and hit testing are two recursive walks over the same objects: both read
 * an object's groups and masks through Inspect and stop at a nested canvas that sorts by itself,
 * since that one is walked as its own layer. The hit walk runs in the reverse of drawing order, so
 * its first find is the topmost. Camera, mode and scale always come from the root canvas. OnEnable
 * and OnDisable keep the shared list of enabled canvases, from which layouts and the layer order
 * are made.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <utility>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_geometry.h"

namespace platform {

namespace {

GameObject* ParentObject(const GameObject* go) {
  Transform* parent = go->GetTransform()->GetParent();
  return parent ? parent->GetGameObject() : nullptr;
}

// What the layer walks need to know about one object, read from one pass over its components.
struct NodeParts {
  std::vector<Component*> components;
  float groupAlpha = 1;
  bool groupIgnoresParents = false;
  bool groupPassesRaycasts = false;
  const Mask* mask = nullptr;
  bool separateLayer = false;  // a nested canvas that draws as a layer of its own
};

// Disabled components have no effect on the summary but stay in `components`, so the walks test
// graphics again. Several groups on one object combine: alphas of 0.5 and 0.5 give 0.25, and one
// group is enough to set either flag.
NodeParts Inspect(GameObject* go, bool isLayerRoot) {
  NodeParts p;
  p.components = go->GetAllComponents();
  for (Component* c : p.components) {
    if (!c->IsEnabled()) continue;
    if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
      p.groupAlpha *= group->alpha;
      p.groupIgnoresParents = p.groupIgnoresParents || group->ignoreParentGroups;
      p.groupPassesRaycasts = p.groupPassesRaycasts || !group->blocksRaycasts;
    } else if (auto* mask = dynamic_cast<Mask*>(c)) {
      p.mask = mask;
    } else if (auto* canvas = dynamic_cast<Canvas*>(c)) {
      // The walk's own first object is exempt; otherwise an overriding canvas would stop its own
      // walk at once.
      p.separateLayer = !isLayerRoot && canvas->overrideSorting;
    }
  }
  return p;
}

// Draws one layer, parents before children. `clip` follows the masks entered so far in screen
// space and serves only to skip graphics that cannot show; the draw list keeps its own clip stack.
struct DrawWalk {
  const Canvas& canvas;
  DrawList& list;
  Rect clip;

  void Node(GameObject* go, float parentAlpha, bool isLayerRoot) {
    // Testing the object's own flag is enough below the root, because an inactive parent has
    // already ended the walk above it.
    if (!go->IsActiveSelf()) return;
    const NodeParts p = Inspect(go, isLayerRoot);
    if (p.separateLayer) return;
    // With 0.5 from above and 0.5 here the result is 0.25, or 0.5 when the group ignores its
    // parents.
    const float alpha = p.groupIgnoresParents ? p.groupAlpha : parentAlpha * p.groupAlpha;
    // A mask with a hidden graphic suppresses the drawing of this object's graphics but still
    // clips its children.
    const bool drawOwn = !(p.mask && !p.mask->showMaskGraphic);
    // Zero alpha skips only this object's graphics. The children are still visited, since a group
    // below may ignore its parents and be visible.
    if (drawOwn && alpha > 0) {
      for (Component* c : p.components) {
        auto* g = dynamic_cast<Graphic*>(c);
        if (!g || !g->IsEnabled() || !g->GetRectTransform()) continue;
        if (!Visible(*g)) continue;
        g->Draw(list, canvas, alpha);
      }
    }
    auto* rect = dynamic_cast<RectTransform*>(go->GetTransform());
    const bool clipping = p.mask && rect;
    // Saved so that the siblings visited after this branch get the clip that held before it.
    const Rect outer = clip;
    if (clipping) {
      const Rect r = ScreenBoundsOf(*rect, canvas);
      clip = clip.Intersect(r);
      list.PushClip(r);
    }
    Transform* t = go->GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i) Node(t->GetChild(i)->GetGameObject(), alpha, false);
    if (clipping) {
      list.PopClip();
      clip = outer;
    }
  }

  // Graphics wholly outside the screen or the enclosing masks add nothing.
  bool Visible(const Graphic& g) const {
    // All four corners are projected because a rotated or scaled graphic has its extremes at any
    // of them; their bounding box is then compared with the clip. Touching edges count as visible:
    // with a clip from 0 to 100, a box from 100 to 150 is kept and one from 101 is skipped.
    const Rect local = g.GetLocalDrawBounds();
    const Matrix4 m = g.GetTransform()->GetLocalToWorldMatrix();
    const Vector2 pts[4] = {{local.xMin(), local.yMin()},
                            {local.xMax(), local.yMin()},
                            {local.xMax(), local.yMax()},
                            {local.xMin(), local.yMax()}};
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
      const Vector2 s = canvas.WorldToScreenPoint(Vector3(m * Vector4(pts[i], 0, 1)));
      if (i == 0 || s.x < x0) x0 = s.x;
      if (i == 0 || s.x > x1) x1 = s.x;
      if (i == 0 || s.y < y0) y0 = s.y;
      if (i == 0 || s.y > y1) y1 = s.y;
    }
    return x1 >= clip.xMin() && x0 <= clip.xMax() && y1 >= clip.yMin() && y0 <= clip.yMax();
  }
};

// Finds the topmost graphic under a world point. `graphic` is set only together with a returned
// object.
struct HitWalk {
  Vector3 world;
  Graphic* graphic = nullptr;

  GameObject* Node(GameObject* go, bool parentPasses, bool isLayerRoot) {
    if (!go->IsActiveSelf()) return nullptr;
    const NodeParts p = Inspect(go, isLayerRoot);
    if (p.separateLayer) return nullptr;
    // A group that lets touches through covers its branch unless a group below ignores it.
    const bool passes = (p.groupIgnoresParents ? false : parentPasses) || p.groupPassesRaycasts;
    auto* rect = dynamic_cast<RectTransform*>(go->GetTransform());
    Vector2 local;
    const bool hasLocal = rect && WorldToLocal2D(*rect, world, local);
    // A point outside the mask, or one that cannot be mapped onto its rectangle, rules out the
    // whole branch, children included.
    if (p.mask && rect && !(hasLocal && rect->GetRect().Contains(local))) return nullptr;
    Transform* t = go->GetTransform();
    // Children draw after their parent and later siblings after earlier ones, so the search goes
    // from last to first and before the object's own graphics.
    for (int i = t->GetChildCount() - 1; i >= 0; --i) {
      if (GameObject* hit = Node(t->GetChild(i)->GetGameObject(), passes, false)) return hit;
    }
    // Checked after the children because a group below that ignores its parents can take touches
    // again.
    if (passes || !hasLocal) return nullptr;
    // Backwards for the same reason: the last graphic of an object is drawn over its others.
    for (auto it = p.components.rbegin(); it != p.components.rend(); ++it) {
      auto* g = dynamic_cast<Graphic*>(*it);
      if (g && g->IsEnabled() && g->raycastTarget && g->IsRaycastLocationValid(local)) {
        graphic = g;
        return go;
      }
    }
    return nullptr;
  }
};

// Masks on the objects above a layer also clip it.
bool AncestorMasksContain(const GameObject* go, const Vector3& world) {
  // Starts at the parent, as the walk tests the layer's own mask. The point has to lie inside
  // every enabled mask above, and one it cannot be mapped onto counts as a miss.
  for (const GameObject* a = ParentObject(go); a; a = ParentObject(a)) {
    const Mask* mask = a->GetComponent<Mask>();
    auto* rect = dynamic_cast<const RectTransform*>(a->GetTransform());
    if (!mask || !mask->IsEnabled() || !rect) continue;
    Vector2 local;
    if (!WorldToLocal2D(*rect, world, local) || !rect->GetRect().Contains(local)) return false;
  }
  return true;
}

// Intersects the screen bounds of the enabled masks above: 0 to 100 and 50 to 150 leave 50 to 100.
// Without such a mask it returns false and leaves `clip` untouched, so callers must check the
// result first.
bool AncestorMaskClip(const GameObject* go, const Canvas& canvas, Rect& clip) {
  bool any = false;
  for (const GameObject* a = ParentObject(go); a; a = ParentObject(a)) {
    const Mask* mask = a->GetComponent<Mask>();
    auto* rect = dynamic_cast<const RectTransform*>(a->GetTransform());
    if (!mask || !mask->IsEnabled() || !rect) continue;
    const Rect r = ScreenBoundsOf(*rect, canvas);
    clip = any ? clip.Intersect(r) : r;
    any = true;
  }
  return any;
}

}  // namespace

RectTransform* Canvas::GetRectTransform() const { return dynamic_cast<RectTransform*>(GetTransform()); }

bool Canvas::IsRootCanvas() const { return GetRootCanvas() == this; }

// Climbs all the way up and keeps the last enabled canvas met, which is the outermost. Disabled
// ones are passed over, and with none above, the canvas is its own root.
Canvas* Canvas::GetRootCanvas() const {
  const Canvas* root = this;
  for (const GameObject* a = ParentObject(GetGameObject()); a; a = ParentObject(a)) {
    for (Canvas* c : a->GetComponents<Canvas>()) {
      if (c->IsEnabled()) {
        root = c;
        break;
      }
    }
  }
  return const_cast<Canvas*>(root);
}

bool Canvas::IsLayerRoot() const { return overrideSorting || IsRootCanvas(); }

float Canvas::GetScaleFactor() const { return GetRootCanvas()->scaleFactor_; }

// Null means that world units are screen pixels. This is so for an overlay and also for a
// camera-space canvas whose camera is not set, while a world-space one falls back to the main
// camera.
const Camera* Canvas::GetMappingCamera() const {
  const Canvas* root = GetRootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return root->worldCamera.Get();
    case RenderMode::WorldSpace: return root->worldCamera ? root->worldCamera.Get() : Camera::GetMain();
  }
  return nullptr;
}

Vector2 Canvas::WorldToScreenPoint(const Vector3& world) const {
  const Camera* cam = GetMappingCamera();
  return cam ? Vector2(cam->WorldToScreenPoint(world)) : Vector2(world);
}

Vector3 Canvas::ScreenToWorldPoint(Vector2 screen) const {
  const Camera* cam = GetMappingCamera();
  if (!cam) return {screen, 0};
  // The distance is taken along z alone: a canvas at z 10 and a camera at z -5 give a depth of 15.
  const float depth = GetRootCanvas()->GetTransform()->GetPosition().z - cam->GetTransform()->GetPosition().z;
  return cam->ScreenToWorldPoint(Vector3(screen, depth));
}

Rect Canvas::GetScreenRect() const {
  const Camera* cam = GetMappingCamera();
  if (cam) return cam->GetPixelRect();
  return {0, 0, static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight())};
}

// Sizes and places a root canvas so that it fills its screen area; nested canvases are left alone.
// At 1920 by 1080 pixels and a scale of 2, the rectangle becomes 960 by 540 units drawn at twice
// the size. A world-space canvas keeps its own placement and has a scale factor of 1.
void Canvas::UpdateCanvasLayout() {
  RectTransform* rect = GetRectTransform();
  if (!rect || !IsRootCanvas()) return;
  if (renderMode == RenderMode::WorldSpace) {
    scaleFactor_ = 1;
    rect->UpdateLayout();
    return;
  }
  const Camera* cam = GetMappingCamera();
  const Rect pixels = GetScreenRect();
  const CanvasScaler* scaler = GetGameObject()->GetComponent<CanvasScaler>();
  float scale = scaler && scaler->IsEnabled() ? scaler->ComputeScaleFactor(pixels.size()) : 1.0f;
  // Written this way round so that NaN is caught along with zero and negative values; the size
  // below is divided by the scale.
  if (!(scale > 0)) scale = 1;
  scaleFactor_ = scale;

  Vector3 position(pixels.center(), 0);
  float worldScale = scale;
  if (cam) {
    const Vector3 c = cam->GetTransform()->GetPosition();
    position = {c.x, c.y, c.z + planeDistance};
    // In front of a camera a canvas unit is converted from pixels to world units: a scale of 2 at
    // 0.01 units per pixel gives 0.02.
    worldScale = scale * cam->GetWorldUnitsPerPixel();
  }
  const Vector2 size = pixels.size() / scale;
  // This runs on every draw of a root canvas, so size and pivot are written only when they differ.
  if (rect->GetSizeDelta() != size) rect->SetSizeDelta(size);
  if (rect->GetPivot() != Vector2(0.5f, 0.5f)) rect->SetPivot({0.5f, 0.5f});
  if (Transform* parent = rect->GetParent()) {
    rect->SetPosition(position);
    rect->SetRotation(Quaternion(1, 0, 0, 0));
    const Vector3 ps = parent->GetLossyScale();
    // Divides out the parent's scale so the canvas ends up at worldScale: under a parent scaled by
    // 2, a wanted 1 is written as 0.5. A zero parent axis is not divided by.
    rect->SetLocalScale({ps.x != 0 ? worldScale / ps.x : worldScale, ps.y != 0 ? worldScale / ps.y : worldScale, 1});
  } else {
    rect->SetLocalPosition(position);
    rect->SetLocalRotation(Quaternion(1, 0, 0, 0));
    rect->SetLocalScale({worldScale, worldScale, 1});
  }
  // Comes last so that the layout sees the new size, pivot and scale.
  rect->UpdateLayout();
}

Canvas::Hit Canvas::Raycast(Vector2 screen) const {
  if (!IsLayerVisible() || !GetScreenRect().Contains(screen)) return {};
  const Vector3 world = ScreenToWorldPoint(screen);
  GameObject* go = GetGameObject();
  if (!AncestorMasksContain(go, world)) return {};
  const GameObject* parent = ParentObject(go);
  HitWalk walk{world};
  // The walk starts at this canvas and never sees the groups above it, so their effect on raycasts
  // is passed in as the starting state.
  GameObject* hit = walk.Node(go, parent && !CanvasGroup::BlocksRaycasts(parent), true);
  return {hit, hit ? walk.graphic : nullptr};
}

bool Canvas::IsOverlay() const { return GetMappingCamera() == nullptr; }

const Camera* Canvas::GetRenderCamera() const { return GetMappingCamera(); }

int Canvas::GetSortingOrder() const { return sortingOrder; }

// A nested canvas without overrideSorting is not a layer; its objects are reached by the walk of
// the layer around it. A layer also disappears with its camera when that is inactive or disabled.
bool Canvas::IsLayerVisible() const {
  if (!IsActiveAndEnabled() || !GetRectTransform() || !IsLayerRoot()) return false;
  const Camera* cam = GetMappingCamera();
  return !cam || cam->IsActiveAndEnabled();
}

void Canvas::DrawLayer(DrawList& list) {
  if (!IsLayerVisible()) return;
  // Done before the screen bounds of masks and graphics are computed, since those depend on the
  // canvas placement.
  if (IsRootCanvas()) UpdateCanvasLayout();
  GameObject* go = GetGameObject();
  const GameObject* parent = ParentObject(go);
  DrawWalk walk{*this, list, GetScreenRect()};
  Rect ancestorClip;
  const bool clipped = AncestorMaskClip(go, *this, ancestorClip);
  if (clipped) {
    // The culling rectangle and the list's clip are both narrowed by the masks above, which the
    // walk itself does not visit. The clip pushed here is popped after the walk.
    walk.clip = walk.clip.Intersect(ancestorClip);
    list.PushClip(ancestorClip);
  }
  walk.Node(go, parent ? CanvasGroup::EffectiveAlpha(parent) : 1.0f, true);
  if (clipped) list.PopClip();
}

const std::vector<Canvas*>& Canvas::GetAll() { return enabled_.get(); }

void Canvas::UpdateAllLayouts() {
  // Iterates over a copy, so a canvas that is enabled or disabled during a layout cannot
  // invalidate the loop.
  const std::vector<Canvas*> canvases = enabled_.get();
  for (Canvas* c : canvases) {
    if (c->IsRootCanvas()) c->UpdateCanvasLayout();
  }
}

std::vector<Canvas*> Canvas::LayersTopFirst() {
  struct Entry {
    Canvas* canvas;
    size_t enabledIndex;
    bool overlay;
    float depth;
  };
  std::vector<Entry> entries;
  const auto& all = enabled_.get();
  for (size_t i = 0; i < all.size(); ++i) {
    Canvas* c = all[i];
    if (!c->IsLayerVisible()) continue;
    const Camera* cam = c->GetMappingCamera();
    entries.push_back({c, i, cam == nullptr, cam ? cam->depth : 0.0f});
  }
  // Overlays come first, then cameras of greater depth, then higher sorting orders. Remaining ties
  // go to the canvas enabled later; as no two entries share an index, the order is fully
  // determined even though std::sort is not stable.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.overlay != b.overlay) return a.overlay;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder > b.canvas->sortingOrder;
    return a.enabledIndex > b.enabledIndex;
  });
  std::vector<Canvas*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.canvas);
  return out;
}

void Canvas::Awake() {
  if (!GetRectTransform()) {
    Log::Error("Canvas on '{}' needs a RectTransform (give the object a \"rect\"); it draws nothing",
               GetGameObject()->GetName());
  }
}

void Canvas::OnEnable() {
  // Appended at the end, so the position in the list records the order of enabling that
  // LayersTopFirst uses to break ties.
  enabled_.get().push_back(this);
  ScreenLayer::Register(this);
  // The first canvas may wake inside another system's phase (a tween's completion opening a
  // popup), where adding a system is unsafe, so the event system is made at the next frame's
  // start, before that frame's input is routed.
  if (!EventSystem::Find()) Engine::Current().PostToMainThread([] { EventSystem::Get(); });
  // Objects that wake after this canvas may place its elements in world units at once.
  UpdateCanvasLayout();
  UpdateCanvasLayout();
}

void Canvas::OnDisable() {
  auto& list = enabled_.get();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  ScreenLayer::Unregister(this);
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting);
}

}  // namespace platform
