/*
 * Builds materials either from values given in code or from a JSON asset, where each key is
 * optional and a missing one keeps its default.
 */
#include "platform/render/material.h"

#include <nlohmann/json.hpp>

namespace platform {

std::shared_ptr<Material> Material::Create(std::string name, Color color, Color outlineColor, float outlineWidth) {
  auto m = std::make_shared<Material>(color);
  m->name = std::move(name);
  m->outlineColor = outlineColor;
  m->outlineWidth = outlineWidth;
  return m;
}

namespace {
// True with `out` untouched when the key is absent, so false means only a value that is present
// but is not a string or not a readable colour.
bool ReadColor(const nlohmann::json& j, const char* key, Color& out) {
  if (!j.contains(key)) return true;
  if (!j[key].is_string()) return false;
  return Color::FromHex(j[key].get<std::string>().c_str(), out);
}
}  // namespace

std::shared_ptr<Material> Material::LoadResource(ResourceCache& cache, const std::string& path, std::string* error) {
  const std::string file = cache.Resolve(path, {".json"});
  // An unresolved path returns null without writing `error`; only a file with bad content fills
  // it.
  if (file.empty()) return nullptr;
  std::string text;
  ResourceCache::ReadFile(file, text);
  // With exceptions turned off, bad JSON comes back as a discarded value, which the check below
  // reports.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  auto m = std::make_shared<Material>();
  m->name = path.substr(path.find_last_of('/') + 1);
  if (j.is_discarded() || !j.is_object() || !ReadColor(j, "color", m->color) ||
      !ReadColor(j, "outlineColor", m->outlineColor) ||
      (j.contains("outlineWidth") && !j["outlineWidth"].is_number())) {
    *error = "material '" + file + "' must be {\"color\": \"#RRGGBB\", \"outlineColor\": ..., \"outlineWidth\": n}";
    return nullptr;
  }
  m->outlineWidth = j.value("outlineWidth", 0.0f);
  return m;
}

}  // namespace platform
