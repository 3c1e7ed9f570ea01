#pragma once
// The key-value preferences store: ints, floats and strings under string keys, written to
// disk only by Save(). The file store writes atomically (temp file, fsync, rename, fsync the
// folder), so a kill at any instant leaves the old or the new file whole.

#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

/// The system calls an atomic write makes, behind one seam so a test can record their order or
/// make one of them fail as a full disk would. Each returns what the POSIX call of its name does.
class FileSystemCalls {
 public:
  virtual ~FileSystemCalls() = default;
  /// open(2) of a file to write, created or truncated.
  virtual int OpenForWrite(const std::string& path);
  /// open(2) of a folder, for fsync.
  virtual int OpenFolder(const std::string& path);
  virtual ssize_t Write(int fd, const void* data, size_t size);
  virtual int Fsync(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::string& from, const std::string& to);
  virtual int Unlink(const std::string& path);
  /// The real calls; shared, never destroyed.
  static FileSystemCalls& System();
};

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
  /// A value that is not finite is refused (logged; the key keeps what it held), so the file
  /// never holds a number that JSON cannot carry.
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value) { values_[key] = value; }

  /// Writes the values to durable storage; false when that failed (the values stay in memory).
  virtual bool Save() = 0;

  /// The values as JSON text, and back; a text that is not a preferences object reads as empty.
  /// A value that is not an int, a finite float or a text is left out and its key added to
  /// `dropped`; the other keys are kept.
  std::string ToJson() const;
  bool FromJson(const std::string& text, std::vector<std::string>* dropped = nullptr);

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
/// "<file>.bad" and treated as empty; a file with some unreadable values keeps its good keys
/// and is kept aside the same way. The report says whether the copy could be made.
class FilePreferenceStore : public PreferenceStore {
 public:
  /// Reads `path`; `calls` (borrowed, must outlive the store) make every write, the system's
  /// when null.
  explicit FilePreferenceStore(std::string path, FileSystemCalls* calls = nullptr);
  bool Save() override;
  const std::string& GetPath() const { return path_; }
  /// The calls this store writes with; files kept next to it should use them too.
  FileSystemCalls& GetFileSystemCalls() const { return *calls_; }
  /// Replaces `path` with `contents` atomically (write a temp file, fsync it, rename it over
  /// `path`, fsync the folder); false when any step failed, with errno from that step.
  static bool WriteFileAtomically(const std::string& path, const std::string& contents,
                                  FileSystemCalls& calls = FileSystemCalls::System());

 private:
  void KeepAside(const std::string& text, const std::string& reason);

  std::string path_;
  FileSystemCalls* calls_;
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
