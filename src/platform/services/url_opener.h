#pragma once
// Opening a web address in the system browser (the store page, the maker's channel). Only
// http and https addresses are handed over, and never through a shell: the local opener runs
// xdg-open with the address as its single argument. Game code calls Browser::OpenURL.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/statics.h"

namespace platform {

/// True for an address the game may open: "http://" or "https://" (any case) and a host,
/// printable ASCII without spaces, at most 2048 characters.
bool IsOpenableUrl(const std::string& url);

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  /// Hands `url` (already checked with IsOpenableUrl) to the browser; false when that failed.
  virtual bool Open(const std::string& url) = 0;
};

/// Starts `program` (xdg-open by default) with the address as its only argument, without a
/// shell, and does not wait for it; the finished child is reaped in the background.
class SystemUrlOpener : public UrlOpener {
 public:
  /// `program` is looked up on PATH.
  explicit SystemUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  /// Checks the address again, so the opener is safe on its own; refusals are logged.
  bool Open(const std::string& url) override;

 private:
  std::string program_;
};

/// A fake for tests: records each address handed over and answers `result`.
class ScriptedUrlOpener : public UrlOpener {
 public:
  /// Every address handed over, in order.
  std::vector<std::string> opened;
  /// What Open answers.
  bool result = true;
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return result;
  }
};

/// The installed opener of this run (a scripted one until the app installs the system one;
/// every new engine starts over).
class Browser {
 public:
  /// Opens `url` when IsOpenableUrl allows it; anything else is refused with a logged error.
  /// True when the opener took it.
  static bool OpenURL(const std::string& url);
  /// Installs `opener` (shared with the caller); null puts the scripted default back.
  static void Install(std::shared_ptr<UrlOpener> opener);
  /// The installed opener (the scripted default when none was installed).
  static UrlOpener& GetOpener();
  /// Installs a fresh scripted opener and returns it.
  static ScriptedUrlOpener& InstallFake();

 private:
  static inline Static<std::shared_ptr<UrlOpener>> opener_{};
};

}  // namespace platform
