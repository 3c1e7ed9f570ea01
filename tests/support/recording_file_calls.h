#pragma once
// RecordingFileCalls stands in for the system calls of an atomic write: it passes each call to
// the real one, records it ("write prefs.json.tmp", "fsync prefs.json.tmp", "rename ...",
// "fsync <folder>"), and can make writes fail partway as a full disk does.

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "platform/core/preferences.h"

namespace testing_support {

class RecordingFileCalls : public platform::FileSystemCalls {
 public:
  /// Calls in order, each as "<call> <file name>" (the last path component only).
  std::vector<std::string> calls;
  /// Bytes a file may still take before writes fail with ENOSPC; negative for no limit.
  long spaceLeft = -1;

  int OpenForWrite(const std::string& path) override {
    const int fd = FileSystemCalls::OpenForWrite(path);
    if (fd >= 0) names_[fd] = Name(path);
    calls.push_back("open " + Name(path));
    return fd;
  }
  int OpenFolder(const std::string& path) override {
    const int fd = FileSystemCalls::OpenFolder(path);
    if (fd >= 0) names_[fd] = "<folder>";
    return fd;
  }
  ssize_t Write(int fd, const void* data, size_t size) override {
    calls.push_back("write " + names_[fd]);
    if (spaceLeft >= 0) {
      if (spaceLeft == 0) {
        errno = ENOSPC;
        return -1;
      }
      if (static_cast<long>(size) > spaceLeft) size = static_cast<size_t>(spaceLeft);
      spaceLeft -= static_cast<long>(size);
    }
    return FileSystemCalls::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    calls.push_back("fsync " + names_[fd]);
    return FileSystemCalls::Fsync(fd);
  }
  int Close(int fd) override {
    names_.erase(fd);
    return FileSystemCalls::Close(fd);
  }
  int Rename(const std::string& from, const std::string& to) override {
    calls.push_back("rename " + Name(from) + " " + Name(to));
    return FileSystemCalls::Rename(from, to);
  }
  int Unlink(const std::string& path) override {
    calls.push_back("unlink " + Name(path));
    return FileSystemCalls::Unlink(path);
  }

 private:
  static std::string Name(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }
  std::map<int, std::string> names_;
};

}  // namespace testing_support
