#pragma once
// Loading by resource path: "TextAsset/Level" names assets/TextAsset/Level.txt (or .json),
// "Levels/Level3" a JSON prefab, "SpriteHand/hand0" a sprite. Loaded assets are cached per
// type and path. An asset type T provides
//   static std::shared_ptr<T> LoadResource(ResourceCache&, const std::string& path, std::string* error);
// returning null with `error` empty when nothing exists at the path, and with `error` set when
// the file exists but is bad.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

class GameObject;
class ResourceCache;
class Transform;

/// Anything loaded from the resource root.
class Asset {
 public:
  virtual ~Asset() = default;
  /// The resource path it was loaded from (no extension).
  const std::string& GetPath() const { return path_; }

 protected:
  friend class ResourceCache;
  std::string path_;
};

/// The contents of a text file.
class TextAsset : public Asset {
 public:
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& GetText() const { return text_; }
  static std::shared_ptr<TextAsset> LoadResource(ResourceCache& cache, const std::string& path, std::string* error);

 private:
  std::string text_;
};

/// A template of objects that can be instantiated any number of times.
class Prefab : public Asset {
 public:
  /// Builds `prefab` under `parent` (or as a root of the active scene) inside one
  /// construction: the components wake only when the whole instance exists. The root is named
  /// after the prefab followed by "(Clone)".
  GameObject* Instantiate(Transform* parent = nullptr) const;
  /// The name of the template's root object.
  const std::string& GetRootName() const { return rootName_; }
  static std::shared_ptr<Prefab> LoadResource(ResourceCache& cache, const std::string& path, std::string* error);

  /// Creates the objects without opening a construction; for loaders that already run one.
  GameObject* BuildInCurrentConstruction(Transform* parent) const { return Build(parent); }

 protected:
  /// Creates the objects; runs inside a construction.
  virtual GameObject* Build(Transform* parent) const = 0;
  std::string rootName_;
};

/// A prefab whose objects are made by code.
class CodePrefab : public Prefab {
 public:
  using Builder = std::function<GameObject*(Transform* parent)>;
  CodePrefab(std::string rootName, Builder builder);

 protected:
  GameObject* Build(Transform* parent) const override;

 private:
  Builder builder_;
};

/// The loader and cache of one engine.
class ResourceCache {
 public:
  explicit ResourceCache(std::string root);

  const std::string& GetRoot() const { return root_; }
  /// The file for `path` with the first of `extensions` that exists, or empty.
  std::string Resolve(const std::string& path, const std::vector<std::string>& extensions) const;
  /// Reads a whole file; false when it cannot be read.
  static bool ReadFile(const std::string& file, std::string& out);

  /// Loads (or returns the cached) asset of type T at `path`; null when absent or bad.
  /// Bad content is logged as an error naming the file.
  template <class T>
  std::shared_ptr<T> Load(const std::string& path, std::string* error = nullptr);

  /// Makes `Load<Prefab>(path)` return a prefab built by `builder`.
  void RegisterPrefab(const std::string& path, CodePrefab::Builder builder);
  std::shared_ptr<Prefab> FindRegisteredPrefab(const std::string& path) const;
  /// Drops cached assets that nothing else holds.
  void UnloadUnused();
  /// Drops one cached asset.
  void Unload(const Asset* asset);

 private:
  std::string root_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache_;
  std::map<std::string, std::shared_ptr<Prefab>> codePrefabs_;
};

/// The resource functions of the current engine.
class Resources {
 public:
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path);
  static void RegisterPrefab(const std::string& path, CodePrefab::Builder builder);
  static void UnloadUnusedAssets();
  static ResourceCache& Cache();
};

/// Writes a bad-content message to the error channel.
void LogResourceError(const std::string& message);

/// Instantiates `prefab`; null (and an error) for a null prefab.
GameObject* Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr);

template <class T>
std::shared_ptr<T> ResourceCache::Load(const std::string& path, std::string* error) {
  const auto key = std::make_pair(std::type_index(typeid(T)), path);
  auto it = cache_.find(key);
  if (it != cache_.end()) return std::static_pointer_cast<T>(it->second);
  std::string message;
  std::shared_ptr<T> asset = T::LoadResource(*this, path, &message);
  if (!asset) {
    if (!message.empty()) LogResourceError(message);
    if (error) *error = message;
    return nullptr;
  }
  asset->path_ = path;
  cache_[key] = asset;
  return asset;
}

template <class T>
std::shared_ptr<T> Resources::Load(const std::string& path) {
  return Cache().Load<T>(path);
}

}  // namespace platform
