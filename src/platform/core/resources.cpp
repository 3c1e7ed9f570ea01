/*
 * Finds files under the resource root, turns them into assets and builds objects from prefabs. On
 * a cache miss, ResourceCache::Load() calls the type's LoadResource, which asks the same cache to
 * resolve the path and then reads the file. Prefabs registered from code live in a separate map
 * that is consulted before the disk.
 */
#include "platform/core/resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/component_registry.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/json_prefab.h"
#include "platform/core/log.h"

namespace platform {

void LogResourceError(const std::string& message) { Log::Error("{}", message); }

std::shared_ptr<TextAsset> TextAsset::LoadResource(ResourceCache& cache, const std::string& path, std::string* error) {
  // Extensions are tried in this order: with both Level.txt and Level.json present, the .txt wins.
  const std::string file = cache.Resolve(path, {".txt", ".json", ".csv", ".md"});
  if (file.empty()) return nullptr;
  std::string text;
  if (!ResourceCache::ReadFile(file, text)) {
    *error = "cannot read text asset '" + file + "'";
    return nullptr;
  }
  return std::make_shared<TextAsset>(std::move(text));
}

GameObject* Prefab::Instantiate(Transform* parent) const {
  World& world = CurrentWorld();
  world.BeginConstruction();
  GameObject* root = Build(parent);
  if (root) root->SetName(rootName_ + "(Clone)");
  // Closed after the renaming, so components wake under the final name, and also when Build()
  // returned null, so that the pair stays balanced.
  world.EndConstruction();
  return root;
}

std::shared_ptr<Prefab> Prefab::LoadResource(ResourceCache& cache, const std::string& path, std::string* error) {
  if (auto registered = cache.FindRegisteredPrefab(path)) return registered;
  const std::string file = cache.Resolve(path, {".json"});
  if (file.empty()) return nullptr;
  return JsonPrefab::FromFile(file, path, error);
}

CodePrefab::CodePrefab(std::string rootName, Builder builder) : builder_(std::move(builder)) {
  // Assigned in the body because a member of the base class cannot appear in this initializer
  // list.
  rootName_ = std::move(rootName);
}

GameObject* CodePrefab::Build(Transform* parent) const { return builder_(parent); }

ResourceCache::ResourceCache(std::string root) : root_(std::move(root)) {}

std::string ResourceCache::Resolve(const std::string& path, const std::vector<std::string>& extensions) const {
  // Keeps lookups below the root: joining an absolute path would replace root_ altogether. The
  // ".." test is on plain text, so a name like "a..b" is refused too.
  if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return {};
  for (const std::string& ext : extensions) {
    std::filesystem::path file = std::filesystem::path(root_) / (path + ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file.string();
  }
  return {};
}

bool ResourceCache::ReadFile(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  out = buffer.str();
  return true;
}

void ResourceCache::RegisterPrefab(const std::string& path, CodePrefab::Builder builder) {
  const size_t slash = path.find_last_of('/');
  // "Levels/Level3" gives the root name "Level3".
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto prefab = std::make_shared<CodePrefab>(name, std::move(builder));
  codePrefabs_[path] = prefab;
  // Without this, Load() would go on returning a prefab cached earlier for the path.
  cache_.erase({std::type_index(typeid(Prefab)), path});
}

std::shared_ptr<Prefab> ResourceCache::FindRegisteredPrefab(const std::string& path) const {
  auto it = codePrefabs_.find(path);
  return it == codePrefabs_.end() ? nullptr : it->second;
}

void ResourceCache::UnloadUnused() {
  for (auto it = cache_.begin(); it != cache_.end();) {
    // A count of 1 is the cache's own reference.
    if (it->second.use_count() == 1 && !codePrefabs_.count(it->first.second)) {
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

void ResourceCache::Unload(const Asset* asset) {
  for (auto it = cache_.begin(); it != cache_.end(); ++it) {
    if (it->second.get() == asset) {
      // Erasing invalidates the iterator, so the loop must end here.
      cache_.erase(it);
      return;
    }
  }
}

void Resources::RegisterPrefab(const std::string& path, CodePrefab::Builder builder) {
  Cache().RegisterPrefab(path, std::move(builder));
}

void Resources::UnloadUnusedAssets() { Cache().UnloadUnused(); }

ResourceCache& Resources::Cache() { return Engine::Current().GetResources(); }

GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent) {
  ERR_FAIL_IF_V(!prefab, nullptr, "the prefab is null");
  return prefab->Instantiate(parent);
}

}  // namespace platform
