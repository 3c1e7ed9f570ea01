/*
 * Keeps the two shared lists that the render system reads each frame: enabled renderers and
 * registered screen layers. Their order matters, because it settles ties in sorting.
 */
#include "platform/render/renderer.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/render/material.h"

namespace platform {

const std::vector<Renderer*>& Renderer::GetAll() { return enabled_.get(); }

void Renderer::OnEnable() { enabled_.get().push_back(this); }

void Renderer::OnDisable() {
  auto& list = enabled_.get();
  // Removing this way keeps the others in order; swapping with the last would change which of two
  // tied renderers is on top.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Renderer::Reflect(TypeBuilder<Renderer>& t) { ReflectRendererFields(t); }

const std::vector<ScreenLayer*>& ScreenLayer::GetAll() { return layers_.get(); }

void ScreenLayer::Register(ScreenLayer* layer) {
  auto& list = layers_.get();
  // Registering again keeps the layer's first place and avoids drawing it twice.
  if (std::find(list.begin(), list.end(), layer) == list.end()) list.push_back(layer);
}

void ScreenLayer::Unregister(ScreenLayer* layer) {
  auto& list = layers_.get();
  list.erase(std::remove(list.begin(), list.end(), layer), list.end());
}

}  // namespace platform
