/*
 * Turns the typed map of preferences into JSON text and back, and stores that text on disk.
 * Constructing a file store reads and parses its file once; from then on getters and setters touch
 * only the map, and Save() rewrites the whole file from it. Saving and setting a damaged file
 * aside share WriteFileAtomically(), which leaves the cause of a failure in errno for the caller
 * to log. The PlayerPrefs functions at the end forward to the store of the current engine.
 */
#include "platform/core/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/file_kind.h"
#include "platform/core/log.h"
#include "platform/core/number_check.h"

namespace platform {

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // get_if yields null when the variant holds another type, so a key set to the float 2.5 gives
  // the fallback here; nothing is converted.
  if (const int* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // An int is not widened either: after SetInt("x", 2), GetFloat("x", 1.0f) returns 1.0.
  if (const float* v = std::get_if<float>(&it->second)) return *v;
  return fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

namespace {

// An int stored in the file; a whole number beyond int range is not one.
bool ReadWholeNumber(const nlohmann::json& v, int& out) {
  // Unsigned values are checked in their own type first: 18446744073709551615 read as a signed
  // 64-bit number would become -1 and pass for an int.
  if (v.is_number_unsigned()) {
    if (!FitsInteger<int>(v.get<std::uint64_t>())) return false;
  } else if (!v.is_number_integer() || !FitsInteger<int>(v.get<std::int64_t>())) {
    return false;
  }
  out = static_cast<int>(v.get<std::int64_t>());
  return true;
}

}  // namespace

void PreferenceStore::SetFloat(const std::string& key, float value) {
  if (!std::isfinite(value)) {
    Log::Error("PlayerPrefs: the value of '{}' is not a finite number; keeping what it held", key);
    return;
  }
  values_[key] = value;
}

std::string PreferenceStore::ToJson() const {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    // A named reference, not the binding itself: clang 14 cannot capture a structured binding.
    const std::string& name = key;
    std::visit(
        [&doc, &name](const auto& v) {
          if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>) {
            if (!std::isfinite(v)) return;  // JSON has no such number; it would come back as null
          }
          // The type held decides the JSON form: the int 3 is written as 3 and the float 3 as 3.0,
          // which is how FromJson() tells them apart again.
          doc[name] = v;
        },
        value);
  }
  return doc.dump(2);
}

bool PreferenceStore::FromJson(const std::string& text, std::vector<std::string>* dropped) {
  values_.clear();
  // The last argument turns exceptions off, so malformed text gives a discarded value to test for.
  // The map is already cleared, so a false return leaves the store empty.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const auto& v = it.value();
    // Whole numbers are tried before floats: 7 becomes an int and 7.0 a float. 3000000000 is too
    // large for an int and is not a JSON float either, so it falls through to `dropped`, as do
    // booleans, nulls, arrays and objects.
    if (int whole = 0; ReadWholeNumber(v, whole)) {
      values_[it.key()] = whole;
    } else if (v.is_number_float() && FitsFloat(v.get<double>())) {
      values_[it.key()] = static_cast<float>(v.get<double>());
    } else if (v.is_string()) {
      values_[it.key()] = v.get<std::string>();
    } else if (dropped) {
      dropped->push_back(it.key());
    }
  }
  return true;
}

int FileSystemCalls::OpenForWrite(const std::string& path) {
  // O_TRUNC discards what an interrupted earlier write left in the same temp file.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}
int FileSystemCalls::OpenFolder(const std::string& path) {
  // O_DIRECTORY makes the open fail on anything but a folder; a read-only descriptor is enough for
  // fsync.
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}
ssize_t FileSystemCalls::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileSystemCalls::Fsync(int fd) { return ::fsync(fd); }
int FileSystemCalls::Close(int fd) { return ::close(fd); }
int FileSystemCalls::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}
int FileSystemCalls::Unlink(const std::string& path) { return ::unlink(path.c_str()); }

FileSystemCalls& FileSystemCalls::System() {
  static FileSystemCalls* calls = new FileSystemCalls();
  return *calls;
}

FilePreferenceStore::FilePreferenceStore(std::string path, FileSystemCalls* calls)
    : path_(std::move(path)), calls_(calls ? calls : &FileSystemCalls::System()) {
  // A pipe would block the read below forever, a folder would read as empty text.
  if (const std::string kind = NotAPlainFile(path_); !kind.empty()) {
    Log::Error("Preferences file '{}' is {}, not a file; starting with empty preferences", path_, kind);
    return;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // first launch: nothing stored yet
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  std::vector<std::string> dropped;
  if (!FromJson(text, &dropped)) {
    KeepAside(text, "is unreadable; starting with empty preferences");
  } else if (!dropped.empty()) {
    std::string names;
    // The keys a and b give 'a', 'b'.
    for (const std::string& key : dropped) names += (names.empty() ? "'" : ", '") + key + "'";
    // The next Save() rewrites the file from the map, without the dropped keys, so their old
    // values survive only in this copy.
    KeepAside(text, "holds unreadable values for " + names + "; those keys are dropped, the others kept");
  }
}

void FilePreferenceStore::KeepAside(const std::string& text, const std::string& reason) {
  // Through the same atomic write as a save, so a full disk shows as a failure here instead of
  // a copy cut short and reported as kept.
  const std::string copy = path_ + ".bad";
  if (WriteFileAtomically(copy, text, *calls_)) {
    Log::Error("Preferences file '{}' {} (kept as '{}')", path_, reason, copy);
  } else {
    Log::Error("Preferences file '{}' {}; it could not be kept as '{}': {}", path_, reason, copy, std::strerror(errno));
  }
}

bool FilePreferenceStore::Save() {
  if (!WriteFileAtomically(path_, ToJson(), *calls_)) {
    Log::Error("Preferences could not be written to '{}': {}", path_, std::strerror(errno));
    return false;
  }
  return true;
}

bool FilePreferenceStore::WriteFileAtomically(const std::string& path, const std::string& contents,
                                              FileSystemCalls& calls) {
  const std::filesystem::path target(path);
  std::error_code ec;
  // The error code is not examined here: if the folder is still missing, opening the temp file
  // fails and sets errno.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // The temp file sits beside its target, hence normally on the same filesystem, because rename
  // cannot move a file across filesystems.
  const std::string temp = path + ".tmp";
  // Undoes the temp file without letting the cleanup's own errno hide the step that failed.
  auto giveUp = [&](int fd) {
    const int failure = errno;
    // A negative fd means there is nothing left to close; closing twice could hit a descriptor
    // number that has since been reused.
    if (fd >= 0) calls.Close(fd);
    calls.Unlink(temp);
    errno = failure;
    return false;
  };
  const int fd = calls.OpenForWrite(temp);
  if (fd < 0) return false;
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    // A write may take fewer bytes than offered: if 4096 of 10000 are accepted, the next pass
    // offers the remaining 5904.
    const ssize_t n = calls.Write(fd, data, left);
    if (n < 0) {
      // A signal arrived before any byte was written, so the same bytes are offered again.
      if (errno == EINTR) continue;
      return giveUp(fd);
    }
    if (n == 0) {
      // A write of zero bytes sets no errno and could repeat forever, so it is reported as a full
      // disk.
      errno = ENOSPC;
      return giveUp(fd);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  // The data must be on disk before the rename makes it the file, or a crash could leave the
  // new name pointing at an empty file.
  if (calls.Fsync(fd) != 0) return giveUp(fd);
  // Close can still report a delayed write error. The descriptor is given up even then, hence the
  // -1.
  if (calls.Close(fd) != 0) return giveUp(-1);
  // Until this succeeds, `path` still names its previous contents, so a failure costs only the
  // temp file.
  if (calls.Rename(temp, path) != 0) return giveUp(-1);
  // Make the rename itself durable.
  const std::string folder = target.has_parent_path() ? target.parent_path().string() : std::string(".");
  const int dir = calls.OpenFolder(folder);
  if (dir >= 0) {
    calls.Fsync(dir);
    calls.Close(dir);
  }
  return true;
}

namespace {
// Looked up on each call instead of being kept, so the functions below follow a change of the
// current engine.
PreferenceStore& Store() { return Engine::Current().GetPreferences(); }
}  // namespace

bool PlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
int PlayerPrefs::GetInt(const std::string& key, int fallback) { return Store().GetInt(key, fallback); }
float PlayerPrefs::GetFloat(const std::string& key, float fallback) { return Store().GetFloat(key, fallback); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
  return Store().GetString(key, fallback);
}
void PlayerPrefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
bool PlayerPrefs::Save() { return Store().Save(); }

}  // namespace platform
