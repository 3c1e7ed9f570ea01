#pragma once
// Opening a web address in the system browser (the store page, the maker's channel). Only
// http and https addresses are handed over, and never through a shell: the local opener runs
// xdg-open with the address as its single argument. Game code calls Browser::OpenURL; the app
// installs the opener, tests a scripted fake.

#include <memory>
#include <string>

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

/// The opener of a headless run (a demo or a scripted check): it names the address in the
/// log and opens nothing.
class HeadlessUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

/// What answers while no opener is installed: nothing is opened.
class NullUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string&) override { return false; }
};

/// The opener of this run; every new engine starts with none installed.
class Browser {
 public:
  /// The installed opener: the app installs SystemUrlOpener (or HeadlessUrlOpener), tests a fake.
  static inline ServiceSlot<UrlOpener> service{std::make_shared<NullUrlOpener>()};
  /// Opens `url` when IsOpenableUrl allows it; anything else is refused with a logged error.
  /// True when the opener took it.
  static bool OpenURL(const std::string& url);
};

}  // namespace platform
