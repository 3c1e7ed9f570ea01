#pragma once
// The key-value preferences store: ints, floats and strings under string keys, written to
// disk only by Save(). The file store writes atomically (temp file, fsync, rename, fsync the
// folder), so a kill at any instant leaves the old or the new file whole.

#include <map>
#include <memory>
#include <string>
#include <variant>

namespace platform {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  bool HasKey(const std::string& key) const { return values_.count(key) > 0; }
  void DeleteKey(const std::string& key) { values_.erase(key); }
  void DeleteAll() { values_.clear(); }
  /// A key stored with another type reads as `fallback`.
  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value) { values_[key] = value; }
  void SetFloat(const std::string& key, float value) { values_[key] = value; }
  void SetString(const std::string& key, const std::string& value) { values_[key] = value; }

  /// Writes the values to durable storage; false when that failed (the values stay in memory).
  virtual bool Save() = 0;

  /// The values as JSON text, and back; a text that is not a preferences object reads as empty.
  std::string ToJson() const;
  bool FromJson(const std::string& text);

 protected:
  using Value = std::variant<int, float, std::string>;
  std::map<std::string, Value> values_;
};

/// A store that keeps everything in memory; tests read `SaveCount()` to see flushes.
class MemoryPreferenceStore : public PreferenceStore {
 public:
  bool Save() override {
    ++saves_;
    return true;
  }
  int SaveCount() const { return saves_; }

 private:
  int saves_ = 0;
};

/// A store backed by one JSON file. An unreadable file is reported once, kept aside as
/// "<file>.bad" and treated as empty.
class FilePreferenceStore : public PreferenceStore {
 public:
  explicit FilePreferenceStore(std::string path);
  bool Save() override;
  const std::string& GetPath() const { return path_; }
  /// Replaces `path` with `contents` atomically; false when any step failed.
  static bool WriteFileAtomically(const std::string& path, const std::string& contents);

 private:
  std::string path_;
};

/// The preferences of the current engine.
class PlayerPrefs {
 public:
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0.0f);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  /// Flushes to disk at once.
  static bool Save();
};

}  // namespace platform
